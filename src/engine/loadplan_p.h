// SPDX-License-Identifier: BSD-3-Clause
// The plan of a load: for a directory and a language's file suffix, which translation files
// the library installs, which it skips and which it refuses, and why. loadLanguage() and
// loadAllLanguage() carry a plan out; corvessa-demo and corvessa-check print one. Private:
// not installed.
#ifndef CORVESSA_LOADPLAN_P_H
#define CORVESSA_LOADPLAN_P_H

#include "cataloguegraph_p.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace corvessa {

// The most translators one loadLanguage() call makes: one for each file it installs and one
// for each distinct file those depend on. Qt's own translations directory, the largest real
// one, makes 345.
constexpr int maxLoadTranslators = 1024;

// The most catalogues of one language a directory may list for one call; one that lists more
// is refused whole. Qt's own translations directory lists 345 files in all; a host's a few
// dozen.
constexpr int maxListedCatalogues = 65536;

// What the translators of the library's loads hold and cost in a process, while they live: they
// stay installed until it ends (loadLanguage()), so both grow over calls, and a load that would
// pass a bound is refused, with the reason, while the host goes on.
//   heldBytes: the bytes of the checked copies and mappings they keep. A real host keeps a
//     few megabytes.
//   lookupWork: what each lookup costs, since Qt asks every installed translator: each
//     catalogue Qt asks counts catalogueLookupWork (1 without a hash table), and 1 more for
//     each hash entry a lookup may walk in it. At the bound a lookup takes under 1 ms however the
//     work is made up (the lookup.guiAttack and lookup.atTheBound rows of BENCHMARKS.md); Qt's
//     whole translations directory costs about 39,800 (Qt 5) and 28,400 (Qt 6).
struct ProcessLedger
{
    qint64 heldBytes = 0;
    qint64 lookupWork = 0;
};
constexpr qint64 maxHeldBytes = qint64(1) << 30;
constexpr qint64 maxLookupWork = 49152;

// The ledger of the library's own translators: each adds its file's charge when it is made and
// takes it back when it goes (LedgerCharge). Used on the thread that owns the application
// object.
ProcessLedger &processLedger();

// A translator's part of processLedger(): added when the translator is made, given back when
// it goes, side by side here.
class LedgerCharge
{
public:
    LedgerCharge() = default;
    ~LedgerCharge();
    Q_DISABLE_COPY(LedgerCharge)

    void add(const ProcessLedger &amount);

private:
    ProcessLedger m_amount;
};

struct PlannedFile
{
    enum Verdict {
        Install, // loads: from the checked bytes, or in place from the resources
        Skip, // the name does not contain the suffix
        Refuse, // not a sound translation file, or one whose dependencies are not
    };
    QString fileName; // as listed, without the directory
    Verdict verdict = Install;
    Refusal refusal; // why it is skipped or refused
    int catalogue = -1; // of a file installed from disk: its file in LoadPlan::catalogues
    ProcessLedger charge; // what its translator adds to the process's ledger
};

struct LoadPlan
{
    QString directory; // absolute
    // Of the resources: each file listed loads from its resource data, and a catalogue Qt alone
    // reads (one without dependencies) is not checked message by message, being part of the
    // host's binary; a file on disk below one is checked as every file on disk is.
    bool inResources = false;
    QVector<PlannedFile> files; // in the order of the scan
    CatalogueGraph catalogues; // each distinct file the plan read, once, with its verdict
};

// Plans the load of the .qm files of the directory at absolutePath whose name contains suffix,
// letter case ignored (every file, for the empty suffix), in the order of the scan: newest
// first, names in order among equal times. A file on disk is found, read once and checked with
// every catalogue it depends on; a file in the resources is part of the host's binary. With
// everyFile the files whose name does not contain suffix are listed too, as skipped, in scan
// order; otherwise they are not looked at.
// A file of the resources is loaded as it is listed, from its resource data, and so is every
// catalogue of the resources it depends on, found as Qt finds it; one it depends on from disk
// is read and checked as any file on disk.
// With ledger (the process's, for loadLanguage()), a file that would pass its bounds, with the
// files planned before it, is refused; without one, the plan is judged as the first load of a
// process.
LoadPlan planLoad(const QString &absolutePath, const QString &suffix, bool everyFile = false,
    const ProcessLedger *ledger = nullptr);

// The names a catalogue of the resources at path depends on, in order; none for a path that
// is no sound catalogue.
QStringList resourceDependencies(const QString &path);

} // namespace corvessa

#endif // CORVESSA_LOADPLAN_P_H
