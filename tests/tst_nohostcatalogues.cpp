// SPDX-License-Identifier: BSD-3-Clause
// A host whose translations never reached ":/qm" (a static library's resources that the
// application did not initialise): the header's functions say so, once, instead of showing an
// empty menu in silence.

#include "testsupport.h"

namespace {

QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

} // namespace

class tst_NoHostCatalogues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saidOnce()
    {
        QCorvessa::self()->loadAllLanguage();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        const bool emptyMenu = corvessaLanguageMenu().isEmpty();
        const bool emptyList = corvessaLanguages().isEmpty();
        corvessaLanguageMenu();
        qInstallMessageHandler(previous);
        QVERIFY(emptyMenu);
        QVERIFY(emptyList);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QLatin1String("Q_INIT_RESOURCE(<target>_translations)")),
            qPrintable(warnings.first()));
    }
};

QTEST_GUILESS_MAIN(tst_NoHostCatalogues)
#include "tst_nohostcatalogues.moc"
