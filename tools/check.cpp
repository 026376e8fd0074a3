// SPDX-License-Identifier: BSD-3-Clause
// corvessa-check: tells, for each .qm file given or found in a directory given, what
// QCorvessa::loadLanguage() does with it: loads it, skips it for the key, or refuses it, and
// why. The library's own load plan and check are compiled in, so the verdicts are the
// library's; for CI, the exit status says whether any file given is refused.
//
//   corvessa-check [--lang KEY] [--quiet] PATH...
//
// Exit status: 0 when no file is refused or missing, 1 when one is, 2 for bad usage.

#include "languagetable_p.h"
#include "loadplan_p.h"
#include "textwidth_p.h"

#include <corvessa_version.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QTextStream>

#include <cstdio>

namespace {

enum class Verdict { Loads, Skipped, Refused, Missing };

struct Line
{
    Verdict verdict;
    QString path; // as the user wrote it, or the directory given and the file's name
    QString reason;
};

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

Line lineOf(const corvessa::PlannedFile &file, const QString &path)
{
    switch (file.verdict) {
    case corvessa::PlannedFile::Install:
        return { Verdict::Loads, path, QString() };
    case corvessa::PlannedFile::Skip:
        return { Verdict::Skipped, path, file.reason };
    case corvessa::PlannedFile::Refuse:
        break;
    }
    return { Verdict::Refused, path, file.reason };
}

// The suffix of a language key in any letter case, or a null string for a key that is none of
// the library's.
QString suffixOf(const QString &key)
{
    for (const corvessa::LanguageRow &row : corvessa::languageRows) {
        if (key.toLower() == QLatin1String(row.key))
            return QLatin1String(row.suffix);
    }
    return QString();
}

class Checker
{
public:
    explicit Checker(const QString &suffix)
        : m_suffix(suffix)
    {
    }

    // Every .qm file of the directory, in the order of the library's scan.
    void directory(const QString &given)
    {
        const corvessa::LoadPlan &plan = planOf(QDir(given).absolutePath());
        const QString prefix = given.endsWith(QLatin1Char('/')) ? given : given + QLatin1Char('/');
        if (plan.files.isEmpty())
            m_empty << given;
        for (const corvessa::PlannedFile &file : plan.files)
            lines << lineOf(file, prefix + file.fileName);
    }

    // One file, as a scan of its directory meets it.
    void file(const QString &given, const QFileInfo &info)
    {
        const QString name = info.fileName();
        const corvessa::LoadPlan &plan = planOf(info.absolutePath());
        for (const corvessa::PlannedFile &file : plan.files) {
            if (file.fileName == name) {
                lines << lineOf(file, given);
                return;
            }
        }
        // A file that no scan lists: the library never sees it.
        QString why = QStringLiteral("not a regular file");
        if (!name.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive))
            why = QStringLiteral("not named *.qm");
        else if (info.isHidden())
            why = QStringLiteral("hidden");
        lines << Line { Verdict::Skipped, given, why + QStringLiteral(", so no scan lists it") };
    }

    QList<Line> lines;
    const QStringList &emptyDirectories() const { return m_empty; }

private:
    const corvessa::LoadPlan &planOf(const QString &absolutePath)
    {
        auto found = m_plans.find(absolutePath);
        if (found == m_plans.end())
            found = m_plans.insert(absolutePath, corvessa::planLoad(absolutePath, m_suffix, true));
        return *found;
    }

    QString m_suffix;
    QHash<QString, corvessa::LoadPlan> m_plans; // one plan per directory, as one load makes
    QStringList m_empty;
};

int usageError(const QString &message)
{
    QTextStream(stderr) << CORVESSA_CHECK_NAME ": " << message << "\n"
                        << "Try '" << QCoreApplication::applicationName()
                        << " --help' for more information.\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral(CORVESSA_CHECK_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION_STRING));

    QStringList keys;
    for (const corvessa::LanguageRow &row : corvessa::languageRows)
        keys << QLatin1String(row.key);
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
    parser.addOptions({ langOption, quietOption });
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
    const bool quiet = parser.isSet(quietOption);

    Checker checker(suffix);
    for (const QString &path : parser.positionalArguments()) {
        const QFileInfo info(path);
        if (info.isDir())
            checker.directory(path);
        else if (info.exists())
            checker.file(path, info);
        else
            checker.lines << Line { Verdict::Missing, path,
                QStringLiteral("no such file or directory") };
    }

    int width = 0;
    int counts[4] = {};
    for (const Line &line : checker.lines) {
        ++counts[int(line.verdict)];
        if (!line.reason.isEmpty())
            width = qMax(width, corvessa::displayWidth(line.path));
    }
    QTextStream out(stdout);
    for (const Line &line : checker.lines) {
        const bool failed = line.verdict == Verdict::Refused || line.verdict == Verdict::Missing;
        if (quiet && !failed)
            continue;
        out << corvessa::padded(QLatin1String(word(line.verdict)), 9);
        if (line.reason.isEmpty())
            out << line.path << '\n';
        else
            out << corvessa::padded(line.path, width + 2) << line.reason << '\n';
    }
    if (!quiet) {
        out << checker.lines.size() << (checker.lines.size() == 1 ? " file: " : " files: ")
            << counts[int(Verdict::Loads)] << " loads, " << counts[int(Verdict::Skipped)]
            << " skipped, " << counts[int(Verdict::Refused)] << " refused";
        if (counts[int(Verdict::Missing)])
            out << ", " << counts[int(Verdict::Missing)] << " missing";
        out << '\n';
    }
    out.flush();
    for (const QString &directory : checker.emptyDirectories())
        QTextStream(stderr) << CORVESSA_CHECK_NAME ": " << directory << " holds no .qm file\n";
    return counts[int(Verdict::Refused)] + counts[int(Verdict::Missing)] > 0 ? 1 : 0;
}
