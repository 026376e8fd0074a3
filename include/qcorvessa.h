// SPDX-License-Identifier: BSD-3-Clause
/*!
 * \file qcorvessa.h
 * \brief The whole interface of Corvessa: the manager QCorvessa and the five languages it
 * knows. Its end includes corvessalanguages.h, the header-only helpers for every language a
 * host ships, so that one include gives a host all of it.
 */
#ifndef QCORVESSA_H
#define QCORVESSA_H

#include <corvessa_export.h>

#include <QtCore/QCoreApplication>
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

/*!
 * \brief The five languages the library knows, in the order of its language table, and
 * LAN_NONE for none of them.
 *
 * QCorvessa::GetCurrentLanType() turns a language key into one of these.
 */
enum LanguageType_E {
    LAN_CHINESE_SIMPLIFIED = 0, //!< Simplified Chinese: key "cn", file suffix "zh_CN", locale zh_CN
    LAN_ENGLISH = 1, //!< English: key "en", file suffix "en", locale en_US
    LAN_CHINESE_TRADITIONAL
    = 2, //!< Traditional Chinese: key "tw", file suffix "zh_TW", locale zh_TW
    LAN_RUSSIAN = 3, //!< Russian: key "ru", file suffix "ru", locale ru_RU
    LAN_PORTUGUESE = 4, //!< Portuguese: key "pt", file suffix "pt", locale pt_BR
    LAN_NONE = 5 //!< No language: what GetCurrentLanType() answers for a key it does not know
};

/*!
 * \brief One row of the library's language table: what it knows of one language.
 *
 * The library keeps five of these, built once when the instance is made and never changed.
 * The interface hands out none of them; the lookups of QCorvessa each return one field.
 */
struct tagLanTypeInfo
{
    LanguageType_E type; //!< The language.
    /*!
     * The short form as stored: "CN", "en", "TW", "ru", "pt". Lower-cased, it is the
     * language's key.
     */
    QString shortForm;
    /*!
     * The tail of the language's translation file names: "zh_CN", "en", "zh_TW", "ru", "pt"
     * (QCorvessa::getCurrentSuffixByLan()).
     */
    QString tsSuffix;
    /*!
     * The name the language is shown under, translated once when the instance is made
     * (QCorvessa::getLanByLanShortForm()).
     */
    QString displayName;
    /*!
     * The language's English name: "Chinese", "English", "Taiwanese", "Russian",
     * "Portuguese" (QCorvessa::getStrLanguagesByTsSuffix()).
     */
    QString englishName;
};

/// \cond INTERNAL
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
/// \endcond

/*!
 * \brief Keeps the language of a Qt application's user interface in one place.
 *
 * QCorvessa loads translation files, switches the current language together with the default
 * QLocale, and describes the five supported languages, for instance to fill a language menu.
 * A language is named by its key, "cn", "en", "tw", "ru" or "pt", in any letter case.
 *
 * There is one instance per process, reached through self() once the QCoreApplication exists:
 *
 * @code
 * QCorvessa *lan = QCorvessa::self();
 * lan->loadAllLanguage(); // files the .qm files of ":/qm" by language key
 * lan->setCurrentLanguage(QStringLiteral("en")); // installs the English files, locale en_US
 * const QMap<QString, QString> menu = lan->getLanguageMap(); // display name -> key
 * @endcode
 *
 * Call the members from the thread that owns the application object; only self() may be
 * called from any thread. Nothing is reported through return values, exceptions or messages,
 * beyond the one debug line of each directory scan (see loadLanguage()).
 */
class CORVESSA_EXPORT QCorvessa : public QObject
{
    Q_OBJECT

public:
    /*!
     * \brief Not to be called: the instance lives until the process ends.
     *
     * Releases the instance's own fields; it neither removes nor deletes a translator. Do not
     * delete the instance: it lives until the process ends, and self() would keep returning
     * the deleted object.
     */
    virtual ~QCorvessa();

    /*!
     * \brief Returns the one instance of the process, making it on the first call.
     *
     * The first call installs the library's Simplified Chinese catalogue for a moment, builds
     * the language table with its display names (initLan()) and removes the catalogue again.
     * Make it after the QCoreApplication exists: earlier, the catalogue cannot be installed and
     * the display names stay their untranslated source texts for the life of the process.
     * Safe to call from several threads at once; all get the same instance.
     *
     * \return the instance, never null.
     */
    static QCorvessa *self();

    /*!
     * \brief Indexes the language table again and empties the enabled list.
     *
     * The table itself is built once, by the first call (which self() makes); later calls
     * index the same five languages again, so the display names do not change. Every call
     * empties the list that setCurrentEnabledLanList() set. The current language, the loaded
     * translators and the default locale stay as they are.
     */
    void initLan();

    /*!
     * \brief Returns the language of a key.
     *
     * \param lan a language key, in any letter case ("TW" and "tw" alike); an empty key stands
     *        for the current language (getCurrentLanguage()). Nothing is trimmed, and a file
     *        suffix such as "zh_TW" is no key.
     * \return the key's language, or #LAN_NONE for a key that is none of the five.
     */
    LanguageType_E GetCurrentLanType(QString lan);

    /*!
     * \brief Returns the file suffix of a language: the tail of its translation file names.
     *
     * \param lan a language key, in any letter case.
     * \return "zh_CN", "en", "zh_TW", "ru" or "pt"; an empty string for an empty key or one
     *         that is none of the five.
     */
    QString getCurrentSuffixByLan(QString lan);

