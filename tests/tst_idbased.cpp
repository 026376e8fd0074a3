// SPDX-License-Identifier: BSD-3-Clause
// Catalogues of messages by id (qtTrId(), QML's qsTrId()), compiled with LRELEASE_OPTIONS
// -idbased: each language answers its ids, its gaps read as the source texts, not as the
// language chosen before, and English, which has no file, reads as the source texts.

#include "testsupport.h"

class tst_IdBased : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCorvessa::self()->loadAllLanguage(); }

    void idsAfterEachSwitch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("farewell");
        QTest::newRow("fr") << "fr"
                            << "Bonjour"
                            << "Bonne nuit";
        QTest::newRow("de after fr: its gap reads as the source text") << "de"
                                                                       << "Guten Morgen"
                                                                       << "Good night";
        QTest::newRow("en") << "en"
                            << "Good morning"
                            << "Good night";
    }

    void idsAfterEachSwitch()
    {
        QFETCH(QString, key);
        QVERIFY(corvessaSetLanguage(key));
        QTEST(qtTrId("greeting"), "greeting");
        QTEST(qtTrId("farewell"), "farewell");
    }
};

QTEST_GUILESS_MAIN(tst_IdBased)
#include "tst_idbased.moc"
