// SPDX-License-Identifier: BSD-3-Clause
// Qt's catalogues come from the directory CORVESSA_QT_TRANSLATIONS_DIR names, not from the Qt
// being built against: the build's own qtbase_de.qm answers Qt's Save All.

#include "testsupport.h"

class tst_QtTranslationsDir : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtsTextsFromTheNamedDirectory()
    {
        QCorvessa::self()->loadAllLanguage();
        QVERIFY(corvessaSetLanguage(QStringLiteral("de")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save All"),
            QStringLiteral("Alles sichern (aus dem Verzeichnis)"));
        QCOMPARE(
            QCoreApplication::translate("Dictionary", "Look up"), QStringLiteral("Nachschlagen"));
    }
};

QTEST_GUILESS_MAIN(tst_QtTranslationsDir)
#include "tst_qttranslationsdir.moc"