    /*!
     * \brief Returns the name under which a language is shown to the user.
     *
     * The names come from the library's own catalogue: "简体中文", "English", "Русский",
     * "Português", and the untranslated "STR_CHINESE_TRADITIONAL" for Traditional Chinese
     * unless a translator installed before the first self() translates that text in the
     * context "QObject". They are fixed once the instance exists.
     *
     * \param lan a language key, in any letter case; an empty key stands for "cn".
     * \return the display name, or an empty string for a key that is none of the five.
     */
    QString getLanByLanShortForm(QString lan);

    /*!
     * \brief Returns the English name of the first language whose file suffix occurs in a
     * text, such as a translation file's name.
     *
     * The suffixes are tried in the order of the keys cn, en, pt, ru, tw, each searched
     * anywhere in the text with letter case ignored: "app_zh_TW.qm" gives "Taiwanese",
     * "app_en_zh_CN.qm" gives "Chinese", and "legend_ru.qm" gives "English" because "en"
     * occurs in "legend".
     *
     * \param text the text to search, used as it is.
     * \return "Chinese", "English", "Portuguese", "Russian" or "Taiwanese", or an empty string
     *         when no suffix occurs in text.
     */
    QString getStrLanguagesByTsSuffix(const QString &text);

    /*!
     * \brief Installs a language's translation files from ":/qm"; the same as
     * loadLanguage(lan, QString()).
     *
     * \param lan a language key, in any letter case.
     */
    void loadLanguage(const QString &lan);

    /*!
     * \brief Installs, at once and for good, every translation file of a directory whose name
     * contains a language's file suffix, and records the key as the current language.
     *
     * Writes one qDebug() line holding the directory's absolute path in quotes. Files are
     * taken in the order of QDir::Time (most recently changed first) and installed in that
     * order. The match is a substring test on the whole file name, letter case ignored (for
     * "en", "legend_ru.qm" is taken too), and a key that is none of the five has the empty
     * suffix, which every name contains. A file from a directory on disk is checked first,
     * with the catalogues it depends on, and a file that could make Qt read outside it, loop,
     * recurse or exhaust memory is refused (see the README's "Reliability"); a file that does
     * not load is passed over. These translators are not in the registry: a later
     * setCurrentLanguage() neither removes nor moves them, and they stay installed until the
     * process ends.
     *
     * \param lan a language key, recorded as the current language exactly as given, even when
     *        it is none of the five.
     * \param dir the directory to scan; ":/qm" when empty. A relative path is taken from the
     *        current directory.
     */
    void loadLanguage(const QString &lan, QString dir);

    /*!
     * \brief Loads every translation file of ":/qm" into the registry, on the first call only.
     *
     * Writes one qDebug() line, ":/qm" in quotes. Each file that loads is filed under its
     * registry key, the last "_"-separated part of its base name, lower-cased: app_zh_CN.qm
     * under "cn", app_en.qm under "en", help_pt_BR.qm under "br". Each translator is installed
     * and removed again as it is filed, so the application sees two language changes for it;
     * when the call returns none is installed, and setCurrentLanguage() installs a key's.
     * Later calls, and files registered under ":/qm" after the first call, change nothing.
     */
    void loadAllLanguage();

    /*!
     * \brief Switches the current language to one the registry has translators for.
     *
     * A key without translators in the registry (every key before loadAllLanguage()) is
     * refused, and nothing changes: compare getCurrentLanguage() afterwards to detect it.
     * Otherwise the lower-cased key becomes the current language, the default QLocale becomes
     * the language's (zh_CN, en_US, zh_TW, ru_RU, pt_BR; a registry key that is none of the five
     * leaves the locale alone), the key's translators are removed and installed again so that
     * each stands once, in front of every other translator, and the language map is filled
     * (getLanguageMap()). Translators of languages switched to earlier stay installed behind
     * them and answer what the new language's catalogues leave untranslated: compile complete
     * catalogues (see the README) so that every text follows the switch.
     *
     * \param lan a registry key, in any letter case.
     */
    void setCurrentLanguage(QString lan);

    /*!
     * \brief Returns the current language.
     *
     * \return the key of the last accepted setCurrentLanguage() (lower-cased) or of the last
     *         loadLanguage() (as given), whichever came last; a null string before either.
     */
    QString getCurrentLanguage();

    /*!
     * \brief Returns the current language; the same as getCurrentLanguage().
     *
     * \return what getCurrentLanguage() returns.
     */
    QString getCurrentLanguageShortForm();

    /*!
     * \brief Returns display name to registry key, for a language menu.
     *
     * Holds an entry for each registry key (getLanByLanShortForm() gives its name, so keys that
     * are none of the five share one empty name, and an empty key gets the name of "cn"). The
     * map is filled by the first accepted setCurrentLanguage(): before it, the map is empty.
     * With an enabled list (setCurrentEnabledLanList()), only the keys that occur inside one
     * of its entries are kept, letter case ignored: "zh_CN" keeps "cn", and so would the word
     * "French" keep "en".
     *
     * \return the map, sorted by display name; empty before the first accepted switch.
     */
    QMap<QString, QString> getLanguageMap();

    /*!
     * \brief Returns the enabled list.
     *
     * \return the list last given to setCurrentEnabledLanList(), unchanged; empty after
     *         initLan().
     */
    QList<QString> getCurrentEnabledLanList();

    /*!
     * \brief Sets the list that filters getLanguageMap().
     *
     * It filters nothing else: setCurrentLanguage() still accepts a key the list leaves out.
     * initLan() empties it.
     *
     * \param list texts that each enable every registry key occurring in them, letter case
     *        ignored: language keys ("en"), file suffixes ("zh_CN") or other text. Stored as
     *        given; an empty list enables every key.
     */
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

// The header-only layer, which calls the class above.
#include <corvessalanguages.h>

#endif // QCORVESSA_H
