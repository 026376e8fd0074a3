// SPDX-License-Identifier: BSD-3-Clause
// Many threads make the first self() call at the same moment.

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
                seen[i] = QCorvessa::self();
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
        for (QCorvessa *instance : seen)
            QCOMPARE(instance, seen.front());
        QCOMPARE(QCorvessa::self(), seen.front());
        // One construction: the built-in catalogue was installed and removed once.
        QCOMPARE(events.take(), 2);
        QCOMPARE(typeInfoMap().size(), 5);
        QCOMPARE(seen.front()->getLanByLanShortForm("ru"), QStringLiteral("Русский"));
    }
};

QTEST_GUILESS_MAIN(tst_ConcurrentSelf)
#include "tst_concurrentself.moc"
