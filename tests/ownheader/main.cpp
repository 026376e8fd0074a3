// SPDX-License-Identifier: BSD-3-Clause
// A host's own declaration of QCorvessa, written from the documented interface alone.

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QResource>
#include <QtCore/QString>
#include <QtCore/QTranslator>

#include <cstdio>

// Passed and returned by value, so these numbers, not the names, are what the linked code sees; a
// changed value would still compile and link.
enum LanguageType_E {
    LAN_CHINESE_SIMPLIFIED = 0,
    LAN_ENGLISH = 1,
    LAN_CHINESE_TRADITIONAL = 2,
    LAN_RUSSIAN = 3,
    LAN_PORTUGUESE = 4,
    LAN_NONE = 5
};

// Reached here only through the pointers in m_sTypeInfoMap; main() neither creates nor reads one.
struct tagLanTypeInfo
{
    LanguageType_E type;
    QString shortForm;
    QString tsSuffix;
    QString displayName;
    QString englishName;
};

// Q_OBJECT is not used: what it would declare is spelled out by hand, so moc generates no second
// set of definitions and the linker must find them elsewhere. The compiler cannot compare this
// declaration with the one the definitions were built from, so signatures, base class and member
// order have to be kept in step by hand.
class QCorvessa : public QObject
{
public:
    static const QMetaObject staticMetaObject;
    virtual const QMetaObject *metaObject() const;
    virtual void *qt_metacast(const char *);
    virtual int qt_metacall(QMetaObject::Call, int, void **);
    static QString tr(const char *s, const char *c = nullptr, int n = -1);
#if QT_VERSION_MAJOR == 5
    static QString trUtf8(const char *s, const char *c = nullptr, int n = -1);
#endif

    virtual ~QCorvessa();
    static QCorvessa *self();
    void initLan();
    LanguageType_E GetCurrentLanType(QString lan);
    QString getCurrentSuffixByLan(QString lan);
    QString getLanByLanShortForm(QString lan);
    QString getStrLanguagesByTsSuffix(const QString &text);
    void loadLanguage(const QString &lan);
    // Two overloads rather than one with a default argument, because each has its own mangled
    // symbol; main() calls both so that both must link.
    void loadLanguage(const QString &lan, QString dir);
    void loadAllLanguage();
    void setCurrentLanguage(QString lan);
    QString getCurrentLanguage();
    QString getCurrentLanguageShortForm();
    QMap<QString, QString> getLanguageMap();
    QList<QString> getCurrentEnabledLanList();
    void setCurrentEnabledLanList(const QList<QString> &list);

private:
    explicit QCorvessa(QObject *parent = nullptr);
    static void qt_static_metacall(QObject *, QMetaObject::Call, int, void **);
    QString getLanByType(LanguageType_E type);
    void initLocaleLan(const QString &lan);

    // Nothing here reads the private data; the non-static members are declared for the object's
    // size and layout, so their order and types matter.
    QMap<QString, QList<QTranslator *>> m_translatorMap;
    bool m_bAllLoaded;
    QString m_currentLanguage;
    QMap<QString, QString> m_languageMap;
    QList<QString> m_enabledLanList;
    static QCorvessa *m_self;
    static QMutex m_mutex;
    static QMap<QString, tagLanTypeInfo *> m_sTypeInfoMap;
};

static int failures = 0;

// Reports and carries on, so one failure does not hide the checks after it.
static void check(bool ok, const char *what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    failures += ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QResource::registerResource(QStringLiteral(FIXTURE_DIR "/worked.rcc"));

    QCorvessa *lan = QCorvessa::self();
    check(lan && lan == QCorvessa::self(), "self() returns one instance");
    check(qstrcmp(lan->metaObject()->className(), "QCorvessa") == 0, "class name");
    check(lan->qt_metacast("QCorvessa") == lan, "qt_metacast");
    // Has to run before loadAllLanguage(): with no translator installed, tr() gives back its
    // source text.
    check(QCorvessa::tr("STR_ENGLISH") == QLatin1String("STR_ENGLISH"), "tr, nothing installed");
    check(lan->GetCurrentLanType(QStringLiteral("TW")) == LAN_CHINESE_TRADITIONAL,
        "GetCurrentLanType");
    check(lan->getCurrentSuffixByLan(QStringLiteral("cn")) == QLatin1String("zh_CN"),
        "getCurrentSuffixByLan");
    check(lan->getLanByLanShortForm(QStringLiteral("ru")) == QStringLiteral("Русский"),
        "getLanByLanShortForm");
    check(
        lan->getStrLanguagesByTsSuffix(QStringLiteral("app_pt.qm")) == QLatin1String("Portuguese"),
        "getStrLanguagesByTsSuffix");

    lan->loadAllLanguage();
    // Upper case on purpose: "EN" must come back as "en" below.
    lan->setCurrentLanguage(QStringLiteral("EN"));
    check(lan->getCurrentLanguage() == QLatin1String("en"), "getCurrentLanguage");
    check(lan->getCurrentLanguageShortForm() == QLatin1String("en"), "getCurrentLanguageShortForm");
    // A default-constructed QLocale takes the process-wide default, so this sees whether the
    // switch changed it.
    check(QLocale().name() == QLatin1String("en_US"), "default locale");
    check(QCoreApplication::translate("Fixture", "whoami") == QLatin1String("app_en"),
        "English translator installed");
    lan->setCurrentEnabledLanList({ QStringLiteral("zh_CN"), QStringLiteral("en") });
    check(lan->getCurrentEnabledLanList().size() == 2, "enabled list");
    check(lan->getLanguageMap().size() == 2, "filtered language map");
    lan->initLan();
    // The map must grow from the two enabled entries to three, which shows the filter set above is
    // gone.
    check(lan->getLanguageMap().size() == 3, "initLan empties the enabled list");
    lan->loadLanguage(QStringLiteral("pt"));
    lan->loadLanguage(QStringLiteral("pt"), QString());
    check(QCoreApplication::translate("Fixture", "whoami") == QLatin1String("app_pt"),
        "loadLanguage installs");

    std::printf("%d failed\n", failures);
    // Returns 1 rather than the count, since an exit status keeps only its low eight bits and 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
