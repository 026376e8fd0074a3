// SPDX-License-Identifier: BSD-3-Clause
// Catalogues of messages by id (qtTrId(), QML's qsTrId()), compiled with LRELEASE_OPTIONS
// -idbased: each language answers its ids, its gaps read as the source texts, not as the
// language chosen before, English, which has no file, reads as the source texts, and the
// pseudo-locales answer by id too.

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
        // The pseudo-locales of an id-based set (PSEUDO_LOCALES), by id as well.
        QTest::newRow("qps-ploc") << "qps-ploc"
                                  << "[Ĝôôđ ɱôŕñîñĝ one two]"
                                  << "[Ĝôôđ ñîĝĥţ one]";
        QTest::newRow("qps-plocm") << "qps-plocm" << QStringLiteral("\u202EGood morning\u202C")
                                   << QStringLiteral("\u202EGood night\u202C");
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
