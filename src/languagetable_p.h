// SPDX-License-Identifier: BSD-3-Clause
// The library's knowledge of its five languages, in one place: the rows of the language table
// with what each language's files, display name and default locale are, the key that the empty
// key stands for, the registry key of a file name, and the key lookup. Private: not installed.
#ifndef CORVESSA_LANGUAGETABLE_P_H
#define CORVESSA_LANGUAGETABLE_P_H

#include <qcorvessa.h>

#include "textmatch_p.h"

#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <array>
#include <utility>

namespace corvessa {

struct LanguageRow
{
    LanguageType_E type;
    const char *shortForm; // as the table stores it; lower-cased, the language key
    const char *suffix; // the tail of the language's translation file names
    const char *displayNameSource; // translated once, in the context "QObject"
    const char *englishName;
    // The default locale a switch to the language sets: English is the United States',
    // Portuguese Brazil's.
    QLocale::Language language;
    QLocale::Country country;
};

// Indexed by LanguageType_E. Walks over the languages go in the order of the keys (cn, en, pt,
// ru, tw), the index's order, not in this one.
inline constexpr LanguageRow languageRows[] = {
    { LAN_CHINESE_SIMPLIFIED, "CN", "zh_CN", "STR_CHINESE_SIMPLIFIED", "Chinese", QLocale::Chinese,
        QLocale::China },
    { LAN_ENGLISH, "en", "en", "STR_ENGLISH", "English", QLocale::English, QLocale::UnitedStates },
    { LAN_CHINESE_TRADITIONAL, "TW", "zh_TW", "STR_CHINESE_TRADITIONAL", "Taiwanese",
        QLocale::Chinese, QLocale::Taiwan },
    { LAN_RUSSIAN, "ru", "ru", "STR_RUSSIAN", "Russian", QLocale::Russian,
        QLocale::RussianFederation },
    { LAN_PORTUGUESE, "pt", "pt", "STR_PORTUGUESE", "Portuguese", QLocale::Portuguese,
        QLocale::Brazil },
};
static_assert(sizeof languageRows / sizeof *languageRows == LAN_NONE, "one row per language");
static_assert(languageRows[LAN_CHINESE_SIMPLIFIED].type == LAN_CHINESE_SIMPLIFIED
        && languageRows[LAN_ENGLISH].type == LAN_ENGLISH
        && languageRows[LAN_CHINESE_TRADITIONAL].type == LAN_CHINESE_TRADITIONAL
        && languageRows[LAN_RUSSIAN].type == LAN_RUSSIAN
        && languageRows[LAN_PORTUGUESE].type == LAN_PORTUGUESE,
    "indexed by LanguageType_E");

constexpr int languageCount = int(sizeof languageRows / sizeof *languageRows);

// The public header's locales of the five keys, which hosts compile, are this table's.
constexpr bool sameLetters(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        if ((*a | 0x20) != (*b | 0x20))
            return false;
    }
    return *a == *b;
}
constexpr bool sameAsThePublicHeader()
{
    constexpr int count
        = int(sizeof CorvessaDetail::fiveLocales / sizeof *CorvessaDetail::fiveLocales);
    if (count != languageCount)
        return false;
    for (int i = 0; i < languageCount; ++i) {
        const CorvessaDetail::FiveLocale &theirs = CorvessaDetail::fiveLocales[i];
        if (!sameLetters(theirs.key, languageRows[i].shortForm)
            || theirs.language != languageRows[i].language
            || theirs.country != languageRows[i].country)
            return false;
    }
    return true;
}
static_assert(sameAsThePublicHeader(), "the public header's locales are the table's");

// The language key of a row: its short form, lower-cased.
inline QString keyOf(const LanguageRow &row)
{
    return QString::fromLatin1(row.shortForm).toLower();
}

// The row whose language key is key, or null.
inline const LanguageRow *rowOfKey(const QString &key)
{
    for (const LanguageRow &row : languageRows) {
        if (key == keyOf(row))
            return &row;
    }
    return nullptr;
}

namespace detail {
template <typename Make, std::size_t... Row> auto madeOfRows(Make make, std::index_sequence<Row...>)
{
    return std::array<decltype(make(languageRows[0])), sizeof...(Row)> { make(
        languageRows[Row])... };
}
} // namespace detail

