// SPDX-License-Identifier: BSD-3-Clause
/*!
 * \file corvessalanguages.h
 * \brief The header-only helpers for every language a host ships: the key of a locale, the
 * locale of a key, the language menu, the switch and the start-up choice.
 *
 * qcorvessa.h includes it at its end; include that one. The helpers compile in the host, so
 * they add nothing to the library's exports.
 */
#ifndef CORVESSALANGUAGES_H
#define CORVESSALANGUAGES_H

#ifndef QCORVESSA_H
#error "corvessalanguages.h comes with qcorvessa.h: include <qcorvessa.h>"
#endif

#include <QtCore/QCollator>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>

/*!
 * \brief Returns the key of the library's language that a locale belongs to.
 *
 * Returns the key of the library's language that locale belongs to: "cn" for Chinese in the
 * Simplified script (or, should the script be unknown, of China or Singapore), "tw" for Chinese
 * in the Traditional script (or of Taiwan, Hong Kong or Macau), "en", "ru" and "pt" for English,
 * Russian and Portuguese of any territory; an empty string for any other language. The script
 * decides before the territory: zh_Hans_HK gives "cn".
 *
 * Header-only, so it adds nothing to the library's exports.
 *
 * \param locale the locale, such as QLocale::system().
 * \return "cn", "tw", "en", "ru", "pt", or an empty string.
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

/// \cond INTERNAL
namespace CorvessaDetail {

// The registry key loadAllLanguage() files a file under: the last '_'-separated part of its
// name up to the first dot, lower-cased (app_zh_CN.qm "cn", help_pt_BR.qm "br", app.qm "app").
inline QString registryKey(const QString &fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return base.mid(base.lastIndexOf(QLatin1Char('_')) + 1).toLower();
}

// The locale a switch to each of the five keys sets, in the order of LanguageType_E. The
// library's own table of the languages is held equal to it when the library compiles.
struct FiveLocale
{
    const char *key;
    QLocale::Language language;
    QLocale::Country country;
};
constexpr FiveLocale fiveLocales[] = { { "cn", QLocale::Chinese, QLocale::China },
    { "en", QLocale::English, QLocale::UnitedStates }, { "tw", QLocale::Chinese, QLocale::Taiwan },
    { "ru", QLocale::Russian, QLocale::RussianFederation },
    { "pt", QLocale::Portuguese, QLocale::Brazil } };

// The locale a switch to one of the five keys sets; false for any other key.
inline bool fiveLocale(const QString &key, QLocale *locale)
{
    for (const FiveLocale &row : fiveLocales) {
        if (key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0) {
            *locale = QLocale(row.language, row.country);
            return true;
        }
    }
    return false;
}

inline bool isLetters(const QString &text, int size)
{
    if (text.size() != size)
        return false;
    for (QChar c : text) {
        if (c.unicode() >= 0x80 || !c.isLetter())
            return false;
    }
    return true;
}

inline bool isDigits(const QString &text, int size)
{
    if (text.size() != size)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The name of a pseudo-locale's key (qps-ploc, qps-plocm, which the translations helper adds
// with PSEUDO_LOCALES), or an empty string for any other key.
inline QString pseudoName(const QString &key)
{
    if (key.compare(QLatin1String("qps-ploc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("English (pseudo, accented)");
    if (key.compare(QLatin1String("qps-plocm"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Pseudo right-to-left");
    return QString();
}

inline QString nativeTerritoryName(const QLocale &locale)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    return locale.nativeTerritoryName();
#else
    return locale.nativeCountryName();
#endif
}

// A locale as language, script and territory; AnyCountry where the name gives no territory.
struct Triple
{
    QLocale::Language language = QLocale::C;
    QLocale::Script script = QLocale::AnyScript;
    QLocale::Country territory = QLocale::AnyCountry;
    bool operator==(const Triple &o) const
    {
        return language == o.language && script == o.script && territory == o.territory;
    }
};

// Whether a part of a locale name after its language is a territory: two letters (AT) or
// three digits (419).
inline bool isTerritoryPart(const QString &part)
{
    return isLetters(part, 2) || isDigits(part, 3);
}

// Whether a locale name (de-AT, sr_Latn_RS, es-419) has a territory part.
inline bool namesTerritory(const QString &name)
{
    const QStringList parts
        = QString(name).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    for (int i = 1; i < parts.size(); ++i) {
        if (isTerritoryPart(parts.at(i)))
            return true;
    }
    return false;
}

// Whether a key names a territory: the five do (their locales'), a tag when it has one.
inline bool hasTerritory(const QString &key)
{
    QLocale five;
    return fiveLocale(key, &five) || namesTerritory(key);
}

inline Triple tripleOf(const QLocale &locale, bool withTerritory)
{
    Triple t;
    t.language = locale.language();
    t.script = locale.script();
    if (withTerritory)
        t.territory = locale.country();
    return t;
}

// The parent locales of CLDR 41 (supplementalData.xml, parentLocales) that lie outside the
// plain rule of dropping the territory: each locale of a row falls back to the row's first
// locale. Script variants CLDR falls back to the root from end at their script.
inline Triple cldrParent(const Triple &of)
{
    // Each row one literal, in parentheses where it spans lines.
    static const char *const rows[] = { ("en_001 en_AG en_AI en_AU en_BB en_BM en_BS en_BW en_BZ "
                                         "en_CC en_CK en_CM en_CX en_CY en_DG en_DM en_ER en_FJ "
                                         "en_FK en_FM en_GB en_GD en_GG en_GH en_GI en_GM en_GY "
                                         "en_HK en_IE en_IL en_IM en_IN en_IO en_JE en_JM en_KE "
                                         "en_KI en_KN en_KY en_LC en_LR en_LS en_MG en_MO en_MS "
                                         "en_MT en_MU en_MV en_MW en_MY en_NA en_NF en_NG en_NR "
                                         "en_NU en_NZ en_PG en_PK en_PN en_PW en_RW en_SB en_SC "
                                         "en_SD en_SG en_SH en_SL en_SS en_SX en_SZ en_TC en_TK "
                                         "en_TO en_TT en_TV en_TZ en_UG en_VC en_VG en_VU en_WS "
                                         "en_ZA en_ZM en_ZW en_150"),
        "en_150 en_AT en_BE en_CH en_DE en_DK en_FI en_NL en_SE en_SI",
        ("es_419 es_AR es_BO es_BR es_BZ es_CL es_CO es_CR es_CU es_DO es_EC es_GT es_HN es_MX "
         "es_NI es_PA es_PE es_PR es_PY es_SV es_US es_UY es_VE"),
        "pt_PT pt_AO pt_CH pt_CV pt_FR pt_GQ pt_GW pt_LU pt_MO pt_MZ pt_ST pt_TL",
        "zh_Hant_HK zh_Hant_MO" };
    for (const char *row : rows) {
        const QStringList names = QString::fromLatin1(row).split(QLatin1Char(' '));
        for (int i = 1; i < names.size(); ++i) {
            // A territory this Qt does not know reads as the language's default locale.
            const QLocale child(names.at(i));
            if (child.name().endsWith(names.at(i).section(QLatin1Char('_'), -1))
                && tripleOf(child, true) == of)
                return tripleOf(QLocale(names.first()), true);
        }
    }
    Triple parent = of;
    parent.territory = QLocale::AnyCountry;
    return parent;
}

// The locale and its parents, up to its language in its script.
inline QList<Triple> chainOf(Triple t)
{
    QList<Triple> chain { t };
    while (t.territory != QLocale::AnyCountry && chain.size() < 8) {
        t = cldrParent(t);
        chain.append(t);
    }
    return chain;
}

// The first i below count for which matches(i) holds, or -1.
template <typename Matches> int firstOf(int count, Matches matches)
{
    for (int i = 0; i < count; ++i) {
        if (matches(i))
            return i;
    }
    return -1;
}

// The language's default locale (fr: fr_FR), as a triple.
inline Triple defaultOf(QLocale::Language language)
{
    return tripleOf(QLocale(language), true);
}

// The keys of the host's catalogues in ":/qm", the way loadAllLanguage() files them, filtered
// by the enabled list with "-" and "_" alike. Says once, with qWarning(), when ":/qm" holds no
// catalogue of the host's at all.
inline QStringList menuKeys()
{
    const QList<QString> enabled = QCorvessa::self()->getCurrentEnabledLanList();
    QStringList keys;
    const QStringList files = QDir(QStringLiteral(":/qm"))
                                  .entryList(QStringList { QStringLiteral("*.qm") }, QDir::Files);
    bool hostFiles = false;
    for (const QString &file : files) {
        if (file == QLatin1String("corvessa_zh_CN.qm"))
            continue;
        hostFiles = true;
        const QString key = registryKey(file);
        if (key.isEmpty() || keys.contains(key))
            continue;
        bool on = enabled.isEmpty();
        const QString dashed = QString(key).replace(QLatin1Char('_'), QLatin1Char('-'));
        for (int i = 0; !on && i < enabled.size(); ++i) {
            on = QString(enabled.at(i))
                     .replace(QLatin1Char('_'), QLatin1Char('-'))
                     .contains(dashed, Qt::CaseInsensitive);
        }
        if (on)
            keys.append(key);
    }
    static bool warned = false;
    if (!hostFiles && !warned) {
        warned = true;
        qWarning("Corvessa: \":/qm\" holds no catalogue of the application's, so no language "
                 "can be chosen. A static library that carries the translations needs "
                 "Q_INIT_RESOURCE(<target>_translations) in the application.");
    }
    return keys;
}

// How much of the host's messages each key translates, 0 to 1, from what the translations
// helper writes beside ":/qm" (":/corvessa/<name>/languages"), summed over its collections.
inline QMap<QString, qreal> translatedShares()
{
    QMap<QString, QPair<qint64, qint64>> counts;
    const QStringList dirs = QDir(QStringLiteral(":/corvessa")).entryList(QDir::Dirs);
    for (const QString &dir : dirs) {
        QFile file(QStringLiteral(":/corvessa/") + dir + QStringLiteral("/languages"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 3)
                continue;
            QPair<qint64, qint64> &count = counts[QString::fromUtf8(fields.at(0))];
            count.first += fields.at(1).toLongLong();
            count.second += fields.at(2).toLongLong();
        }
    }
    QMap<QString, qreal> shares;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        shares.insert(it.key(), it->second > 0 ? qreal(it->first) / qreal(it->second) : 1.0);
    return shares;
}

// The name of a language as its speakers write it, whatever the territory: the shortest of
// its locales' own names (español, not español de España; English, not American English).
inline QString languageName(const QLocale &locale)
{
    QString name = locale.nativeLanguageName();
    const QList<QLocale> all
        = QLocale::matchingLocales(locale.language(), locale.script(), QLocale::AnyCountry);
    for (const QLocale &other : all) {
        const QString own = other.nativeLanguageName();
        if (!own.isEmpty() && (name.isEmpty() || own.size() < name.size()))
            name = own;
    }
    return name.left(1).toUpper() + name.mid(1);
}

} // namespace CorvessaDetail
/// \endcond

/*!
 * \brief Returns the locale of a language key: the one a host sets when it switches to it.
 *
 * For the five keys, the locale setCurrentLanguage() sets: zh_CN, en_US, zh_TW, ru_RU, pt_BR.
 * Any other key is taken as the BCP 47 tag the translations helper files a catalogue under,
 * in any letter case: a language, then a four-letter script, then a territory, each joined by
 * "-" (or "_"); other parts, such as a modifier, are left out. So "sr-latn" is Serbian in the
 * Latin script and "de-de" German of Germany. QLocale's own parser takes a script only in
 * title case, which is why the parts are read here. The pseudo-locales "qps-ploc" and
 * "qps-plocm" (PSEUDO_LOCALES of the translations helper) have English's, en_US.
 *
 * Header-only, so it adds nothing to the library's exports.
 *
 * \param key a language key or tag, such as "pt-pt" or "sr-latn".
 * \return the key's locale; QLocale::c() for a key that names no language Qt knows (an empty
 *         key, or "app" of a file app.qm).
 */
