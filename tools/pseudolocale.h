// SPDX-License-Identifier: BSD-3-Clause
// The texts of the two pseudo-locales the translations helper can add to a set: an accented,
// longer English that shows every text marked for translation (and so every one that is not)
// and every label too short for a longer language, and a right-to-left one that mirrors the
// layout. What a program relies on stays as it is, in order: placeholders (%1 to %99, %L1, %n,
// %%), mnemonics (kept on a letter), HTML tags and entities, line breaks, and the spaces around
// a text.
#ifndef CORVESSA_PSEUDOLOCALE_H
#define CORVESSA_PSEUDOLOCALE_H

#include <QtCore/QString>

namespace corvessa::pseudo {

// The keys, as the tags Windows gives its pseudo-locales: none holds a suffix of the five.
inline constexpr char accentedKey[] = "qps-ploc";
inline constexpr char mirroredKey[] = "qps-plocm";

// Each Latin letter an accented look-alike, the text about 1.4 times as long and bracketed:
// "Open" is "[Ŏƥêñ one]".
QString accented(const QString &text);

// The text inside a right-to-left override (U+202E ... U+202C), so that Latin text reads
// mirrored.
QString mirrored(const QString &text);

} // namespace corvessa::pseudo

#endif // CORVESSA_PSEUDOLOCALE_H
