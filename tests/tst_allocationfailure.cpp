// SPDX-License-Identifier: BSD-3-Clause
// An allocation that fails during the first self() reaches the caller, and the next call
// constructs afresh: the executable replaces the global operator new, which the library's
// allocations resolve to as well. Memory that runs out in Qt's load of a file is caught and
// leaves nothing behind (LeakSanitizer, in the asan flavour, reports a translator or bytes
// left behind).

#include "qmbytes.h"
#include "testsupport.h"
#include "treetranslator_p.h"

#include <QtCore/QDir>

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// The allocation, counted from now, that throws; 0 means none. With failSize, only the
// allocations of that size count.
std::atomic<long> failAt { 0 };
std::atomic<long> sinceArmed { 0 };
std::atomic<std::size_t> failSize { 0 };
} // namespace

void *operator new(std::size_t size)
{
    const long armed = failAt.load();
    if (armed > 0 && (failSize == 0 || size == failSize) && ++sinceArmed == armed) {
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

    // Qt's load runs out of memory (here decoding a language tag of 100 MB, which the check
    // never lets through, while the address space is limited): std::bad_alloc is caught, and
    // the translator and its bytes are gone with the plan.
    void qtRunningOutOfMemoryInALoadCostsNothing()
    {
        if (!qEnvironmentVariableIsEmpty("CORVESSA_TEST_WRAPPER"))
            QSKIP("memcheck's allocator does not fail");
        const qint64 heapBefore = heapInUse();
        {
            corvessa::LoadPlan plan;
            plan.directory = QDir::tempPath();
            corvessa::CatalogueFile catalogue;
            const int tag = 100 << 20; // 200 MB as text
            catalogue.bytes = qmbytes::magic();
            catalogue.bytes.reserve(catalogue.bytes.size() + 5 + tag);
            catalogue.bytes += char(0xA7) + qmbytes::u32(quint32(tag));
            catalogue.bytes.append(tag, 'a');
            catalogue.check.state = corvessa::CatalogueFile::Check::Sound;
            plan.catalogues.add(catalogue);
            corvessa::PlannedFile file;
            file.fileName = QStringLiteral("huge_ru.qm");
            file.catalogue = 0;
            plan.files.append(file);
            corvessa::PlanTranslators translators(plan);
            QTranslator *translator = nullptr;
            {
                const AddressSpaceLimit limit(qint64(120) << 20);
                translator = translators.make(0);
            }
            QVERIFY(!translator);
        }
        if (heapBefore >= 0)
            QVERIFY(heapInUse() - heapBefore < 64 * 1024);
    }

private:
    // Leaves room for only so many more bytes of address space, while it lives; under
    // AddressSanitizer, whose shadow takes the address space, its allocator refuses
    // allocations past a size instead (the test's ASAN_OPTIONS).
    class AddressSpaceLimit
    {
    public:
        explicit AddressSpaceLimit(qint64 room)
        {
#ifndef __SANITIZE_ADDRESS__
            ::getrlimit(RLIMIT_AS, &m_before);
            const QList<QByteArray> statm = readAll(QStringLiteral("/proc/self/statm")).split(' ');
            struct rlimit limit = m_before;
            limit.rlim_cur = rlim_t(statm.value(0).toLongLong() * ::sysconf(_SC_PAGESIZE) + room);
            ::setrlimit(RLIMIT_AS, &limit);
#else
            Q_UNUSED(room);
#endif
        }
        ~AddressSpaceLimit()
        {
#ifndef __SANITIZE_ADDRESS__
            ::setrlimit(RLIMIT_AS, &m_before);
#endif
        }

    private:
        struct rlimit m_before = {};
    };

    static qint64 heapInUse()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return -1;
#else
        const struct mallinfo2 info = ::mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
#endif
    }
};

QTEST_GUILESS_MAIN(tst_AllocationFailure)
#include "tst_allocationfailure.moc"
