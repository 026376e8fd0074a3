// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() keeps every translator it installs and hands out no handle, so a benchmark
// that repeats it would pile thousands of them onto the application. This definition stands in
// for QCoreApplication::installTranslator() in the whole process (the executable's symbols
// come first), notes each translator and hands the call on to Qt; between iterations the
// benchmark removes and deletes what was noted. The library and the bare loops pass through
// it alike.

#include "benchsupport.h"

#include <dlfcn.h>

namespace {

std::vector<QTranslator *> &noted()
{
    static std::vector<QTranslator *> translators;
    return translators;
}

bool tracking = false;

} // namespace

bool QCoreApplication::installTranslator(QTranslator *translator)
{
    using Install = bool (*)(QTranslator *);
    static const auto qtInstall = reinterpret_cast<Install>(
        dlsym(RTLD_NEXT, "_ZN16QCoreApplication17installTranslatorEP11QTranslator"));
    if (tracking)
        noted().push_back(translator);
    return qtInstall(translator);
}

void bench::trackInstalledTranslators(bool on)
{
    tracking = on;
}

void bench::deleteTrackedTranslators()
{
    for (QTranslator *translator : noted()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    noted().clear();
}