inline QLocale corvessaLocale(const QString &key)
{
    QLocale locale;
    if (CorvessaDetail::fiveLocale(key, &locale))
        return locale;
    // The pseudo-locales show English's numbers and dates, readable to the developer.
    if (!CorvessaDetail::pseudoName(key).isEmpty())
        return QLocale(QLocale::English, QLocale::UnitedStates);
    const QStringList parts
        = key.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    const QString language = parts.at(0);
    if (!CorvessaDetail::isLetters(language, 2) && !CorvessaDetail::isLetters(language, 3))
        return QLocale::c();
    QString name = language;
    QString script;
    QString territory;
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (script.isEmpty() && territory.isEmpty() && CorvessaDetail::isLetters(part, 4))
            script = part.left(1).toUpper() + part.mid(1);
        else if (territory.isEmpty() && CorvessaDetail::isTerritoryPart(part))
            territory = part.toUpper();
    }
    if (!script.isEmpty())
        name += QLatin1Char('_') + script;
    if (!territory.isEmpty())
        name += QLatin1Char('_') + territory;
    return QLocale(name);
}

/*!
 * \brief Returns display name to key for a language menu, for every language a host ships.
 *
 * The menu getLanguageMap() cannot give: it reads the catalogues of ":/qm" the way
 * loadAllLanguage() files them, on every call, and lists each key that a file other than the
 * library's own corvessa_zh_CN.qm gives (so a host without Chinese files shows no Chinese).
 * A key that names no language (a file app_.qm) is left out. The entries are filtered by the
 * enabled list (QCorvessa::setCurrentEnabledLanList()) as getLanguageMap() filters them, with
 * "-" and "_" taken alike: "pt_PT" enables "pt" and "pt-pt".
 *
 * The five languages have the library's display names, except Traditional Chinese, whose name
 * is only a source text there: it gets its own name, as every other key does, from QLocale
 * (QLocale::nativeLanguageName(), its first letter in capitals). Where two entries would share
 * a name, each that names a territory adds that territory's own name in parentheses: "繁體中文
 * (台灣)" for "tw" and "繁體中文 (中國香港特別行政區)" for "zh-hk". A key that QLocale has no
 * name for is its own name. So no name is empty, none is a "STR_" text, and no two are equal.
 *
 * @code
 * const QMap<QString, QString> menu = corvessaLanguageMenu();
 * for (auto it = menu.constBegin(); it != menu.constEnd(); ++it)
 *     addLanguageAction(it.key(), it.value()); // shows it.key(), switches to it.value()
 * @endcode
 *
 * A file in ":/qm" that does not load is listed all the same; a switch to it is refused.
 * Header-only, so it adds nothing to the library's exports.
 *
 * \return the menu: display name to key, sorted by display name.
 */
