// SPDX-License-Identifier: BSD-3-Clause
#ifndef QCORVESSA_H
#define QCORVESSA_H

#include <corvessa_export.h>

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

QT_BEGIN_NAMESPACE
class QTranslator;
QT_END_NAMESPACE

// The five languages the library knows, in the order of its language table.
enum LanguageType_E {
    LAN_CHINESE_SIMPLIFIED = 0,
    LAN_ENGLISH = 1,
    LAN_CHINESE_TRADITIONAL = 2,
    LAN_RUSSIAN = 3,
    LAN_PORTUGUESE = 4,
    LAN_NONE = 5 // no language: what a lookup of an unknown key answers
};

// One row of the language table.
struct tagLanTypeInfo
{
    LanguageType_E type;
    QString shortForm; // as stored ("CN", "en", ...); lower-cased it is the language key
    QString tsSuffix; // tail of the language's translation file names ("zh_CN", "en", ...)
    QString displayName; // the language's name in itself, translated once at start-up
    QString englishName;
};

// Q_OBJECT declares tr() (and in Qt 5 trUtf8()) inline and qt_static_metacall() hidden, through
// the macros QT_TR_FUNCTIONS and Q_DECL_HIDDEN_STATIC_METACALL. Hosts link against every member
// of this class, and an inline member of an exported class is not exported when the library is
// built with hidden inline visibility, so here all of them are plain declarations defined in
// the library. A Qt that named those macros otherwise would silently hide members again: only
// the majors whose macros are known are accepted (the symbol test of each catches the rest).
#if QT_VERSION_MAJOR != 5 && QT_VERSION_MAJOR != 6
#error "qcorvessa.h supports Qt 5 and Qt 6 only"
#endif
#if !defined(QT_TR_FUNCTIONS) || !defined(Q_DECL_HIDDEN_STATIC_METACALL)
#error "This Qt declares Q_OBJECT's members through other macros than qcorvessa.h knows"
#endif
#pragma push_macro("QT_TR_FUNCTIONS")
#pragma push_macro("Q_DECL_HIDDEN_STATIC_METACALL")
#undef QT_TR_FUNCTIONS
#undef Q_DECL_HIDDEN_STATIC_METACALL
#if QT_VERSION_MAJOR == 5
#define QT_TR_FUNCTIONS                                                                            \
    static QString tr(const char *s, const char *c = nullptr, int n = -1);                         \
    QT_DEPRECATED static QString trUtf8(const char *s, const char *c = nullptr, int n = -1);
#else
#define QT_TR_FUNCTIONS static QString tr(const char *s, const char *c = nullptr, int n = -1);
#endif
#define Q_DECL_HIDDEN_STATIC_METACALL

/*
 * QCorvessa keeps the language of a Qt application's user interface in one place: it loads
 * translation files, switches the current language together with the default QLocale, and
 * describes the five supported languages, for instance to fill a language menu.
 *
 * There is one instance per process, reached through self() once the QCoreApplication exists:
 *
 * @code
 * QCorvessa *lan = QCorvessa::self();
 * lan->loadAllLanguage(); // files the .qm files of ":/qm" by language key
 * lan->setCurrentLanguage(QStringLiteral("en")); // installs the English files, locale en_US
 * const QMap<QString, QString> menu = lan->getLanguageMap(); // display name -> key
 * @endcode
 */
class CORVESSA_EXPORT QCorvessa : public QObject
{
    Q_OBJECT

public:
    virtual ~QCorvessa();

    static QCorvessa *self();

    void initLan();

    LanguageType_E GetCurrentLanType(QString lan);
    QString getCurrentSuffixByLan(QString lan);
    QString getLanByLanShortForm(QString lan);
    QString getStrLanguagesByTsSuffix(const QString &text);

    void loadLanguage(const QString &lan);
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

    QString getLanByType(LanguageType_E type);
    void initLocaleLan(const QString &lan);

    QMap<QString, QList<QTranslator *>> m_translatorMap;
    bool m_bAllLoaded;
    QString m_currentLanguage;
    QMap<QString, QString> m_languageMap;
    QList<QString> m_enabledLanList;

    static QCorvessa *m_self;
    static QMutex m_mutex;
    static QMap<QString, tagLanTypeInfo *> m_sTypeInfoMap;
};

#pragma pop_macro("Q_DECL_HIDDEN_STATIC_METACALL")
#pragma pop_macro("QT_TR_FUNCTIONS")

/*
 * Returns the key of the library's language that locale belongs to: "cn" for Chinese in the
 * Simplified script (or, should the script be unknown, of China or Singapore), "tw" for Chinese
 * in the Traditional script (or of Taiwan, Hong Kong or Macau), "en", "ru" and "pt" for English,
 * Russian and Portuguese of any territory; an empty string for any other language. The script
 * decides before the territory: zh_Hans_HK gives "cn".
 *
 * Header-only, so it adds nothing to the library's exports.
 */
inline QString corvessaLanguageKey(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Chinese: {
        if (locale.script() == QLocale::SimplifiedHanScript)
            return QStringLiteral("cn");
        if (locale.script() == QLocale::TraditionalHanScript)
            return QStringLiteral("tw");
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
        const QLocale::Territory territory = locale.territory();
#else
        const QLocale::Country territory = locale.country();
#endif
        if (territory == QLocale::China || territory == QLocale::Singapore)
            return QStringLiteral("cn");
        if (territory == QLocale::Taiwan || territory == QLocale::HongKong
            || territory == QLocale::Macau)
            return QStringLiteral("tw");
        return QStringLiteral("");
    }
    case QLocale::English:
        return QStringLiteral("en");
    case QLocale::Russian:
        return QStringLiteral("ru");
    case QLocale::Portuguese:
        return QStringLiteral("pt");
    default:
        return QStringLiteral("");
    }
}

/*
 * Returns the first language of uiLanguages, the user's interface languages in order of
 * preference (by default QLocale::system().uiLanguages()), whose key (corvessaLanguageKey())
 * is one of keys, the languages the host ships translations for, letter case ignored; an empty
 * string if none is. The key returned is written as in keys. Meant for the start-up language
 * of a host that has no saved choice:
 *
 * @code
 * QString key = corvessaPreferredLanguage({ QStringLiteral("en"), QStringLiteral("ru") });
 * if (key.isEmpty())
 *     key = QStringLiteral("en");
 * @endcode
 *
 * Header-only, so it adds nothing to the library's exports.
 */
inline QString corvessaPreferredLanguage(
    const QList<QString> &keys, const QStringList &uiLanguages = QLocale::system().uiLanguages())
{
    for (const QString &name : uiLanguages) {
        const QString key = corvessaLanguageKey(QLocale(name));
        for (const QString &shipped : keys) {
            if (!key.isEmpty() && key.compare(shipped, Qt::CaseInsensitive) == 0)
                return shipped;
        }
    }
    return QStringLiteral("");
}

#endif // QCORVESSA_H
