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

#include "cataloguegraph_p.h"
#include "refusal_p.h"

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

// At most this many hash entries sharing one hash. A lookup walks each entry of its text's
// hash in turn; real catalogues share a hash among at most 12 (qtbase_ar.qm, of the 613
// catalogues Debian's Qt 5 and Qt 6 install), so this is more than ten times that.
constexpr int maxHashRun = 128;

// At most this many characters in the name of a dependency. Real names ("qtbase_ru") are short;
// resolving a name costs time that grows with its square.
constexpr int maxDependencyNameLength = 1024;

// The most records one message may hold, its End included, that a lookup walks through: a
// translation for each plural form, its source, context and comment, and obsolete ones.
// lrelease writes at most a dozen; 3 million records in one message make every lookup of its
// hash take a tenth of a second.
constexpr int maxMessageRecords = 256;

// Where a sound file keeps what QTranslator's lookups depend on: the last block of each kind.
struct Layout
{
    const uchar *contexts = nullptr; // the context table of lrelease -compress
    bool hashes = false;
};

// Checks the bytes of one .qm file on their own. Returns no refusal when they are sound,
// otherwise why not. The names of the catalogues it depends on are appended to dependencies.
// With longestHashRun, the most hash entries that share one hash (what a lookup may walk in
// the file) is written there.
Refusal checkTranslationData(
    const uchar *data, qint64 size, QStringList *dependencies, quint32 *longestHashRun = nullptr);

// The part of the check that a catalogue of the host's binary gets where Qt alone reads its
// messages: the blocks, their language tags, dependency names and plural rules, which Qt
// decodes at load and the library reads to make the tree, and not the messages, which Qt
// alone looks up. ownMessages tells whether it has a hash table of its own.
Refusal checkBlocksOnly(
    const uchar *data, qint64 size, QStringList *dependencies, bool *ownMessages);

// Where the check of a tree gets the catalogues that a file names as its dependencies.
class CatalogueSource
{
public:
    // Finds the catalogue a dependency name stands for and reads it into the graph, as file;
    // returns why not, or no refusal.
    virtual Refusal fetch(const QString &name, int *file) = 0;
    // Whether a catalogue loads without the dependency name when that cannot be read or is
    // refused: it is then left out of the tree, where Qt would fail the whole catalogue.
    virtual bool optional(const QString &name) const
    {
        Q_UNUSED(name);
        return false;
    }

protected:
    ~CatalogueSource() = default;
};

// Checks catalogues of a graph with every catalogue below them, which come from source, and
// writes the verdicts into the graph: each distinct file is checked once for all the trees of
// one load, however often it is named, and each tree, counted the way Qt creates translators
// (one each time a file is named), is bounded.
class TreeChecker
{
public:
    // With builtInUnchecked, the catalogues of the resources that Qt alone reads (those whose
    // messages the library never looks at, see checkBlocksOnly()) are not walked message by
    // message: they are part of the host's binary, which Qt reads in place unchecked.
    TreeChecker(CatalogueSource &source, CatalogueGraph &graph, bool builtInUnchecked = false);
    // Checks file and every catalogue below it. Returns why the tree is refused, or no
    // refusal.
    Refusal check(int file);

private:
    Refusal visit(int file);
    Refusal visitDependencies(int file, const QStringList &names);

    CatalogueSource &m_source;
    CatalogueGraph &m_graph;
    int m_open = 0; // the files whose dependencies are being checked
    bool m_builtInUnchecked = false;
    bool m_depthLimited = false;
};

// The bytes for QTranslator of a sound file that has dependencies: the magic number and the last
// block of each kind that Qt keeps, without the Dependencies, whose catalogues the library
// hands Qt itself. Where the copy keeps what lookups read is written to layout.
QByteArray withoutDependencies(const uchar *data, qint64 size, Layout *layout);

// Whether QTranslator finds context in the context table of a file with this layout; a file
// with a context table and a hash table that does not list the context asks none of its
// dependencies.
bool listsContext(const Layout &layout, const char *context);

} // namespace corvessa

#endif // CORVESSA_QMCHECK_P_H
