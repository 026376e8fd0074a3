// SPDX-License-Identifier: BSD-3-Clause
// Why the engine does not load a file: a kind, which callers, the check tool's JSON (its code)
// and the tests compare, and a text, which the scan's debug message and the check tool print.
// A default Refusal is none: the file loads. Private: not installed.
#ifndef CORVESSA_REFUSAL_P_H
#define CORVESSA_REFUSAL_P_H

#include <QtCore/QString>

namespace corvessa {

class Refusal
{
public:
    enum Kind {
        None, // not refused
        Name, // skipped: the name does not contain the suffix asked for
        Missing, // no file where Qt would look for one
        Unreadable, // a file that cannot be opened or read now, or changed while it was read
        TooLarge, // larger than a file, a part of one (a message, a name) or a load may be
        Damaged, // not a sound translation file: Qt would read outside it, loop or divide by 0
        Cycle, // it depends on itself
        Tree, // more catalogues in its dependency tree than Qt should make
        Bound, // it would pass a bound of the load or of the process
        Memory, // memory ran out while it was read
        Unlisted, // no scan lists it (corvessa-check's word on a path it is given)
    };

    Refusal() = default;
    Refusal(Kind kind, QString text)
        : m_kind(kind)
        , m_text(std::move(text))
    {
    }

    // Whether the file is refused (or skipped).
    explicit operator bool() const { return m_kind != None; }
    Kind kind() const { return m_kind; }
    const QString &text() const { return m_text; }

    // This refusal of a dependency, as the file that names it is refused: the same kind, and
    // "dependency <name>: <text>".
    Refusal ofDependency(const QString &name) const
    {
        return { m_kind, QStringLiteral("dependency %1: %2").arg(name, m_text) };
    }

    // The kind as the check tool's JSON writes it ("" for None).
    static const char *code(Kind kind)
    {
        static const char *const codes[] = { "", "name", "missing", "unreadable", "too-large",
            "damaged", "cycle", "tree", "bound", "memory", "unlisted" };
        return codes[kind];
    }

    friend bool operator==(const Refusal &a, const Refusal &b)
    {
        return a.m_kind == b.m_kind && a.m_text == b.m_text;
    }
    friend bool operator!=(const Refusal &a, const Refusal &b) { return !(a == b); }

private:
    Kind m_kind = None;
    QString m_text;
};

} // namespace corvessa

#endif // CORVESSA_REFUSAL_P_H