inline QMap<QString, QString> corvessaLanguageMenu()
{
    QCorvessa *lan = QCorvessa::self();
    const QStringList keys = CorvessaDetail::menuKeys();
    QStringList names;
    for (const QString &key : qAsConst(keys)) {
        QString name = CorvessaDetail::pseudoName(key);
        QLocale five;
        if (name.isEmpty() && CorvessaDetail::fiveLocale(key, &five))
            name = lan->getLanByLanShortForm(key);
        if (name.isEmpty() || name.startsWith(QLatin1String("STR_"))) {
            const QLocale locale = corvessaLocale(key);
            name = locale.language() == QLocale::C ? QString() : locale.nativeLanguageName();
            if (!name.isEmpty())
                name = name.left(1).toUpper() + name.mid(1);
        }
        names.append(name.isEmpty() ? key : name);
    }
    // Names shared: each entry that names a territory adds it; what still clashes, its key.
    for (int round = 0; round < 2; ++round) {
        const QStringList before = names;
        for (int i = 0; i < keys.size(); ++i) {
            if (before.count(before.at(i)) < 2)
                continue;
            if (round == 0 && CorvessaDetail::hasTerritory(keys.at(i))) {
                const QString territory
                    = CorvessaDetail::nativeTerritoryName(corvessaLocale(keys.at(i)));
                if (!territory.isEmpty())
                    names[i] += QStringLiteral(" (") + territory + QLatin1Char(')');
            } else if (round == 1) {
                names[i] += QStringLiteral(" (") + keys.at(i) + QLatin1Char(')');
            }
        }
    }
    QMap<QString, QString> menu;
    for (int i = 0; i < keys.size(); ++i)
        menu.insert(names.at(i), keys.at(i));
    return menu;
}

