// SPDX-License-Identifier: BSD-3-Clause
// A set built with FALL_THROUGH and no English file: an earlier language answers what the
// current one leaves open, and English, which only the source texts give, still shows every
// message as its source text after any switch.

#include "testsupport.h"

class tst_FallThroughEnglish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCorvessa::self()->loadAllLanguage(); }

    void englishIsTheSourceTexts()
    {
        QVERIFY(corvessaSetLanguage(QStringLiteral("ru")));
        QVERIFY(corvessaSetLanguage(QStringLiteral("de")));
        // German leaves "Pronounce" open: Russian, chosen before, answers it.
        QCOMPARE(
            QCoreApplication::translate("Dictionary", "Pronounce"), QStringLiteral("Произнести"));
        QCOMPARE(
            QCoreApplication::translate("Dictionary", "Look up"), QStringLiteral("Nachschlagen"));
        QVERIFY(corvessaSetLanguage(QStringLiteral("en")));
        QCOMPARE(
            QCoreApplication::translate("Dictionary", "Pronounce"), QStringLiteral("Pronounce"));
        QCOMPARE(QCoreApplication::translate("Dictionary", "Look up"), QStringLiteral("Look up"));
        for (int n : { 1, 2, 5 }) {
            QCOMPARE(QCoreApplication::translate("Dictionary", "%n entries found", nullptr, n),
                QStringLiteral("%1 entries found").arg(n));
        }
    }
};

QTEST_GUILESS_MAIN(tst_FallThroughEnglish)
#include "tst_fallthroughenglish.moc"
