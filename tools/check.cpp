// SPDX-License-Identifier: BSD-3-Clause
// corvessa-check: tells, for each .qm file given or found in a directory given, what
// QCorvessa::loadLanguage() does with it: loads it, skips it for the key, or refuses it, and
// why. The library's own load plan and check are compiled in, so the verdicts are the
// library's; for CI, the exit status says whether any file given is refused, and --json writes
// one object per file. --coverage says, for one set of translation sources, under which key
// the translations helper files each and how much of the set it translates.
//
//   corvessa-check [--lang KEY] [--quiet] [--json] PATH...
//   corvessa-check --coverage [--json] FILE.ts...
//
// Exit status: 0 when no file is refused or missing, 1 when one is, or when a directory holds
// no .qm file or cannot be read, or a source cannot be read; 2 for bad usage.

#include "catalogueplan.h"
#include "languagetable_p.h"
#include "loadplan_p.h"
#include "textwidth_p.h"
#include "tsfile.h"

#include <corvessa_version.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace {

enum class Verdict { Loads, Skipped, Refused, Missing };

struct Line
{
    Verdict verdict;
    QString path; // as the user wrote it, or the directory given and the file's name
    corvessa::Refusal reason; // none for a file that loads
    int order = 0; // the file's place in the load, from 1; 0 for a file not loaded
    QByteArray bytes; // the path's own bytes where they are no valid UTF-8, else empty
};

