// SPDX-License-Identifier: BSD-3-Clause
// A host translator installed before the first self() and the display names it can give.

#include "testsupport.h"

class tst_HostNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // host_names translates, in the context QObject, STR_CHINESE_TRADITIONAL and
        // STR_ENGLISH, and in the context QCorvessa STR_ENGLISH.
        QVERIFY(m_host.load(QStringLiteral("host_names"), QStringLiteral(FIXTURE_DIR)));
        QVERIFY(QCoreApplication::installTranslator(&m_host));
        m_lan = QCorvessa::self();
    }

    void hostNamesTheLanguageTheCatalogueLacks()
    {
        QCOMPARE(m_lan->getLanByLanShortForm("tw"), QStringLiteral("繁體中文"));
    }

    void catalogueIsSearchedBeforeTheHost()
    {
        QCOMPARE(m_lan->getLanByLanShortForm("en"), QStringLiteral("English"));
    }

    void classContextIsNotTheLibrarysContext()
    {
        QCOMPARE(QCorvessa::tr("STR_ENGLISH"), QStringLiteral("Class English"));
        QCOMPARE(QObject::tr("STR_ENGLISH"), QStringLiteral("Host English"));
    }

private:
    QTranslator m_host;
    QCorvessa *m_lan = nullptr;
};

QTEST_GUILESS_MAIN(tst_HostNames)
#include "tst_hostnames.moc"
