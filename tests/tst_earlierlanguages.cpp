// SPDX-License-Identifier: BSD-3-Clause
// The translators of languages chosen earlier stay installed behind the current one. Behind a
// catalogue of their own set that answers every text the set has (the helper's completed
// catalogue of a language), they answer nothing at once: a miss then costs the current
// language's lookups alone. Everywhere else they answer as Qt's translators do: built with
// FALL_THROUGH, a plain .qm file (the library's own), and a catalogue of another call's set.
// The switches are the library's own steps (the registry's translators of a key removed, told
// that they stand in front, installed), made here on the engine's translators of ":/qm".

#include "qmbytes.h"
#include "rccbytes.h"
#include "testsupport.h"

#include <languagetable_p.h>
#include <loadplan_p.h>
#include <qmwrite_p.h>
#include <treetranslator_p.h>

#include <QtCore/QResource>

#include <map>
#include <memory>

class tst_EarlierLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCorvessa::self(); // the library's own catalogue, a plain file of ":/qm"
        // Another call's set, as the helper makes it with FALL_THROUGH: Russian with a file of
        // Qt's and the source texts, German with the source texts alone. Neither answers every
        // text of Qt's: German shadows nothing of Russian's.
        static QByteArray kept;
        rccbytes::Collection collection;
        collection.addFile(QStringLiteral("qm/other_ru.qm"),
            corvessa::dependentCatalogue(QStringLiteral("ru"),
                { QStringLiteral("../corvessa/other/qt/plural_ru"),
                    QStringLiteral("../corvessa/other/source/texts") }));
        collection.addFile(QStringLiteral("qm/other_de.qm"),
            corvessa::dependentCatalogue(
                QStringLiteral("de"), { QStringLiteral("../corvessa/other/source/texts") }));
        collection.addFile(
            QStringLiteral("corvessa/other/qt/plural_ru.qm"), readAll(fixturePath("plural_ru.qm")));
        collection.addFile(
            QStringLiteral("corvessa/other/source/texts.qm"), readAll(fixturePath("app_ru.qm")));
        kept = collection.bytes();
        QVERIFY(QResource::registerResource(reinterpret_cast<const uchar *>(kept.constData())));

        m_plan = corvessa::planLoad(QStringLiteral(":/qm"), QString());
        m_make.reset(new corvessa::PlanTranslators(m_plan));
        for (int i = 0; i < m_plan.files.size(); ++i) {
            std::unique_ptr<QTranslator> made(m_make->make(i));
            auto *translator = dynamic_cast<corvessa::ResourceTranslator *>(made.get());
            QVERIFY(translator);
            const QString name = m_plan.files.at(i).fileName;
            m_keys[translator] = corvessa::registryKey(name);
            m_registry[corvessa::registryKey(name)].push_back(std::move(made));
        }
        // The set's four languages, the library's catalogue beside Chinese, the other set.
        QCOMPARE(int(m_registry.size()), 5);
        QCOMPARE(int(m_registry["cn"].size()), 2);
        QCOMPARE(int(m_registry["ru"].size()), 2);
    }

    void shadowedAfterEachSwitch_data()
    {
        QTest::addColumn<QString>("key");
        const QStringList order { "ru", "cn", "en", "pt", "de", "ru", "en", "cn" };
        for (int i = 0; i < order.size(); ++i)
            QTest::addRow("%d: %s", i + 1, qPrintable(order.at(i))) << order.at(i);
    }

    void shadowedAfterEachSwitch()
    {
        QFETCH(QString, key);
        for (auto &translator : m_registry[key])
            QCoreApplication::removeTranslator(translator.get());
        for (auto &translator : m_registry[key]) {
            corvessa::noteInstalled(translator.get());
            QCoreApplication::installTranslator(translator.get());
        }
        m_visited.insert(key);
        (key == QLatin1String("de") ? m_otherFront : m_setFront) = key;
        if (key == QLatin1String("ru"))
            m_otherFront = key;
        for (const auto &entry : m_keys) {
            // Its object name is the path of its file.
            const QString name = entry.first->objectName().section(QLatin1Char('/'), -1);
            // The set's earlier languages, when it is completed; of the other set, German
            // behind Russian, never Russian, which has Qt's texts; the library's catalogue,
            // which is of no set, never.
            bool expected = false;
            if (name.startsWith(QLatin1String("shop_")))
                expected
                    = COMPLETED && m_visited.contains(entry.second) && entry.second != m_setFront;
            else if (name == QLatin1String("other_de.qm"))
                expected = m_visited.contains(QStringLiteral("de"))
                    && m_otherFront == QLatin1String("ru");
            QVERIFY2(entry.first->shadowed() == expected, qPrintable(name));
        }
        // A text no catalogue has reads as itself, and those of the other set in Russian once
        // it has been chosen: nothing of this set stands in front of them, nor German, which
        // has none of Qt's texts.
        QCOMPARE(QCoreApplication::translate("Shop", "no catalogue has this"),
            QStringLiteral("no catalogue has this"));
        QCOMPARE(QCoreApplication::translate("Files", "Open", "verb"), QStringLiteral("Открыть"));
        QCOMPARE(QCoreApplication::translate("Demo", "greeting"), QStringLiteral("Привет"));
    }

    // A translator that goes leaves those behind it to answer again.
    void theFrontGoing()
    {
        if (!COMPLETED)
            QSKIP("nothing is shadowed when the set falls through");
        auto &current = m_registry["cn"];
        corvessa::ResourceTranslator *behind = nullptr;
        for (auto &translator : m_registry["en"])
            behind = dynamic_cast<corvessa::ResourceTranslator *>(translator.get());
        QVERIFY(behind && behind->shadowed());
        for (auto &translator : current) {
            m_keys.erase(static_cast<corvessa::ResourceTranslator *>(translator.get()));
            translator.reset();
        }
        QVERIFY(!behind->shadowed());
    }

    void cleanupTestCase()
    {
        for (auto &language : m_registry) {
            for (auto &translator : language.second) {
                if (translator)
                    QCoreApplication::removeTranslator(translator.get());
            }
        }
    }

private:
    corvessa::LoadPlan m_plan;
    std::unique_ptr<corvessa::PlanTranslators> m_make;
    std::map<QString, std::vector<std::unique_ptr<QTranslator>>> m_registry;
    std::map<const corvessa::ResourceTranslator *, QString> m_keys;
    QSet<QString> m_visited;
    QString m_setFront; // the language of each set installed last
    QString m_otherFront;
};

QTEST_GUILESS_MAIN(tst_EarlierLanguages)
#include "tst_earlierlanguages.moc"