/*!
 * \brief One entry of a language menu: what corvessaLanguages() gives for each language.
 */
struct CorvessaLanguage
{
    QString key; ///< the key to switch to (corvessaSetLanguage())
    QString name; ///< the language's own name, as its speakers write it: "Español (Argentina)"
    QString englishName; ///< its English name, QLocale::languageToString(): "Spanish"
    QLocale locale; ///< its locale, corvessaLocale(key)
    /// The share of the host's messages that the language translates, 0 to 1, as lrelease
    /// counts them (finished translations) over every message of the translations helper's
    /// set; 1 for the source texts; -1 where the helper did not compile the catalogues.
    qreal translated = -1;
};

/// \cond INTERNAL
namespace CorvessaDetail {

// The name of one entry of corvessaLanguages() among the others: a language of several
// territories names each one, in the language; one alone has its own name.
inline QString evenName(const CorvessaLanguage &language, const QList<CorvessaLanguage> &all)
{
    QCorvessa *lan = QCorvessa::self();
    QStringList territories;
    for (const CorvessaLanguage &other : all) {
        const QString territory = nativeTerritoryName(other.locale);
        if (pseudoName(other.key).isEmpty() && other.locale.language() == language.locale.language()
            && other.locale.script() == language.locale.script()
            && !territories.contains(territory))
            territories.append(territory);
    }
    QLocale five;
    if (!pseudoName(language.key).isEmpty())
        return pseudoName(language.key);
    if (language.locale.language() == QLocale::C)
        return language.key;
    if (territories.size() > 1) {
        QString base = languageName(language.locale);
        for (const CorvessaLanguage &other : all) {
            const QString own = lan->getLanByLanShortForm(other.key);
            if (fiveLocale(other.key, &five)
                && other.locale.language() == language.locale.language()
                && other.locale.script() == language.locale.script() && !own.isEmpty()
                && !own.startsWith(QLatin1String("STR_")))
                base = own;
        }
        return base + QStringLiteral(" (") + nativeTerritoryName(language.locale)
            + QLatin1Char(')');
    }
    QString name;
    if (fiveLocale(language.key, &five))
        name = lan->getLanByLanShortForm(language.key);
    if (name.isEmpty() || name.startsWith(QLatin1String("STR_"))) {
        name = hasTerritory(language.key) ? language.locale.nativeLanguageName()
                                          : languageName(language.locale);
        name = name.left(1).toUpper() + name.mid(1);
    }
    return name;
}

} // namespace CorvessaDetail
/// \endcond

