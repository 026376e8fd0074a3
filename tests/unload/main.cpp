// SPDX-License-Identifier: BSD-3-Clause
// A host that dlopen()s the library, creates the instance, looks a key up, loads ":/qm" and
// switches, and dlclose()s it again. It must not crash at unload, and its resources must be
// gone with it: nothing of the work (a static, a thread-local) may keep it loaded. The
// translators the library made stay installed and point into it, as the interface defines, so
// nothing is translated after the unload. On Linux the library must really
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
    // The calls by their mangled names; a QString argument by value is passed by address.
    using LoadAll = void (*)(QObject *);
    using Switch = void (*)(QObject *, QString *);
    using TypeOf = int (*)(QObject *, QString *);
    const auto loadAll
        = reinterpret_cast<LoadAll>(dlsym(handle, "_ZN9QCorvessa15loadAllLanguageEv"));
    const auto setCurrent
        = reinterpret_cast<Switch>(dlsym(handle, "_ZN9QCorvessa18setCurrentLanguageE7QString"));
    const auto typeOf
        = reinterpret_cast<TypeOf>(dlsym(handle, "_ZN9QCorvessa17GetCurrentLanTypeE7QString"));
    if (!loadAll || !setCurrent || !typeOf) {
        std::printf("FAIL a member is not exported\n");
        return 1;
    }
    QObject *lan = self();
    QString key = QStringLiteral("CN");
    if (typeOf(lan, &key) != 0) {
        std::printf("FAIL GetCurrentLanType(\"CN\") is not LAN_CHINESE_SIMPLIFIED\n");
        return 1;
    }
    loadAll(lan);
    QString chinese = QStringLiteral("cn");
    setCurrent(lan, &chinese);
    if (QCoreApplication::translate("QObject", "STR_ENGLISH") != QLatin1String("English")) {
        std::printf("FAIL the switch installed no catalogue\n");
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
