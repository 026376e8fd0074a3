// SPDX-License-Identifier: BSD-3-Clause
// The catalogues one load meets, each distinct file once: the reader adds them, the check
// writes its verdicts into them, the plan names them and the translators are made of them.
// Private: not installed.
#ifndef CORVESSA_CATALOGUEGRAPH_P_H
#define CORVESSA_CATALOGUEGRAPH_P_H

#include "refusal_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QResource>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <vector>

namespace corvessa {

// A read-only mapping of a file, which lives as long as a translator reads it.
struct FileMapping;

// A file's identity, the same for every name that leads to it: its device and inode. Files
// that have none take numbers of their own on devices no file system uses: the resources where
// their data lies, and files on systems without inodes a number for their name.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileId &a, const FileId &b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
};

inline auto qHash(const FileId &id, decltype(QT_PREPEND_NAMESPACE(qHash)(0)) seed = 0)
{
    return QT_PREPEND_NAMESPACE(qHash)(qMakePair(id.device, id.inode), seed);
}

// What Qt's asking one catalogue with hash entries costs a lookup, in hash entries walked. Qt
// hashes the text again for each such translator, so what that costs grows with the text's
// length, which is the host's, known only at lookup time: about 0.4 µs for a short text, and
// 1.5 µs for one of 1,000 characters, against about 13 ns an entry. At 96, the process's bound
// lets at most 512 catalogues hash each lookup's text, so that a lookup of a text of 1,000
// characters takes under 1 ms (lookup.longTextAtTheBound in BENCHMARKS.md), and Qt's whole
// translations directory still fits. A catalogue without them (a catalogue of dependencies
// alone) costs 1.
constexpr qint64 catalogueLookupWork = 96;

// One distinct file of a load: what the reader (CatalogueReader) writes once, as it reads the
// file, and what the check (TreeChecker) writes, each part by its one writer.
struct CatalogueFile
{
    // The reader's.
    FileId id;
    QByteArray bytes; // as read, and then checked
    QSharedPointer<const FileMapping> mapping; // set when bytes lie in a mapping of the file
    // Set when bytes lie in the resources' own data: it keeps their registration, which a host
    // may undo while a translator reads them, as Qt's own translators keep it.
    QSharedPointer<const QResource> resource;
    Refusal unreadable; // why it could not be read: it is refused wherever it is met
    // A catalogue of the resources: part of the host's binary, never replaced while the process
    // runs. Its bytes lie in the binary itself (resource is set) unless it is stored compressed.
    bool inResources = false;

    // The check's.
    struct Check
    {
        enum State {
            Unchecked,
            Checking, // its dependencies are being checked
            Sound,
            Refused, // for reasons of its own, wherever it is met
        };
        State state = Unchecked;
        Refusal problem; // why it is refused
        // Of a sound file: the files it depends on, in the order Qt asks them, repeats kept.
        QList<int> dependencies;
        int translators = 1; // what Qt makes for it and everything below, each time it is named
        qint64 lookupWork = 0; // what a lookup may ask of it and everything below
        // Of a catalogue of the resources: the dependencies it loads without, left to be read
        // when it is first installed, each with its place among dependencies.
        QList<QPair<int, QString>> deferred;
    } check;
};

class CatalogueGraph
{
public:
    int size() const { return int(m_files.size()); }
    void clear() { *this = CatalogueGraph(); }
    // Room for files, so that adding them moves none.
    void reserve(int files) { m_files.reserve(size_t(files)); }
    CatalogueFile &operator[](int file) { return m_files[size_t(file)]; }
    const CatalogueFile &operator[](int file) const { return m_files[size_t(file)]; }

    // The file known by id, or -1.
    int find(const FileId &id) const { return m_index.value(id, -1); }
    // Adds a file not known yet; returns its number.
    int add(CatalogueFile file)
    {
        m_index.reserve(m_index.size() + 1);
        m_files.push_back(std::move(file));
        m_index.insert(m_files.back().id, size() - 1);
        return size() - 1;
    }
    // The identity of a file without an inode, known by its name.
    FileId idOfName(const QString &name)
    {
        const quint64 next = quint64(m_names.size());
        return { ~quint64(0), m_names.insert(name, m_names.value(name, next)).value() };
    }

private:
    std::vector<CatalogueFile> m_files;
    QHash<FileId, int> m_index;
    QHash<QString, quint64> m_names;
};

} // namespace corvessa

#endif // CORVESSA_CATALOGUEGRAPH_P_H
