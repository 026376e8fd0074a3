// SPDX-License-Identifier: BSD-3-Clause
// The structure check of Qt translation files (.qm). Private: not installed.
//
// QTranslator trusts almost everything inside a .qm file: a damaged file loads and then makes
// a later QCoreApplication::translate() read out of bounds, loop or divide by zero, a file
// that depends on itself makes load() recurse until the stack overflows, and a few small files
// that name each other many times make it create translators until memory runs out. The check
// refuses exactly what can make Qt read outside the file, loop, recurse or exhaust memory, and
// accepts everything else Qt reads safely, which includes everything lrelease writes without
// -compress. It reads bytes only: where a file's dependencies are found is the caller's.
#ifndef CORVESSA_QMCHECK_P_H
#define CORVESSA_QMCHECK_P_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa {

// At most this many translators for one file, the file itself and every dependency counted
// each time it is named. Real meta catalogues name a handful.
constexpr int maxCatalogues = 64;

// At most this many bytes of language tag. Qt copies the tag into every translator of the
// tree; real tags ("pt_BR", "zh_Hant_TW") are a few bytes.
constexpr int maxLanguageLength = 64;

// Checks the bytes of one .qm file on their own. Returns an empty string when they are sound,
// otherwise why not. The names of the catalogues it depends on are appended to dependencies.
QString checkTranslationData(const uchar *data, qint64 size, QStringList *dependencies);

// Where the check of a tree gets the catalogues that a file names as its dependencies.
class CatalogueSource
{
public:
    struct Catalogue
    {
        QByteArray bytes;
        QString identity; // the same for every name that leads to one file
    };
    // Finds the catalogue a dependency name stands for and reads it; returns why not, or an
    // empty string.
    virtual QString fetch(const QString &name, Catalogue *catalogue) = 0;

protected:
    ~CatalogueSource() = default;
};

// Checks the bytes of the catalogue known as identity and every catalogue below it, from
// source. Each distinct file is checked once however often it is named; the tree, counted
// the way Qt creates translators (one each time a file is named), is bounded. Returns why the
// tree is refused, or an empty string.
QString checkTree(const QByteArray &bytes, const QString &identity, CatalogueSource &source);

} // namespace corvessa

#endif // CORVESSA_QMCHECK_P_H
