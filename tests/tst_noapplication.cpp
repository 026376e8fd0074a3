// SPDX-License-Identifier: BSD-3-Clause
// A host that calls self() before its QCoreApplication exists, and one that loads and switches
// with no application object at all.

#include "testsupport.h"

#include <QtCore/QLocale>

// Uses the singleton with no application object until the last slot creates one.
// QTEST_APPLESS_MAIN leaves that object out, and the three slots build on each other: the first
// creates the instance, the second fills its registry and switches, the third shows that an
// application made later does not translate the names.
class tst_NoApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void instanceWithoutApplicationKeepsSourceTexts()
    {
        QVERIFY(!QCoreApplication::instance());
        QCorvessa *lan = QCorvessa::self();
        QVERIFY(lan);
        QCOMPARE(lan->getLanByLanShortForm("cn"), QStringLiteral("STR_CHINESE_SIMPLIFIED"));
        QCOMPARE(lan->getLanByLanShortForm("en"), QStringLiteral("STR_ENGLISH"));
        QCOMPARE(lan->getLanByLanShortForm("tw"), QStringLiteral("STR_CHINESE_TRADITIONAL"));
        QCOMPARE(lan->getLanByLanShortForm("ru"), QStringLiteral("STR_RUSSIAN"));
        QCOMPARE(lan->getLanByLanShortForm("pt"), QStringLiteral("STR_PORTUGUESE"));
    }

    void registryFillsAndSwitchRecordsWithoutApplication()
    {
        QCorvessa *lan = QCorvessa::self();
        QVERIFY(registerFixture("worked"));
        lan->loadAllLanguage();
        QCOMPARE(registryFiles(lan).keys(), (QList<QString> { "cn", "en", "pt" }));

        // The key is recorded in lower case. The language map then goes from display name to key,
        // and that name is still the source text STR_PORTUGUESE.
        lan->setCurrentLanguage("PT");
        QCOMPARE(lan->getCurrentLanguage(), QStringLiteral("pt"));
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(lan->getLanguageMap().value("STR_PORTUGUESE"), QStringLiteral("pt"));
    }

    void namesStayUntranslatedOnceTheApplicationExists()
    {
        // QCoreApplication keeps a reference to argc, so argc and argv are declared before app and
        // outlive it.
        int argc = 1;
        char name[] = "tst_noapplication";
        char *argv[] = { name, nullptr };
        QCoreApplication app(argc, argv);
        QCorvessa *lan = QCorvessa::self();
        lan->initLan();
        QCOMPARE(lan->getLanByLanShortForm("ru"), QStringLiteral("STR_RUSSIAN"));
    }
};

QTEST_APPLESS_MAIN(tst_NoApplication)
#include "tst_noapplication.moc"
