// SPDX-License-Identifier: BSD-3-Clause
// The singleton, its meta-object, the language table it builds, and what it leaves installed.

#include "testsupport.h"

#include <QtCore/QLocale>
#include <QtCore/QMetaObject>

// Follows the singleton from its creation to its replacement after deletion, checking what it
// holds, what its meta-object reports, the five-row language table and the translators left
// behind. The slots share m_lan and m_events and depend on running in declared order: the checks
// of a fresh instance come before anything fills it, the counter's readings assume that earlier
// events were taken, and the deleting slot ends the run.
class tst_Manager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_defaultLocale = QLocale();
        // The counter has to exist before self() builds the instance, or the constructor's two
        // events would pass unseen. The first test slot reads them.
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        QVERIFY(m_lan);
    }

    void selfReturnsOneInstance()
    {
        QCOMPARE(QCorvessa::self(), m_lan);
        QCOMPARE(m_lan->parent(), nullptr);
        // The constructor's catalogue was installed once and removed once.
        QCOMPARE(m_events->take(), 2);
    }

    void freshInstanceHoldsNothing()
    {
        // isNull() is stricter than isEmpty(): it tells a language that was not set yet from one
        // set to an empty string.
        QVERIFY(m_lan->getCurrentLanguage().isNull());
        QVERIFY(m_lan->getCurrentLanguageShortForm().isNull());
        QVERIFY(m_lan->getCurrentEnabledLanList().isEmpty());
        QVERIFY(m_lan->getLanguageMap().isEmpty());
        QVERIFY(translatorMap(m_lan).isEmpty());
        QVERIFY(!allLoaded(m_lan));
    }

    void constructorLeavesNoTranslatorInstalled()
    {
        // translate() hands back the source text when no installed translator knows it, so getting
        // STR_RUSSIAN back shows that the constructor's catalogue is gone.
        QCOMPARE(
            QCoreApplication::translate("QObject", "STR_RUSSIAN"), QStringLiteral("STR_RUSSIAN"));
        QCOMPARE(
            QCoreApplication::translate("QObject", "STR_ENGLISH"), QStringLiteral("STR_ENGLISH"));
    }

    void metaObjectDescribesTheClassOnly()
    {
        const QMetaObject *meta = m_lan->metaObject();
        QCOMPARE(meta, &QCorvessa::staticMetaObject);
        QCOMPARE(meta->className(), "QCorvessa");
        QCOMPARE(meta->superClass(), &QObject::staticMetaObject);
        // The meta-object counts include inherited members, so equality with QObject means the
        // class adds no signal, slot, property or enumerator of its own.
        QCOMPARE(meta->methodCount(), QObject::staticMetaObject.methodCount());
        QCOMPARE(meta->propertyCount(), QObject::staticMetaObject.propertyCount());
        QCOMPARE(meta->enumeratorCount(), QObject::staticMetaObject.enumeratorCount());
        QCOMPARE(meta->classInfoCount(), 0);
        QCOMPARE(meta->constructorCount(), 0);
        QCOMPARE(qobject_cast<QCorvessa *>(static_cast<QObject *>(m_lan)), m_lan);
    }

    void metacast_data()
    {
        QTest::addColumn<QByteArray>("name");
        // A flag is needed for the null case because constData() of a null QByteArray still points
        // at an empty string.
        QTest::addColumn<bool>("null");
        QTest::addColumn<bool>("self");
        QTest::newRow("own class name") << QByteArray("QCorvessa") << false << true;
        QTest::newRow("null name") << QByteArray() << true << false;
        QTest::newRow("other letter case") << QByteArray("qcorvessa") << false << false;
        QTest::newRow("base class answered by QObject") << QByteArray("QObject") << false << true;
        QTest::newRow("unknown class") << QByteArray("QTranslator") << false << false;
    }

    void metacast()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, null);
        QFETCH(bool, self);
        void *result = m_lan->qt_metacast(null ? nullptr : name.constData());
        QCOMPARE(result, self ? static_cast<void *>(m_lan) : nullptr);
    }

    void trUsesTheClassContext()
    {
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(":/qm/corvessa_zh_CN.qm")));
        QVERIFY(QCoreApplication::installTranslator(&catalogue));
        QCOMPARE(QCorvessa::tr("STR_CHINESE_SIMPLIFIED"), QStringLiteral("简体中文"));
        // The catalogue has no QCorvessa message for Russian, only a QObject one.
        QCOMPARE(QCorvessa::tr("STR_RUSSIAN"), QStringLiteral("STR_RUSSIAN"));
        // The same source text is found here because QObject::tr() looks under the context
        // QObject, where the catalogue keeps the message.
        QCOMPARE(QObject::tr("STR_RUSSIAN"), QStringLiteral("Русский"));
        QVERIFY(QCoreApplication::removeTranslator(&catalogue));
        m_events->take();
    }

    void indexHoldsTheFiveKeysInKeyOrder()
    {
        // QMap lists its keys in ascending order, whatever the order of insertion; a sixth
        // language changes this list.
        QCOMPARE(typeInfoMap().keys(),
            (QList<QString> { QStringLiteral("cn"), QStringLiteral("en"), QStringLiteral("pt"),
                QStringLiteral("ru"), QStringLiteral("tw") }));
    }

    void tableRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shortForm");
        QTest::addColumn<QString>("tsSuffix");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("englishName");
        // This row shows three spellings for one language: "cn" finds it, "CN" is its short form
        // and "zh_CN" is the suffix of its files. A swap of two of them would fail here but go
        // unnoticed in the Russian row, where they are the same.
        QTest::newRow("Simplified Chinese") << "cn" << int(LAN_CHINESE_SIMPLIFIED) << "CN"
                                            << "zh_CN"
                                            << "简体中文"
                                            << "Chinese";
        QTest::newRow("English") << "en" << int(LAN_ENGLISH) << "en"
                                 << "en"
                                 << "English"
                                 << "English";
        QTest::newRow("Traditional Chinese, no catalogue entry")
            << "tw" << int(LAN_CHINESE_TRADITIONAL) << "TW"
            << "zh_TW"
            << "STR_CHINESE_TRADITIONAL"
            << "Taiwanese";
        QTest::newRow("Russian") << "ru" << int(LAN_RUSSIAN) << "ru"
                                 << "ru"
                                 << "Русский"
                                 << "Russian";
        QTest::newRow("Portuguese") << "pt" << int(LAN_PORTUGUESE) << "pt"
                                    << "pt"
                                    << "Português"
                                    << "Portuguese";
    }

    void tableRows()
    {
        QFETCH(QString, key);
        const tagLanTypeInfo *row = typeInfoMap().value(key);
        QVERIFY(row);
        QTEST(int(row->type), "type");
        QTEST(row->shortForm, "shortForm");
        QTEST(row->tsSuffix, "tsSuffix");
        QTEST(row->displayName, "displayName");
        QTEST(row->englishName, "englishName");
    }

    void initLanAgainKeepsRecordsAndNamesButEmptiesEnabledList()
    {
        // The map holds pointers, so the later comparison compares addresses: it passes only if
        // initLan() keeps the very same records, not equal copies.
        const QMap<QString, tagLanTypeInfo *> before = typeInfoMap();
        // Fills the list first, so that finding it empty afterwards is the work of initLan().
        m_lan->setCurrentEnabledLanList({ QStringLiteral("en"), QStringLiteral("zh_CN") });

        // A translator installed now must not rename anything: names are fixed at start-up.
        QTranslator host;
        QVERIFY(host.load(QStringLiteral("host_names"), QStringLiteral(FIXTURE_DIR)));
        QVERIFY(QCoreApplication::installTranslator(&host));
        // Drops the event of installing host; the 0 that follows then shows that initLan()
        // installs and removes no translator.
        m_events->take();
        m_lan->initLan();
        QCOMPARE(m_events->take(), 0);
        QCoreApplication::removeTranslator(&host);

        QCOMPARE(typeInfoMap(), before);
        QCOMPARE(typeInfoMap().value(QStringLiteral("tw"))->displayName,
            QStringLiteral("STR_CHINESE_TRADITIONAL"));
        QVERIFY(m_lan->getCurrentEnabledLanList().isEmpty());
        QVERIFY(m_lan->getCurrentLanguage().isNull());
        QVERIFY(translatorMap(m_lan).isEmpty());
        QCOMPARE(QLocale(), m_defaultLocale);
    }

    // Must run last: it deletes the instance.
    void deletedInstanceIsNotHandedOutAgain()
    {
        delete m_lan;
        // The new pointer is not compared with the deleted one, because the allocator may reuse
        // the address. m_lan dangles from here on.
        QCorvessa *fresh = QCorvessa::self();
        QVERIFY(fresh);
        QVERIFY(fresh->getCurrentLanguage().isNull());
        QCOMPARE(QCorvessa::self(), fresh);
        QCOMPARE(fresh->getLanByLanShortForm(QStringLiteral("ru")), QStringLiteral("Русский"));
    }

private:
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
    QLocale m_defaultLocale;
};

QTEST_GUILESS_MAIN(tst_Manager)
#include "tst_manager.moc"
