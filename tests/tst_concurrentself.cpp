// SPDX-License-Identifier: BSD-3-Clause
// Many threads make the first self() call at the same moment, and each reads fields the
// constructor wrote: a thread that sees the pointer must see a finished instance, which
// ThreadSanitizer checks on every read.

#include "testsupport.h"

#include <QtCore/QThread>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class tst_ConcurrentSelf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstCallsRaceForOneInstance()
    {
        LanguageChangeCounter events;
        constexpr int threadCount = 32;
        std::vector<QCorvessa *> seen(threadCount, nullptr);
        std::vector<int> fresh(threadCount, 0);
        std::mutex gate;
        std::condition_variable opened;
        bool go = false;

        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([&, i] {
                {
                    std::unique_lock<std::mutex> lock(gate);
                    opened.wait(lock, [&] { return go; });
                }
                QCorvessa *lan = QCorvessa::self();
                seen[i] = lan;
                // Fields only: the lookups are for the application's thread.
                fresh[i] = !allLoaded(lan) && lan->getCurrentEnabledLanList().isEmpty()
                    && lan->getCurrentLanguage().isNull();
            });
        }
        {
            std::lock_guard<std::mutex> lock(gate);
            go = true;
        }
        opened.notify_all();
        for (std::thread &thread : threads)
            thread.join();

        QVERIFY(seen.front());
        for (int i = 0; i < threadCount; ++i) {
            QCOMPARE(seen[i], seen.front());
            QVERIFY(fresh[i]);
        }
        QCOMPARE(QCorvessa::self(), seen.front());
        // One construction: the built-in catalogue was installed and removed once.
        QCOMPARE(events.take(), 2);
        QCOMPARE(typeInfoMap().size(), 5);
        QCOMPARE(seen.front()->getLanByLanShortForm("ru"), QStringLiteral("Русский"));
    }
};

QTEST_GUILESS_MAIN(tst_ConcurrentSelf)
#include "tst_concurrentself.moc"
