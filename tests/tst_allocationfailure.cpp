// SPDX-License-Identifier: BSD-3-Clause
// An allocation that fails during the first self() reaches the caller, and the next call
// constructs afresh. The executable replaces the global operator new, which the library's
// allocations resolve to as well.

#include "testsupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The allocation, counted from now, that throws; 0 means none.
std::atomic<long> failAt { 0 };
std::atomic<long> sinceArmed { 0 };
} // namespace

void *operator new(std::size_t size)
{
    const long armed = failAt.load();
    if (armed > 0 && ++sinceArmed == armed) {
        failAt = 0;
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

class tst_AllocationFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFailingAllocationLeavesSelfRetryable()
    {
        LanguageChangeCounter events;
        QCorvessa *instance = nullptr;
        int failures = 0;
        // Fail the first allocation of the first self(), then the second, and so on, until one
        // self() gets through the allocations it makes.
        for (long n = 1; !instance && n < 1000; ++n) {
            sinceArmed = 0;
            failAt = n;
            try {
                instance = QCorvessa::self();
            } catch (const std::bad_alloc &) {
                ++failures;
            }
            failAt = 0;
        }
        QVERIFY(instance);
        QVERIFY2(failures > 0, "no allocation of self() was made to fail");
        QCOMPARE(QCorvessa::self(), instance);
        // Each failed attempt removed the translator it had installed.
        QCOMPARE(
            QCoreApplication::translate("QObject", "STR_RUSSIAN"), QStringLiteral("STR_RUSSIAN"));
        QCOMPARE(typeInfoMap().size(), 5);
        QCOMPARE(instance->getLanByLanShortForm("ru"), QStringLiteral("Русский"));
        QCOMPARE(instance->getCurrentSuffixByLan("tw"), QStringLiteral("zh_TW"));
    }
};

QTEST_GUILESS_MAIN(tst_AllocationFailure)
#include "tst_allocationfailure.moc"