// make(row) of each row, in the table's order: the records that are built of the table once.
template <typename Make> auto madeOfRows(Make make)
{
    return detail::madeOfRows(make, std::make_index_sequence<size_t(languageCount)>());
}

// An empty key stands for Simplified Chinese where a lookup has that default: a registry key of
// "" (a file app_.qm) shows under Simplified Chinese's display name in the language map.
inline constexpr const LanguageRow &emptyKeyLanguage = languageRows[LAN_CHINESE_SIMPLIFIED];

// The registry key loadAllLanguage() files a file under: the last '_'-separated part of its
// base name (up to the first dot), lower-cased. app_zh_CN.qm gives "cn", help_pt_BR.qm "br",
// app.qm "app", app_.qm the empty key. The public header holds the rule, since its language
// menu reads ":/qm" the same way.
inline QString registryKey(const QString &fileName)
{
    return CorvessaDetail::registryKey(fileName);
}

// The keys of the language table's index as plain characters beside their rows, rebuilt
// whenever the index is another map than last time (QMap::isSharedWith() tells in one
// comparison). Lookups run on the application's thread only. Kept because it pays: a key
// lookup takes a third of the time of toLower() and QMap::find, with no allocation (see "The
// fast paths the library keeps" in BENCHMARKS.md).
struct FlatKeyIndex
{
    static constexpr int maxKeys = 8;
    static constexpr int maxKeyLength = 4;
    struct Entry
    {
        quint64 key; // pack() of the key
        const tagLanTypeInfo *row;
    };

    // A text of at most four ASCII characters, lowered or with no capitals, as one number:
    // 15 bits a character and the length above them. 0 for any other text.
    static quint64 pack(const QChar *text, int size, bool lower)
    {
        if (size > maxKeyLength)
            return 0;
        quint64 packed = quint64(size + 1) << 60;
        for (int i = 0; i < size; ++i) {
            ushort c = text[i].unicode();
            if (asciiLower(c) != c)
                c = lower ? asciiLower(c) : ushort(0xFFFF);
            if (c >= 0x80)
                return 0;
            packed |= quint64(c) << (15 * i);
        }
        return packed;
    }

    QMap<QString, tagLanTypeInfo *> source; // shares the index's data while it is unchanged
    Entry entries[maxKeys];
    int count = 0;
    bool usable = false; // the keys are few, short and lower-case ASCII

    void refresh(const QMap<QString, tagLanTypeInfo *> &index)
    {
        source = index;
        count = 0;
        usable = index.size() <= maxKeys;
        for (auto it = index.constBegin(); usable && it != index.constEnd(); ++it) {
            Entry &entry = entries[count++];
            entry.key = pack(it.key().constData(), it.key().size(), false);
            entry.row = it.value();
            usable = entry.key != 0;
        }
    }
};

// The row of the language table whose key is lan in any letter case, or null: the row of
// lan.toLower(). An ASCII text lowers to ASCII of the same length, so it is lowered on the
// stack and compared with the keys in place, with no allocation. Any other text goes through
// toLower(), which Unicode may fold to ASCII (U+212A to 'k') or lengthen.
inline const tagLanTypeInfo *findByKey(
    const QMap<QString, tagLanTypeInfo *> &index, const QString &lan)
{
    static FlatKeyIndex flat;
    if (!flat.source.isSharedWith(index))
        flat.refresh(index);
    const int size = lan.size();
    const QChar *text = lan.constData();
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = text[i].unicode() < 0x80;
    if (!ascii || !flat.usable) {
        const auto it = index.constFind(lan.toLower());
        return it == index.constEnd() ? nullptr : it.value();
    }
    if (size > FlatKeyIndex::maxKeyLength)
        return nullptr;
    const quint64 key = FlatKeyIndex::pack(text, size, true);
    for (int e = 0; e < flat.count; ++e) {
        if (flat.entries[e].key == key)
            return flat.entries[e].row;
    }
    return nullptr;
}

// The record of a key as the language map shows it: the empty key stands for Simplified
// Chinese.
inline const tagLanTypeInfo *findShownByKey(
    const QMap<QString, tagLanTypeInfo *> &index, const QString &key)
{
    static const QString emptyKey = keyOf(emptyKeyLanguage);
    return findByKey(index, key.isEmpty() ? emptyKey : key);
}

} // namespace corvessa

#endif // CORVESSA_LANGUAGETABLE_P_H
