// SPDX-License-Identifier: BSD-3-Clause
// What the libFuzzer harnesses share: an application object for the whole run, and a check
// that stops the run loudly when an invariant fails.
#ifndef CORVESSA_FUZZSUPPORT_H
#define CORVESSA_FUZZSUPPORT_H

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstdlib>

#define FUZZ_ASSERT(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// libFuzzer owns main(); the application object is made once and lives until exit.
inline void makeApplication(const char *name)
{
    static int argc = 1;
    static char *argv[] = { const_cast<char *>(name), nullptr };
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
}

#endif // CORVESSA_FUZZSUPPORT_H
