// SPDX-License-Identifier: BSD-3-Clause
// Matching text with letter case ignored, as the suffix test of loading, the enabled-list filter
// of the language map and the English-name lookup do. Private: not installed.
#ifndef CORVESSA_TEXTMATCH_P_H
#define CORVESSA_TEXTMATCH_P_H

#include <QtCore/QString>

namespace corvessa {

// c with 'A' to 'Z' lowered, every other code as it is.
template <typename Char> constexpr Char asciiLower(Char c)
{
    return c >= 'A' && c <= 'Z' ? Char(c + ('a' - 'A')) : c;
}

/*
 * Whether text contains part, letter case ignored: exactly
 * text.indexOf(part, 0, Qt::CaseInsensitive) != -1, so an empty part is in every text.
 *
 * QString folds the case of every character it compares, which makes the test slow for the
 * short ASCII parts it is used with (file suffixes and language keys): a third of the time,
 * measured in BENCHMARKS.md ("The fast paths the library keeps"). For an ASCII part the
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
            return asciiLower(u);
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

} // namespace corvessa

#endif // CORVESSA_TEXTMATCH_P_H
