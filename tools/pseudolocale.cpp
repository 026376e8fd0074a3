// SPDX-License-Identifier: BSD-3-Clause
#include "pseudolocale.h"

#include <cmath>

namespace corvessa::pseudo {

namespace {

// A look-alike of each Latin letter, a to z and A to Z.
const char16_t lower[] = u"áƀçđêƒĝĥîĵķļɱñôƥʠŕšţûṽŵẋýž";
const char16_t upper[] = u"ÅƁÇĐÊƑĜĤÎĴĶĻṀÑŎƤǪŔŠŢÛṼŴẊÝŽ";

// Words that make a text longer, plainly padding.
const char *const padding[] = { "one", "two", "three", "four", "five", "six", "seven", "eight",
    "nine", "ten", "eleven", "twelve" };

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// The length of what a program relies on at text[i], to be kept as it is, or 0: a placeholder
// (%1 to %99, %L1, %n, %Ln, %%), a tag (<b>, </a>, <br/>), an entity (&amp;, &#39;), a doubled
// '&'.
int keptAt(const QString &text, int i)
{
    const int size = int(text.size());
    const QChar c = text.at(i);
    const auto at = [&](int j) { return j < size ? text.at(j) : QChar(); };
    if (c == QLatin1Char('%')) {
        int j = i + 1;
        if (at(j) == QLatin1Char('%'))
            return 2;
        if (at(j) == QLatin1Char('L'))
            ++j;
        if (at(j) == QLatin1Char('n'))
            return j + 1 - i;
        const int digits = at(j).isDigit() ? (at(j + 1).isDigit() ? 2 : 1) : 0;
        return digits ? j + digits - i : 0;
    }
    if (c == QLatin1Char('<') && (isAsciiLetter(at(i + 1)) || at(i + 1) == QLatin1Char('/'))) {
        const int end = int(text.indexOf(QLatin1Char('>'), i));
        return end > i ? end + 1 - i : 0;
    }
    if (c == QLatin1Char('&')) {
        if (at(i + 1) == QLatin1Char('&'))
            return 2;
        int j = i + 1;
        if (at(j) == QLatin1Char('#')) {
            ++j;
            if (at(j) == QLatin1Char('x'))
                ++j;
        }
        const int start = j;
        while (j < size && at(j).isLetterOrNumber() && at(j).unicode() < 0x80)
            ++j;
        return j > start && at(j) == QLatin1Char(';') ? j + 1 - i : 0;
    }
    return 0;
}

// Splits text into the spaces before it, its core and the spaces after it.
void split(const QString &text, QString *lead, QString *core, QString *trail)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    *lead = text.left(begin);
    *core = text.mid(begin, end - begin);
    *trail = text.mid(end);
}

} // namespace

QString accented(const QString &text)
{
    QString lead, core, trail;
    split(text, &lead, &core, &trail);
    if (core.isEmpty())
        return text;
    QString out;
    for (int i = 0; i < core.size();) {
        if (const int kept = keptAt(core, i)) {
            out += core.mid(i, kept);
            i += kept;
            continue;
        }
        const QChar c = core.at(i++);
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z')
            out += QChar(ushort(lower[u - 'a']));
        else if (u >= 'A' && u <= 'Z')
            out += QChar(ushort(upper[u - 'A']));
        else
            out += c; // a mnemonic's '&' stays before its letter, which is accented
    }
    // About 40 % longer, as translations run, in words that are plainly padding.
    const int wanted = int(std::ceil(core.size() * 0.4));
    QString added;
    for (int w = 0; added.size() < wanted; w = (w + 1) % int(std::size(padding)))
        added += QLatin1Char(' ') + QLatin1String(padding[w]);
    return lead + QLatin1Char('[') + out + added + QLatin1Char(']') + trail;
}

QString mirrored(const QString &text)
{
    QString lead, core, trail;
    split(text, &lead, &core, &trail);
    if (core.isEmpty())
        return text;
    return lead + QChar(0x202E) + core + QChar(0x202C) + trail;
}

} // namespace corvessa::pseudo
