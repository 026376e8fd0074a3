// SPDX-License-Identifier: BSD-3-Clause
// Builds binary resource collections in memory, in the layout rcc --format-version 1 writes
// without compression: files carry no time stamps, so a listing of them comes in name order.
// A file given a time makes the collection one of format 2, which stores every node's.
// QResource::registerResource(const uchar *) takes the bytes in place; keep them alive while
// they are registered.
#ifndef CORVESSA_RCCBYTES_H
#define CORVESSA_RCCBYTES_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace rccbytes {

// The hash the resource tree orders and finds its children by.
inline quint32 nameHash(const QString &name)
{
    quint32 h = 0;
    for (QChar c : name) {
        h = (h << 4) + c.unicode();
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

class Collection
{
public:
    // Adds a file at a '/'-separated path below the root, making the directories on the way.
    // A later file of the same path replaces the earlier one.
    void addFile(const QString &path, const QByteArray &contents, qint64 modifiedMsecs = -1)
    {
        if (modifiedMsecs >= 0)
            m_timed = true;
        Node *node = &m_root;
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int i = 0; i < parts.size(); ++i) {
            std::unique_ptr<Node> &child = node->children[parts.at(i)];
            if (!child)
                child.reset(new Node);
            node = child.get();
            if (i == parts.size() - 1) {
                node->children.clear();
                node->isFile = true;
                node->contents = contents;
                node->modified = qMax<qint64>(modifiedMsecs, 0);
            } else {
                node->isFile = false;
            }
        }
    }

    QByteArray bytes() const
    {
        // The tree is written breadth first: the children of a directory are consecutive
        // nodes, ordered by name hash so that the lookup can bisect them.
        struct Entry
        {
            const Node *node;
            QString name;
        };
        std::vector<Entry> order { { &m_root, QString() } };
        std::vector<std::vector<size_t>> childIndex(1);
        for (size_t i = 0; i < order.size(); ++i) {
            std::vector<Entry> children;
            for (const auto &child : order[i].node->children)
                children.push_back({ child.second.get(), child.first });
            std::stable_sort(children.begin(), children.end(),
                [](const Entry &a, const Entry &b) { return nameHash(a.name) < nameHash(b.name); });
            childIndex[i].clear();
            for (const Entry &child : children) {
                childIndex[i].push_back(order.size());
                order.push_back(child);
                childIndex.emplace_back();
            }
        }

        QByteArray tree, names, data;
        std::map<QString, quint32> nameOffsets;
        for (size_t i = 0; i < order.size(); ++i) {
            const Entry &entry = order[i];
            quint32 nameOffset = 0;
            if (i != 0) {
                auto found = nameOffsets.find(entry.name);
                if (found == nameOffsets.end()) {
                    found = nameOffsets.emplace(entry.name, quint32(names.size())).first;
                    appendU16(names, quint16(entry.name.size()));
                    appendU32(names, nameHash(entry.name));
                    for (QChar c : entry.name)
                        appendU16(names, c.unicode());
                }
                nameOffset = found->second;
            }
            appendU32(tree, nameOffset);
            if (entry.node->isFile) {
                appendU16(tree, 0); // flags: an uncompressed file
                appendU16(tree, 0); // territory: any
                appendU16(tree, 1); // language: C
                appendU32(tree, quint32(data.size()));
                appendU32(data, quint32(entry.node->contents.size()));
                data += entry.node->contents;
            } else {
                appendU16(tree, 2); // flags: a directory
                appendU32(tree, quint32(childIndex[i].size()));
                appendU32(tree, childIndex[i].empty() ? 0 : quint32(childIndex[i].front()));
            }
            if (m_timed) {
                appendU32(tree, quint32(quint64(entry.node->modified) >> 32));
                appendU32(tree, quint32(quint64(entry.node->modified)));
            }
        }

        QByteArray out("qres");
        const quint32 header = 20;
        appendU32(out, m_timed ? 2 : 1);
        appendU32(out, header);
        appendU32(out, header + quint32(tree.size()));
        appendU32(out, header + quint32(tree.size() + data.size()));
        return out + tree + data + names;
    }

private:
    bool m_timed = false;
    struct Node
    {
        bool isFile = false;
        qint64 modified = 0; // milliseconds since the epoch, stored in format 2
        QByteArray contents;
        std::map<QString, std::unique_ptr<Node>> children;
    };

    static void appendU16(QByteArray &out, quint16 v)
    {
        out += char(v >> 8);
        out += char(v);
    }
    static void appendU32(QByteArray &out, quint32 v)
    {
        appendU16(out, quint16(v >> 16));
        appendU16(out, quint16(v));
    }

    Node m_root;
};

} // namespace rccbytes

#endif // CORVESSA_RCCBYTES_H