// A name written so that it cannot act on a terminal or forge a line of a log: control
// characters as C escapes or octal, the backslash doubled, bytes that are no UTF-8 in octal.
QString escaped(const QString &text, const QByteArray &bytes = QByteArray())
{
    QString out;
    if (!bytes.isEmpty()) {
        // Valid sequences as they are, every other byte in octal.
        for (int i = 0; i < bytes.size();) {
            const uchar c = uchar(bytes.at(i));
            const int length = c < 0x80 ? 1
                : (c >> 5) == 6         ? 2
                : (c >> 4) == 14        ? 3
                : (c >> 3) == 30        ? 4
                                        : 0;
            const QByteArray sequence = bytes.mid(i, length);
            const QString piece = length ? QString::fromUtf8(sequence) : QString();
            if (length && piece.size() > 0 && !piece.contains(QChar(0xFFFD))
                && piece.toUtf8() == sequence) {
                out += escaped(piece);
                i += length;
            } else {
                out += QStringLiteral("\\%1").arg(c, 3, 8, QLatin1Char('0'));
                ++i;
            }
        }
        return out;
    }
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\%1").arg(u, 3, 8, QLatin1Char('0'));
        else if ((u >= 0x80 && u < 0xA0) || u == 0x061C || u == 0x200E || u == 0x200F
            || (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            // C1 controls; marks, embeddings, overrides and isolates of the bidirectional
            // algorithm, which reorder what a terminal shows; line and paragraph separators.
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

const char *word(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Loads:
        return "loads";
    case Verdict::Skipped:
        return "skipped";
    case Verdict::Refused:
        return "refused";
    case Verdict::Missing:
        return "missing";
    }
    return "";
}

Line lineOf(const corvessa::PlannedFile &file, const QString &path, int order)
{
    switch (file.verdict) {
    case corvessa::PlannedFile::Install:
        return { Verdict::Loads, path, {}, order, {} };
    case corvessa::PlannedFile::Skip:
        return { Verdict::Skipped, path, file.refusal, 0, {} };
    case corvessa::PlannedFile::Refuse:
        break;
    }
    return { Verdict::Refused, path, file.refusal, 0, {} };
}

// The names of a directory's entries whose bytes are no valid UTF-8, by the name Qt makes of
// them, and every name named *.qm, so that what no scan lists can be told too.
struct Entries
{
    QHash<QString, QByteArray> bytes;
    QStringList qmNames;
    bool readable = false;
};

Entries entriesOf(const QString &directory)
{
    Entries entries;
#ifdef Q_OS_UNIX
    if (DIR *dir = ::opendir(QFile::encodeName(directory).constData())) {
        entries.readable = true;
        while (const struct dirent *entry = ::readdir(dir)) {
            const QByteArray raw(entry->d_name);
            if (raw == "." || raw == "..")
                continue;
            const QString name = QFile::decodeName(raw);
            if (raw != name.toUtf8())
                entries.bytes.insert(name, raw);
            if (name.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive))
                entries.qmNames.append(name);
        }
        ::closedir(dir);
    }
#else
    const QDir dir(directory);
    entries.readable = dir.isReadable();
    entries.qmNames = dir.entryList({ QStringLiteral("*.qm") },
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
#endif
    return entries;
}

// Why no scan lists an entry named *.qm.
QString unlisted(const QFileInfo &info, bool utf8)
{
    if (!utf8)
        return QStringLiteral("its name is no valid UTF-8, so Qt cannot open it by name");
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("a link to nothing, so no scan lists it");
    if (info.fileName().startsWith(QLatin1Char('.')))
        return QStringLiteral("hidden, so no scan lists it");
    if (info.isDir())
        return QStringLiteral("a directory, so no scan lists it");
    return QStringLiteral("not a regular file, so no scan lists it");
}

// The suffix of a language key in any letter case, or a null string for a key that is none of
// the library's.
QString suffixOf(const QString &key)
{
    const corvessa::LanguageRow *row = corvessa::rowOfKey(key.toLower());
    return row ? QString::fromLatin1(row->suffix) : QString();
}

class Checker
{
public:
    explicit Checker(const QString &suffix)
        : m_suffix(suffix)
    {
    }

    // A path given: a directory, a file, or neither.
    void path(const QString &path)
    {
        const QFileInfo info(path);
        if (info.isDir())
            directory(path);
        else if (info.exists())
            file(path, info);
        else
            lines << Line { Verdict::Missing, path,
                { corvessa::Refusal::Missing, QStringLiteral("no such file or directory") }, 0,
                {} };
    }

    // Every .qm file of the directory in name order, each with its place in the library's
    // load, and every entry named *.qm that no scan lists, with why.
    void directory(const QString &given)
    {
        const QString absolute = QDir(given).absolutePath();
        const Entries entries = entriesOf(absolute);
        if (!entries.readable) {
            m_unreadable << given;
            return;
        }
        const corvessa::LoadPlan &plan = planOf(absolute);
        const QString prefix = given.endsWith(QLatin1Char('/')) ? given : given + QLatin1Char('/');
        const QByteArray prefixBytes = QFile::encodeName(prefix);
        if (plan.files.isEmpty())
            m_empty << given;
        QList<Line> found;
        QSet<QString> listed;
        int order = 0;
        for (const corvessa::PlannedFile &file : plan.files) {
            const bool loads = file.verdict == corvessa::PlannedFile::Install;
            found << lineOf(file, prefix + file.fileName, loads ? ++order : 0);
            if (entries.bytes.contains(file.fileName))
                found.last().bytes = prefixBytes + entries.bytes.value(file.fileName);
            listed.insert(file.fileName);
        }
        for (const QString &name : entries.qmNames) {
            if (listed.contains(name))
                continue;
            found << Line { Verdict::Skipped, prefix + name,
                { corvessa::Refusal::Unlisted,
                    unlisted(QFileInfo(absolute + QLatin1Char('/') + name),
                        !entries.bytes.contains(name)) },
                0,
                entries.bytes.contains(name) ? prefixBytes + entries.bytes.value(name)
                                             : QByteArray() };
        }
        std::sort(found.begin(), found.end(),
            [](const Line &a, const Line &b) { return a.path < b.path; });
        lines += found;
    }

    // One file, as a scan of its directory meets it. A device, a FIFO or a socket given as a
    // file is refused: the library never reads it.
    void file(const QString &given, const QFileInfo &info)
    {
        const QString name = info.fileName();
        const corvessa::LoadPlan &plan = planOf(info.absolutePath());
        int order = 0;
        for (const corvessa::PlannedFile &file : plan.files) {
            const bool loads = file.verdict == corvessa::PlannedFile::Install;
            order += loads ? 1 : 0;
            if (file.fileName == name) {
                lines << lineOf(file, given, loads ? order : 0);
                return;
            }
        }
        // A file that no scan lists: the library never sees it.
        if (!info.isFile()) {
            lines << Line { Verdict::Refused, given,
                { corvessa::Refusal::Unlisted, QStringLiteral("not a regular file") }, 0, {} };
            return;
        }
        QString why = QStringLiteral("not a regular file");
        if (!name.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive))
            why = QStringLiteral("not named *.qm");
        else if (info.isHidden())
            why = QStringLiteral("hidden");
        lines << Line { Verdict::Skipped, given,
            { corvessa::Refusal::Unlisted, why + QStringLiteral(", so no scan lists it") }, 0, {} };
    }

    QList<Line> lines;
    const QStringList &emptyDirectories() const { return m_empty; }
    const QStringList &unreadableDirectories() const { return m_unreadable; }

private:
    // The verdicts of a directory's plan, kept for the files given alone; the catalogues' bytes
    // are released at once, so that checking many directories holds one at a time.
    const corvessa::LoadPlan &planOf(const QString &absolutePath)
    {
        auto found = m_plans.find(absolutePath);
        if (found == m_plans.end()) {
            corvessa::LoadPlan plan = corvessa::planLoad(absolutePath, m_suffix, true);
            plan.catalogues.clear();
            found = m_plans.insert(absolutePath, plan);
        }
        return *found;
    }

    QString m_suffix;
    QHash<QString, corvessa::LoadPlan> m_plans; // one plan per directory, as one load makes
    QStringList m_empty;
    QStringList m_unreadable;
};

QByteArray jsonLine(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// A file's messages as lrelease counts them, and those of its set it lacks.
struct Coverage
{
    int finished = 0;
    int unfinished = 0; // which lrelease ships when they have text
    int untranslated = 0; // unfinished without text, which it leaves out
    int missing = 0;
};

Coverage coverageOf(const corvessa::ts::Catalogue &catalogue, const QSet<QString> &all)
{
    Coverage counted;
    QSet<QString> own;
    for (const corvessa::ts::Message &message : catalogue.messages) {
        own.insert(corvessa::ts::key(message));
        const bool text = std::any_of(message.forms.begin(), message.forms.end(),
            [](const QString &form) { return !form.isEmpty(); });
        if (message.type != QLatin1String("unfinished"))
            ++counted.finished;
        else if (text)
            ++counted.unfinished;
        else
            ++counted.untranslated;
    }
    for (const QString &key : all)
        counted.missing += own.contains(key) ? 0 : 1;
    return counted;
}

// For one set of translation sources: the key the translations helper gives each, and its
// messages as lrelease counts them (finished; unfinished, which lrelease ships when they have
// text; untranslated, which it leaves out), with those of the set's other files it lacks.
int coverage(const QStringList &paths, bool json)
{
    QList<corvessa::ts::Catalogue> catalogues;
    QList<corvessa::plan::SourceInput> inputs;
    for (const QString &path : paths) {
        QString error;
        catalogues.append(corvessa::ts::read(path, &error));
        if (!error.isEmpty()) {
            QTextStream(stderr) << CORVESSA_CHECK_NAME ": " << escaped(error) << '\n';
            return 1;
        }
        inputs.append({ path, catalogues.last().language, catalogues.last().sourceLanguage });
    }
    // Every file of one call is one set: its messages are every file's.
    const corvessa::plan::Plan plan = corvessa::plan::planSources(inputs);
    QHash<QString, QString> keyOf;
    QHash<QString, QString> resourceOf;
    for (const corvessa::plan::PlannedCatalogue &catalogue : plan.catalogues) {
        for (int source : catalogue.sources) {
            keyOf.insert(plan.files.at(source).path, catalogue.key);
            resourceOf.insert(plan.files.at(source).path, catalogue.resource);
        }
    }
    QSet<QString> all; // the keys of every message of the set
    for (int i = 0; i < paths.size(); ++i) {
        if (!plan.templates.contains(QFileInfo(paths.at(i)).fileName())) {
            for (const corvessa::ts::Message &message : catalogues.at(i).messages)
                all.insert(corvessa::ts::key(message));
        }
    }
    QTextStream out(stdout);
    int width = 0;
    for (const QString &path : paths)
        width = qMax(width, corvessa::displayWidth(escaped(path)));
    for (int i = 0; i < paths.size(); ++i) {
        const Coverage counted = coverageOf(catalogues.at(i), all);
        const QString key = keyOf.value(paths.at(i));
        if (json) {
            out << jsonLine(
                { { QStringLiteral("path"), paths.at(i) }, { QStringLiteral("key"), key },
                    { QStringLiteral("resource"),
                        resourceOf.value(paths.at(i)) + QStringLiteral(".qm") },
                    { QStringLiteral("finished"), counted.finished },
                    { QStringLiteral("unfinished"), counted.unfinished },
                    { QStringLiteral("untranslated"), counted.untranslated },
                    { QStringLiteral("missing"), counted.missing } });
        } else {
            out << corvessa::padded(escaped(key), 9)
                << corvessa::padded(escaped(paths.at(i)), width + 2) << counted.finished
                << " finished, " << counted.unfinished << " unfinished, " << counted.untranslated
                << " untranslated, " << counted.missing << " missing\n";
        }
    }
    if (json)
        out << jsonLine({ { QStringLiteral("files"), int(paths.size()) } });
    return 0;
}

int usageError(const QString &message)
{
    QTextStream(stderr) << CORVESSA_CHECK_NAME ": " << message << "\n"
                        << "Try '" << QCoreApplication::applicationName()
                        << " --help' for more information.\n";
    return 2;
}

QJsonObject jsonOf(const Line &line)
{
    QJsonObject object { { QStringLiteral("path"), line.path },
        { QStringLiteral("verdict"), QLatin1String(word(line.verdict)) },
        { QStringLiteral("reason"), line.reason.text() },
        { QStringLiteral("code"), QLatin1String(corvessa::Refusal::code(line.reason.kind())) },
        { QStringLiteral("order"),
            line.order ? QJsonValue(line.order) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("key"), corvessa::registryKey(line.path.section(QLatin1Char('/'), -1)) } };
    if (!line.bytes.isEmpty())
        object.insert(QStringLiteral("path_bytes"), QString::fromLatin1(line.bytes.toHex()));
    return object;
}

// The verdicts of what the paths name, a line each, as text or JSON Lines, then the counts;
// returns the exit status.
int report(const Checker &checker, bool quiet, bool json)
{
    int width = 0;
    int counts[4] = {};
    for (const Line &line : checker.lines) {
        ++counts[int(line.verdict)];
        if (line.reason)
            width = qMax(width, corvessa::displayWidth(escaped(line.path, line.bytes)));
    }
    QTextStream out(stdout);
    for (const Line &line : checker.lines) {
        const bool failed = line.verdict == Verdict::Refused || line.verdict == Verdict::Missing;
        if (quiet && !failed)
            continue;
        if (json) {
            out << jsonLine(jsonOf(line));
            continue;
        }
        out << corvessa::padded(QLatin1String(word(line.verdict)), 9)
            << corvessa::padded(line.order ? QString::number(line.order) : QStringLiteral("-"), 4);
        if (!line.reason)
            out << escaped(line.path, line.bytes) << '\n';
        else
            out << corvessa::padded(escaped(line.path, line.bytes), width + 2)
                << escaped(line.reason.text()) << '\n';
    }
    if (json) {
        out << jsonLine({ { QStringLiteral("files"), int(checker.lines.size()) },
            { QStringLiteral("loads"), counts[int(Verdict::Loads)] },
            { QStringLiteral("skipped"), counts[int(Verdict::Skipped)] },
            { QStringLiteral("refused"), counts[int(Verdict::Refused)] },
            { QStringLiteral("missing"), counts[int(Verdict::Missing)] } });
    } else if (!quiet) {
        out << checker.lines.size() << (checker.lines.size() == 1 ? " file: " : " files: ")
            << counts[int(Verdict::Loads)] << " loads, " << counts[int(Verdict::Skipped)]
            << " skipped, " << counts[int(Verdict::Refused)] << " refused";
        if (counts[int(Verdict::Missing)])
            out << ", " << counts[int(Verdict::Missing)] << " missing";
        out << '\n';
    }
    out.flush();
    // A directory that holds nothing to check, or cannot be read, is a broken install.
    for (const QString &directory : checker.emptyDirectories())
        QTextStream(stderr) << CORVESSA_CHECK_NAME ": " << escaped(directory)
                            << " holds no .qm file\n";
    for (const QString &directory : checker.unreadableDirectories())
        QTextStream(stderr) << CORVESSA_CHECK_NAME ": " << escaped(directory)
                            << " cannot be read\n";
    const int failures = counts[int(Verdict::Refused)] + counts[int(Verdict::Missing)]
        + int(checker.emptyDirectories().size()) + int(checker.unreadableDirectories().size());
    return failures > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral(CORVESSA_CHECK_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION_STRING));

    QStringList keys;
    for (const corvessa::LanguageRow &row : corvessa::languageRows)
        keys << corvessa::keyOf(row);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tells, for each .qm file given or found in a directory given, whether "
        "QCorvessa::loadLanguage() loads it, skips it for the language, or refuses it, and why.\n"
        "Exit status: 0 when no file is refused or missing, 1 when one is, 2 for bad usage."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption langOption({ QStringLiteral("l"), QStringLiteral("lang") },
        QStringLiteral("Check for language KEY (%1): files whose names lack its suffix are "
                       "skipped. Without it every file is checked.")
            .arg(keys.join(QStringLiteral(", "))),
        QStringLiteral("KEY"));
    const QCommandLineOption quietOption({ QStringLiteral("q"), QStringLiteral("quiet") },
        QStringLiteral("Print only the files that are refused or missing."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
        QStringLiteral("Write JSON Lines: an object for each file, then one that counts them."));
    const QCommandLineOption coverageOption(QStringLiteral("coverage"),
        QStringLiteral("Take the PATHs as the .ts files of one set, and tell for each the key the "
                       "translations helper files it under and how many of the set's messages it "
                       "translates."));
    parser.addOptions({ langOption, quietOption, jsonOption, coverageOption });
    parser.addPositionalArgument(QStringLiteral("PATH"),
        QStringLiteral(".qm files or directories of them."), QStringLiteral("PATH..."));
    // Bad usage exits with 2, where QCommandLineParser::process() would exit with 1; once the
    // arguments are known to parse, process() answers --help, --help-all and --version.
    if (!parser.parse(app.arguments()))
        return usageError(parser.errorText());
    parser.process(app);
    if (parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("no file or directory given"));
    QString suffix = QStringLiteral("");
    if (parser.isSet(langOption)) {
        suffix = suffixOf(parser.value(langOption));
        if (suffix.isNull())
            return usageError(QStringLiteral("unknown language key '%1'; use one of %2")
                                  .arg(parser.value(langOption), keys.join(QStringLiteral(", "))));
    }
    if (parser.isSet(coverageOption))
        return coverage(parser.positionalArguments(), parser.isSet(jsonOption));

    Checker checker(suffix);
    for (const QString &path : parser.positionalArguments())
        checker.path(path);
    return report(checker, parser.isSet(quietOption), parser.isSet(jsonOption));
}
