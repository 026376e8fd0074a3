// SPDX-License-Identifier: BSD-3-Clause
// Matching with letter case ignored, internal to the library and its tools: the key lookup of
// the language table, which the lookups and the language map share, the substring test of the
// catalogue, the loading and the map filter, and the rules that name keys.
#ifndef CORVESSA_TEXTMATCH_H
#define CORVESSA_TEXTMATCH_H

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

struct tagLanTypeInfo;

namespace corvessa {

// Whether toLower() would leave text as it is, decided without making the copy it returns.
inline bool isPlainLowerCase(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80 || (c.unicode() >= 'A' && c.unicode() <= 'Z'))
            return false;
    }
    return true;
}

// The row of the language table whose key is lan in any letter case, or null.
inline const tagLanTypeInfo *findByKey(
    const QMap<QString, tagLanTypeInfo *> &index, const QString &lan)
{
    const auto it = index.constFind(isPlainLowerCase(lan) ? lan : lan.toLower());
    return it == index.constEnd() ? nullptr : it.value();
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
