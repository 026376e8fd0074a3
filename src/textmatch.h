// SPDX-License-Identifier: BSD-3-Clause
// Matching with letter case ignored, internal to the library and its tools: the key lookup of
// the language table, which the lookups and the language map share, the substring test of the
// catalogue, the loading and the map filter, and the rules that name keys.
#ifndef CORVESSA_TEXTMATCH_H
#define CORVESSA_TEXTMATCH_H

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <algorithm>

struct tagLanTypeInfo;

namespace corvessa {

// The keys of the language table's index as plain characters beside their rows, rebuilt
// whenever the index is another map than last time (QMap::isSharedWith() tells in one
// comparison). Lookups run on the application's thread only.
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
            if (c >= 'A' && c <= 'Z')
                c = lower ? ushort(c + ('a' - 'A')) : ushort(0xFFFF);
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

/*
 * Whether text contains part, letter case ignored: exactly
 * text.indexOf(part, 0, Qt::CaseInsensitive) != -1, so an empty part is in every text.
 *
 * QString folds the case of every character it compares, which makes the test slow for the
 * short ASCII parts it is used with (file suffixes and language keys). For an ASCII part the
 * folding reduces to ASCII lower case, since the only non-ASCII characters that fold to ASCII
 * are U+017F (long s, to 's') and U+212A (Kelvin sign, to 'k'); other parts go to QString.
 */
inline bool containsIgnoringCase(const QString &text, const QString &part)
{
    const int partSize = part.size();
    if (partSize == 0)
        return true;
    const auto fold = [](ushort u) -> ushort {
        if (u < 0x80)
            return (u >= 'A' && u <= 'Z') ? ushort(u + ('a' - 'A')) : u;
        if (u == 0x017F)
            return 's';
        if (u == 0x212A)
            return 'k';
        return 0xFFFF; // folds to no ASCII character
    };
    ushort folded[16];
    if (partSize > 16)
        return text.indexOf(part, 0, Qt::CaseInsensitive) != -1;
    const QChar *p = part.constData();
    for (int i = 0; i < partSize; ++i) {
        if (p[i].unicode() >= 0x80)
            return text.indexOf(part, 0, Qt::CaseInsensitive) != -1;
        folded[i] = fold(p[i].unicode());
    }
    const QChar *t = text.constData();
    for (int start = 0, last = text.size() - partSize; start <= last; ++start) {
        int i = 0;
        while (i < partSize && fold(t[start + i].unicode()) == folded[i])
            ++i;
        if (i == partSize)
            return true;
    }
    return false;
}

// The language keys, in the order of the language table.
inline const QList<QString> &languageKeys()
{
    static const QList<QString> keys { QStringLiteral("cn"), QStringLiteral("en"),
        QStringLiteral("tw"), QStringLiteral("ru"), QStringLiteral("pt") };
    return keys;
}

// The registry key loadAllLanguage() files a file under: the last '_'-separated part of its
// base name (up to the first dot), lower-cased. app_zh_CN.qm gives "cn", help_pt_BR.qm "br",
// app.qm "app", app_.qm the empty key.
inline QString registryKey(const QString &fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return base.mid(base.lastIndexOf(QLatin1Char('_')) + 1).toLower();
}

} // namespace corvessa

#endif // CORVESSA_TEXTMATCH_H
