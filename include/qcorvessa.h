// SPDX-License-Identifier: BSD-3-Clause
#ifndef QCORVESSA_H
#define QCORVESSA_H

#include <corvessa_export.h>

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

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

#endif // QCORVESSA_H
