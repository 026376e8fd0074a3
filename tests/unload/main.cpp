// SPDX-License-Identifier: BSD-3-Clause
// A host that dlopen()s the library, creates the instance and dlclose()s it again. It must not
// crash at unload, and its resources must be gone with it. On Linux the library must really
// unload; where a platform keeps it loaded (CORVESSA_UNLOAD_MAY_STAY), the test exits with 77,
// a skip for CTest, so that it says so instead of passing without having checked anything.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *const library = CORVESSA_LIBRARY;
    const QString catalogue = QStringLiteral(":/qm/corvessa_zh_CN.qm");

    void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::printf("FAIL dlopen: %s\n", dlerror());
        return 1;
    }
    using Self = QObject *(*)();
    const auto self = reinterpret_cast<Self>(dlsym(handle, "_ZN9QCorvessa4selfEv"));
    if (!self || !self()) {
        std::printf("FAIL QCorvessa::self() not found or null\n");
        return 1;
    }
    if (!QFile::exists(catalogue)) {
        std::printf("FAIL the built-in catalogue is not registered while loaded\n");
        return 1;
    }
    if (dlclose(handle) != 0) {
        std::printf("FAIL dlclose: %s\n", dlerror());
        return 1;
    }

    if (void *still = dlopen(library, RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
#ifdef CORVESSA_UNLOAD_MAY_STAY
        std::printf("SKIP the library stays loaded after dlclose(); nothing to check at unload\n");
        return 77;
#else
        std::printf("FAIL the library stays loaded after dlclose()\n");
        return 1;
#endif
    }
    if (QFile::exists(catalogue) || QDir(QStringLiteral(":/qm")).exists()) {
        std::printf("FAIL the built-in catalogue is still registered after unload\n");
        return 1;
    }
    std::printf("ok: unloaded, and its resources went with it\n");
    return 0;
}