/*!
 * \brief Returns every language a host ships, for a menu, in the order its readers sort.
 *
 * The same languages as corvessaLanguageMenu(), filtered the same way, each with its key, its
 * own name, its English name, its locale and how much of the application it translates, so
 * that a menu can say "Deutsch (87 %)" or leave out languages below a threshold:
 *
 * @code
 * for (const CorvessaLanguage &language : corvessaLanguages()) {
 *     if (language.translated < 0 || language.translated >= 0.5)
 *         addLanguageAction(QStringLiteral("%1 (%2 %)").arg(language.name)
 *                               .arg(qRound(language.translated * 100)), language.key);
 * }
 * @endcode
 *
 * Names are even: a language shipped in several territories names each one, in the language
 * ("Español (España)", "Español (Argentina)", "Português (Brasil)", "Português (Portugal)");
 * a language alone has its own name (the library's for the five, but for Traditional Chinese,
 * whose name is only a source text there). Two keys of one name and territory ("nb" and
 * "no") each add their key: "Norsk bokmål (nb)", "Norsk bokmål (no)". The list is sorted by
 * name as the current language sorts (QCollator of the default QLocale, so "Čeština" comes
 * before "Türkçe"), and by key where names are equal.
 *
 * Header-only, so it adds nothing to the library's exports.
 *
 * \return one entry a language, sorted by name as the current language sorts.
 */
