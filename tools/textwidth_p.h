// SPDX-License-Identifier: BSD-3-Clause
// Columns of text that line up in a terminal, for the tools that print tables: East Asian wide
// characters take two cells. Private: not installed.
#ifndef CORVESSA_TEXTWIDTH_P_H
#define CORVESSA_TEXTWIDTH_P_H

#include <QtCore/QString>

namespace corvessa {

// The cells a terminal gives text: two for each wide or fullwidth character (CJK ideographs,
// kana, hangul, fullwidth forms), none for a combining mark, one for the rest.
inline int displayWidth(const QString &text)
{
    int width = 0;
    for (int i = 0; i < text.size(); ++i) {
        uint c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
            continue;
        const bool wide = (c >= 0x1100 && c <= 0x115F)
            || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3)
            || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
            || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6)
            || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

// text followed by blanks up to width cells, and one blank at least.
inline QString padded(const QString &text, int width)
{
    return text + QString(qMax(1, width - displayWidth(text)), QLatin1Char(' '));
}

} // namespace corvessa

#endif // CORVESSA_TEXTWIDTH_P_H
