// SPDX-License-Identifier: BSD-3-Clause
// Which key each translation source of a host gets, and under which resource name it is
// compiled into ":/qm": the naming rule of the translations helper, in one place for every
// build system that compiles a host's catalogues (the CMake helper and the qmake feature run
// corvessa-tscomplete, which plans with this). No I/O: names and attributes in, plan out.
#ifndef CORVESSA_CATALOGUEPLAN_H
#define CORVESSA_CATALOGUEPLAN_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa::plan {

// A locale as a file name or a language attribute writes it:
// language[_Script][_TERRITORY][@modifier], parts joined by '_' or '-'. Script and territory
// are read in any case (pt_br is pt_BR). A modifier that names a script (@latin, @Latn,
// @cyrillic) is taken as the script.
struct LocaleName
{
    QString language; // lower case, 2 or 3 letters; empty when the text is no locale
    QString script; // title case, 4 letters, or empty
    QString territory; // 2 capitals or 3 digits, or empty
    QString modifier; // a modifier that names no script, as written (valencia), or empty
    QString written; // the locale as it was written (pt_BR, sr@latin)

    bool isEmpty() const { return language.isEmpty(); }
    // The lower-case BCP 47 tag: language, script, territory, other modifier, joined by '-'.
    QString tag() const;
    // The name QLocale parses: language_Script_TERRITORY, the modifier left out.
    QString localeName() const;
};

LocaleName parseLocale(const QString &text);

// Whether code is a language code: one of ISO 639-1's two-letter codes, or a code QLocale
// knows.
bool isLanguageCode(const QString &code);

// One translation source as the tool reads it: its path and the attributes of its TS element.
struct SourceInput
{
    QString path;
    QString language; // the language attribute, as written, or empty
    QString sourceLanguage; // the sourcelanguage attribute, as written, or empty
};

// One translation source as planned. Its name is read against the other names of the call:
// app_es_ar.ts beside app_ar.ts is base "app" and locale es_AR, nl_BE.ts has no base at all.
struct SourceFile
{
    QString path; // as given
    QString fileName; // without directory
    QString base; // the name before the locale (app of app_de.ts, app.de.ts), or empty
    LocaleName locale; // the language of its texts: as its name says, else as it declares
    LocaleName declared; // its language attribute
    bool qtCopy = false; // the host's own copy of one of Qt's catalogues (qt_de.ts, qtbase_de.ts)
};

// One catalogue the host gets: one language's files, or a stand-in of the source texts.
struct PlannedCatalogue
{
    QString key; // the registry key loadAllLanguage() files it under
    QString resource; // the resource name without ".qm"
    LocaleName locale; // the locale of its texts
    // Indexes into Plan::files, in the order they answer: the host's own files, then its copies
    // of Qt's catalogues. Empty for a stand-in of the source texts, and for a pseudo-locale.
    QList<int> sources;
    bool pseudo = false; // a pseudo-locale of the source texts (qps-ploc, qps-plocm)
};

// Every file of one call is one application's set: each language answers every message of the
// set, whatever the bases of its files.
struct Plan
{
    QList<SourceFile> files; // in name order
    QString base; // the base the resource names start with (the most common), or empty
    QList<PlannedCatalogue> catalogues; // in name order of their first file, stand-in last
    LocaleName sourceLanguage; // that of most files; English when none says, and on a tie
    QStringList templates; // the files that name no language and declare none: left out
    QStringList notes; // files whose name and language attribute disagree (the name wins)
    QString error; // two languages under one key, or one locale twice in a base; names both
};

// Plans the sources of one call. qtNames are the names of Qt's catalogues the call brings
// (qtbase, ...): a host file of such a base, or of the base qt, is the host's own copy of Qt's.
Plan planSources(const QList<SourceInput> &inputs, const QStringList &qtNames = {});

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