inline QList<CorvessaLanguage> corvessaLanguages()
{
    const QStringList keys = CorvessaDetail::menuKeys();
    const QMap<QString, qreal> shares = CorvessaDetail::translatedShares();
    QList<CorvessaLanguage> languages;
    for (const QString &key : keys) {
        CorvessaLanguage language;
        language.key = key;
        language.locale = corvessaLocale(key);
        language.englishName = language.locale.language() == QLocale::C
            ? QString()
            : QLocale::languageToString(language.locale.language());
        language.translated = shares.value(key, -1);
        languages.append(language);
    }
    for (CorvessaLanguage &language : languages)
        language.name = CorvessaDetail::evenName(language, languages);
    QStringList names;
    for (const CorvessaLanguage &language : qAsConst(languages))
        names.append(language.name);
    for (int i = 0; i < languages.size(); ++i) {
        if (names.count(names.at(i)) > 1)
            languages[i].name += QStringLiteral(" (") + languages.at(i).key + QLatin1Char(')');
    }
    QCollator collator { QLocale() };
    std::stable_sort(languages.begin(), languages.end(),
        [&collator](const CorvessaLanguage &a, const CorvessaLanguage &b) {
            const int order = collator.compare(a.name, b.name);
            return order != 0 ? order < 0 : a.key < b.key;
        });
    return languages;
}

/*!
 * \brief Switches to any language the host ships, with its locale.
 *
 * Calls QCorvessa::setCurrentLanguage(key). The default QLocale becomes the key's locale
 * (corvessaLocale()), unless the key's language and script are those of the user's system
 * locale: then the user's own locale stays, with its formats (en_AU for "en", de_AT for
 * "de-de"). For a key outside the five, which setCurrentLanguage() switches to without a
 * locale, the locale is set before the translators are installed, so that what re-translates
 * on QEvent::LanguageChange already sees it. For the five, setCurrentLanguage() sets the key's
 * own locale before it installs, and so a QEvent::LanguageChange handler sees that one; when
 * the user's own locale is to stay, it is set again right after, and the application object
 * gets a QEvent::LocaleChange, on which what shows numbers or dates reads QLocale() again. A
 * key the registry has no translators for is refused and changes nothing.
 *
 * Header-only, so it adds nothing to the library's exports.
 *
 * \param key a key of corvessaLanguageMenu(), in any letter case.
 * \return whether the current language now equals key, letter case ignored (true also when it
 *         already did).
 */
