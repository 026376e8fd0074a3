// SPDX-License-Identifier: BSD-3-Clause
// The names of what the translations tool puts beside ":/qm" for each set, one call's files:
// the tool writes them, and the library's translators read from the names a catalogue of a
// language depends on what it answers. Private: not installed.
#ifndef CORVESSA_SETPARTS_P_H
#define CORVESSA_SETPARTS_P_H

#include <QtCore/QString>

namespace corvessa {
namespace parts {

// The folder of the sets, below the resources' root: ":/corvessa/<set>/".
inline QString folder()
{
    return QStringLiteral("corvessa/");
}
// Within a set: the catalogue of its source texts, which answers every text of its files.
inline QString sourceTexts()
{
    return QStringLiteral("source/texts");
}
// Qt's catalogues the set embeds, and the catalogue of their source texts among them.
inline QString qt()
{
    return QStringLiteral("qt/");
}
inline QString qtSourceTexts()
{
    return QStringLiteral("qt/qt-source");
}
// Qt's catalogues of a language that the system holds, read at run time from Qt's translations
// directory: a catalogue of the set that depends on them, by their absolute paths. A catalogue
// of a language reads it when it is first installed, and goes without it when they cannot be
// read, Qt's texts then reading as their source texts.
inline QString system()
{
    return QStringLiteral("system/");
}
// The pseudo-locales, each made from every source text of the set.
inline QString pseudo()
{
    return QStringLiteral("pseudo/");
}

} // namespace parts
} // namespace corvessa

#endif // CORVESSA_SETPARTS_P_H
