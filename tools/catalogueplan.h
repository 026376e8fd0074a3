// SPDX-License-Identifier: BSD-3-Clause
// Which key each translation source of a host gets, and under which resource name it is
// compiled into ":/qm": the naming rule of the translations helper, in one place for every
// build system that compiles a host's catalogues (the CMake helper and the qmake feature run
// corvessa-tscomplete, which plans with this). No I/O: names in, plan out.
#ifndef CORVESSA_CATALOGUEPLAN_H
#define CORVESSA_CATALOGUEPLAN_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa::plan {

// A locale as a file name writes it: language[_Script][_TERRITORY][@modifier]. A modifier that
// names a script (@latin, @Latn, @cyrillic) is taken as the script.
struct LocaleName
{
    QString language; // lower case, 2 or 3 letters; empty when the name ends in no locale
    QString script; // title case, 4 letters, or empty
    QString territory; // 2 capitals or 3 digits, or empty
    QString modifier; // a modifier that names no script, as written (valencia), or empty
    QString written; // the locale as the file name writes it (pt_BR, sr@latin)

    bool isEmpty() const { return language.isEmpty(); }
    // The lower-case BCP 47 tag: language, script, territory, other modifier, joined by '-'.
    QString tag() const;
    // The name QLocale parses: language_Script_TERRITORY, the modifier left out.
    QString localeName() const;
};

LocaleName parseLocale(const QString &text);

// One translation source: app_pt_BR.ts is base "app" and locale pt_BR. A name that ends in no
// locale (app.ts) has the whole name as base and an empty locale.
struct SourceFile
{
    QString path; // as given
    QString fileName; // without directory
    QString base;
    LocaleName locale;
};

SourceFile splitSourceName(const QString &path);

// One catalogue the host gets: a source file, or a stand-in of a set's source texts.
struct PlannedCatalogue
{
    int source = -1; // index into Set::files, or -1 for a stand-in of the source texts
    QString key; // the registry key loadAllLanguage() files it under
    QString resource; // the resource name without ".qm"
    LocaleName locale; // the locale of its texts
};

// The sources of one base name, completed together.
struct Set
{
    QString base;
    QList<SourceFile> files; // in name order
    QList<PlannedCatalogue> catalogues; // in name order of their files, stand-ins last
};

struct Plan
{
    QList<Set> sets;
    QString error; // two files on one resource name, named both; empty when the plan holds
};

// Plans the sources of one target. sourceLanguage gives, for a set's base, the language its
// source texts are written in (the .ts files' sourcelanguage, en when they give none); a set
// with locale-named files that has no catalogue of that language gets a stand-in of its source
// texts under that language's key, so that the language can be chosen.
Plan planSources(const QStringList &paths, const QList<QPair<QString, QString>> &sourceLanguages);

// The resource name a base compiles to: every dot written '-', since the registry key comes
// from the part of a name before its first dot.
QString resourceBase(const QString &base);

// The file suffix and key of one of the library's five languages for a locale, or empty.
QString fiveKeyOf(const LocaleName &locale);
QString suffixOfKey(const QString &key);

// Of Qt's catalogue files (qtbase_de.qm, qtbase_pt_BR.qm ...: the locale part of each name),
// the one whose texts a catalogue of <locale> takes: the same locale, else the closest one of
// the same language and script (de_DE takes de, pt_PT pt_BR, zh_HK zh_TW); an empty string
// when Qt has none of that language and script.
QString closestLocale(const LocaleName &locale, const QStringList &available);

// Whether texts of this locale are English, for which Qt has no catalogue of its own texts.
bool isEnglish(const LocaleName &locale);

} // namespace corvessa::plan

#endif // CORVESSA_CATALOGUEPLAN_H