inline bool corvessaSetLanguage(const QString &key)
{
    QCorvessa *lan = QCorvessa::self();
    QLocale locale;
    const bool five = CorvessaDetail::fiveLocale(key, &locale);
    const QLocale before;
    const QLocale system = QLocale::system();
    const QLocale own = corvessaLocale(key);
    const bool usersOwn = own.language() != QLocale::C && own.language() == system.language()
        && own.script() == system.script();
    const QLocale target = usersOwn ? system : own;
    const bool setsLocale = !five && own.language() != QLocale::C;
    if (setsLocale)
        QLocale::setDefault(target);
    lan->setCurrentLanguage(key);
    const bool current = lan->getCurrentLanguage().compare(key, Qt::CaseInsensitive) == 0;
    if (setsLocale && !current)
        QLocale::setDefault(before);
    if (five && current && usersOwn && QLocale() != system) {
        QLocale::setDefault(system);
        if (QCoreApplication::instance()) {
            QEvent changed(QEvent::LocaleChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
        }
    }
    return current;
}

/*!
 * \brief Picks the start-up language among the keys a host ships.
 *
 * Goes through uiLanguages, the user's interface languages in order of preference (by default
 * QLocale::system().uiLanguages()), and for each one, before it moves to the next, takes:
 * the key written as that very tag ("sr-rs" for sr-RS); else a key of the same locale; else,
 * up the chain of the locale's parents as CLDR gives them (es-CL, es-419, es; pt-AO, pt-PT,
 * pt; en-AU, en-001, en; any other locale, its language in its script), at each parent a key
 * of that locale, else, at the language itself, a key of the language's default locale (fr:
 * fr-FR), else a key whose own chain passes through the parent ("es-ar" for es-CL, through
 * es-419, before "es-es"); else, last, any key of the language, one of the five first. So
 * pt-BR gives "pt", pt-PT "pt-pt" when shipped (else "pt"), de-AT "de-de", fr-CA "fr-fr"
 * before "fr-be", zh-HK "zh-hk" when shipped (else "tw"), and ja-JP followed by fr-CA gives a
 * French key when no Japanese is shipped. The key returned is written as in keys. Meant for
 * the start-up language of a host that has no saved choice; it never picks a pseudo-locale
 * ("qps-ploc", "qps-plocm"):
 *
 * @code
 * QString key = corvessaPreferredLanguage(corvessaLanguageMenu().values());
 * if (key.isEmpty())
 *     key = QStringLiteral("en");
 * corvessaSetLanguage(key); // the user's own locale stays where the language is the user's
 * @endcode
 *
 * Header-only, so it adds nothing to the library's exports.
 *
 * \param keys the language keys of the translations the host ships.
 * \param uiLanguages locale names in order of preference.
 * \return the first match, written as in keys, or an empty string.
 */
inline QString corvessaPreferredLanguage(
    const QList<QString> &keys, const QStringList &uiLanguages = QLocale::system().uiLanguages())
{
    using CorvessaDetail::Triple;
    QList<Triple> triples;
    QList<QList<Triple>> chains;
    QList<bool> five;
    for (const QString &key : keys) {
        QLocale locale;
        five.append(CorvessaDetail::fiveLocale(key, &locale));
        // A pseudo-locale is never the user's: it matches no language.
        triples.append(CorvessaDetail::pseudoName(key).isEmpty() ? CorvessaDetail::tripleOf(
                           corvessaLocale(key), five.last() || CorvessaDetail::namesTerritory(key))
                                                                 : CorvessaDetail::Triple());
        chains.append(CorvessaDetail::chainOf(triples.last()));
    }
    const int count = int(keys.size());
    for (const QString &name : uiLanguages) {
        const QLocale wanted(name);
        if (wanted.language() == QLocale::C)
            continue;
        const QString tag = name.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
        int found
            = CorvessaDetail::firstOf(count, [&](int i) { return keys.at(i).toLower() == tag; });
        const QList<Triple> chain = CorvessaDetail::chainOf(
            CorvessaDetail::tripleOf(wanted, CorvessaDetail::namesTerritory(name)));
        for (int step = 0; found < 0 && step < chain.size(); ++step) {
            const Triple &parent = chain.at(step);
            found = CorvessaDetail::firstOf(count, [&](int i) { return triples.at(i) == parent; });
            const Triple bare = CorvessaDetail::tripleOf(QLocale(parent.language), false);
            if (found < 0 && parent == bare) {
                const Triple language = CorvessaDetail::defaultOf(parent.language);
                found = CorvessaDetail::firstOf(
                    count, [&](int i) { return triples.at(i) == language; });
            }
            if (found < 0)
                found = CorvessaDetail::firstOf(
                    count, [&](int i) { return chains.at(i).contains(parent); });
        }
        for (int pass = 0; found < 0 && pass < 2; ++pass) {
            found = CorvessaDetail::firstOf(count, [&](int i) {
                return five.at(i) == (pass == 0) && triples.at(i).language == wanted.language();
            });
        }
        if (found >= 0)
            return keys.at(found);
    }
    return QStringLiteral("");
}

#endif // CORVESSALANGUAGES_H
