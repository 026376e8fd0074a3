// SPDX-License-Identifier: BSD-3-Clause
// corvessa-demo: a console host that walks through what QCorvessa does, or tries a directory
// of the user's own .qm files.

#include <corvessa_version.h>
#include <qcorvessa.h>

#include "languagetable_p.h"
#include "loadplan_p.h"
#include "textwidth_p.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTextStream>

namespace {

// The static is built on the first call and destroyed at process exit, which writes out what it
// still buffers. Sharing one stream keeps the text in order without a flush after each line.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// This stream has a buffer of its own, apart from the one in out(). Text from the two reaches a
// terminal in the order of the flushes, so code that mixes them has to flush the earlier one
// first.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The sentence every demo translation carries.
QString sentence()
{
    // The lookup runs anew on each call, so the result follows the translators installed at that
    // moment. When none of them has the message, Qt returns the English source text.
    return QCoreApplication::translate("Demo", "This program now speaks English.");
}

// A fixed date, so that the output depends only on the locale.
QString sampleDate()
{
    // A default-constructed QLocale copies the application's default locale at the time of the
    // call, so this date shows what the latest language switch left there.
    return QLocale().toString(QDate(2026, 12, 22), QLocale::LongFormat);
}

using corvessa::padded;

// The language keys, in the order of the language table.
QStringList languageKeys()
{
    // The list is built afresh on each call. It feeds the printed table, the walk, the help text
    // and the error for an unknown key, so a row added to the table reaches all four.
    QStringList keys;
    for (const corvessa::LanguageRow &row : corvessa::languageRows)
        keys.append(corvessa::keyOf(row));
    return keys;
}

// Starts from the key alone: the key gives the suffix and the display name, and the suffix then
// gives the English name.
void printTable(QCorvessa *lan)
{
    out() << "Language table\n";
    // The widths 5, 8 and 26 are repeated in the row loop below; change both together or the
    // headings no longer stand over their columns.
    out() << "  " << padded(QStringLiteral("key"), 5) << padded(QStringLiteral("suffix"), 8)
          << padded(QStringLiteral("display name"), 26) << "English name\n";
    for (const QString &key : languageKeys()) {
        const QString suffix = lan->getCurrentSuffixByLan(key);
        out() << "  " << padded(key, 5) << padded(suffix, 8)
              << padded(lan->getLanByLanShortForm(key), 26)
              << lan->getStrLanguagesByTsSuffix(suffix) << '\n';
    }
}

// QMap iterates in ascending key order, so these lines need not follow the order of the language
// table.
void printMap(const QMap<QString, QString> &map)
{
    if (map.isEmpty())
        out() << "  (empty)\n";
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out() << "  " << padded(it.key(), 26) << "-> " << it.value() << '\n';
}

// The files of ":/qm" that loadAllLanguage() files, in its order, with their keys: the
// library's own plan of the load.
void printRegistry()
{
    out() << "loadAllLanguage() filed these files of :/qm\n";
    const corvessa::LoadPlan plan = corvessa::planLoad(QStringLiteral(":/qm"), QString(), true);
    for (const corvessa::PlannedFile &file : plan.files) {
        out() << "  " << padded(file.fileName, 20) << "-> " << corvessa::registryKey(file.fileName)
              << '\n';
    }
}

// Returns the exit status: 0 after a full walk, 1 when an enabled list was given but leaves the
// language map empty.
int walkThrough(QCorvessa *lan, const QList<QString> &enabled)
{
    printTable(lan);
    out() << '\n';
    printRegistry();
    lan->loadAllLanguage();
    out() << '\n';

    for (const QString &key : languageKeys()) {
        // The switch has to come before the three prints below it, which read the current
        // language, the default locale and the installed translators. After the loop the last key
        // of the table stays selected while the maps are printed.
        lan->setCurrentLanguage(key);
        out() << "setCurrentLanguage(\"" << key << "\"): now " << lan->getCurrentLanguage()
              << ", locale " << QLocale().name() << '\n';
        out() << "  " << sentence() << '\n';
        out() << "  " << sampleDate() << '\n';
    }
    out() << "\nLanguage map\n";
    printMap(lan->getLanguageMap());
    if (enabled.isEmpty())
        return 0;
    lan->setCurrentEnabledLanList(enabled);
    out() << "\nLanguage map for the enabled list " << enabled.join(QLatin1Char(',')) << '\n';
    // Fetched once, so that the map printed and the map tested for emptiness are the same.
    const QMap<QString, QString> filtered = lan->getLanguageMap();
    printMap(filtered);
    if (filtered.isEmpty()) {
        // Sends the buffered report out before the error, so that the message appears after the
        // map it refers to.
        out().flush();
        err() << "corvessa-demo: the enabled list " << enabled.join(QLatin1Char(','))
              << " enables no language; an entry enables each key it contains\n";
        return 1;
    }
    return 0;
}

// Tries loadLanguage(key, dir) on the user's directory: prints the library's plan of the load,
// then loads and shows the chosen message as it now reads.
int tryDirectory(QCorvessa *lan, const QString &dirPath, const QString &key, const QString &context,
    const QString &source)
{
    const QFileInfo info(dirPath);
    if (!info.exists() || !info.isDir()) {
        err() << "corvessa-demo: " << dirPath << " is not a directory\n";
        return 1;
    }
    // Stops an unknown key here, before it is used for the suffix, the plan and the load.
    if (lan->GetCurrentLanType(key) == LAN_NONE) {
        err() << "corvessa-demo: unknown language key '" << key << "'; use one of "
              << languageKeys().join(QStringLiteral(", ")) << '\n';
        return 1;
    }
    // A relative path is resolved against the working directory once; the plan, the load and the
    // messages then all name the same directory.
    const QString directory = QDir(dirPath).absolutePath();
    const QString suffix = lan->getCurrentSuffixByLan(key);
    const corvessa::LoadPlan plan = corvessa::planLoad(directory, suffix, true);
    if (plan.files.isEmpty()) {
        err() << "corvessa-demo: no .qm files in " << directory << '\n';
        return 1;
    }

    out() << "Files of " << directory << " for '" << key << "' (suffix " << suffix << ")\n";
    // Counts the Install verdicts of the plan, not the result of the load, which happens after the
    // loop. Skipped and refused files leave it unchanged, and at zero the function returns 1.
    int installed = 0;
    for (const corvessa::PlannedFile &file : plan.files) {
        switch (file.verdict) {
        case corvessa::PlannedFile::Skip:
            out() << "  skipped    " << file.fileName << ": " << file.refusal.text() << '\n';
            break;
        case corvessa::PlannedFile::Refuse:
            out() << "  refused    " << file.fileName << ": " << file.refusal.text() << '\n';
            break;
        case corvessa::PlannedFile::Install:
            ++installed;
            out() << "  installed  " << file.fileName << " (loadAllLanguage would file it under '"
                  << corvessa::registryKey(file.fileName) << "')\n";
            break;
        }
    }
    // Runs even when the plan installs nothing, so the chosen message is still shown as it reads
    // in that case before the error is printed.
    lan->loadLanguage(key, directory);
    out() << "QCoreApplication::translate(\"" << context << "\", \"" << source
          << "\") now reads:\n  "
          << QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData())
          << '\n';
    if (installed == 0) {
        out().flush();
        err() << "corvessa-demo: no file of " << directory << " was installed for '" << key
              << "'\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object comes first because the parser takes its arguments from it and
    // translators are installed on it. The name and version set next are what --version prints.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvessa-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION_STRING));
    // The library writes one debug line per directory it scans; the demo prints its own.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Walks through the language table, loading, switching and the language map of "
        "QCorvessa. With --dir and --lang, tries loadLanguage() on your own .qm files."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
        QStringLiteral("Directory of .qm files to load from."), QStringLiteral("DIR"));
    // The keys in the help text are taken from the language table, so the two cannot drift apart.
    const QCommandLineOption langOption(QStringLiteral("lang"),
        QStringLiteral("Language key for --dir: one of %1.")
            .arg(languageKeys().join(QStringLiteral(", "))),
        QStringLiteral("KEY"));
    const QCommandLineOption messageOption(QStringLiteral("message"),
        QStringLiteral("Message to show after --dir, as CONTEXT/SOURCE (default: the "
                       "demo's own sentence)."),
        QStringLiteral("CONTEXT/SOURCE"));
    const QCommandLineOption enabledOption(QStringLiteral("enabled"),
        QStringLiteral("Comma-separated enabled-language list for the filtered map."),
        QStringLiteral("LIST"));
    parser.addOptions({ dirOption, langOption, messageOption, enabledOption });
    // Prints and ends the process itself for --help, --version and unknown or incomplete options.
    // The checks below therefore see a command line that parsed, and return 2 for wrong usage,
    // while 1 is left for a run that failed.
    parser.process(app);

    if (!parser.positionalArguments().isEmpty()) {
        err() << "corvessa-demo: unexpected argument " << parser.positionalArguments().first()
              << "\n";
        return 2;
    }
    // True when exactly one of the two is given; both or neither pass.
    if (parser.isSet(dirOption) != parser.isSet(langOption)) {
        err() << "corvessa-demo: --dir and --lang go together\n";
        return 2;
    }
    if (parser.isSet(enabledOption) && parser.value(enabledOption).isEmpty()) {
        err() << "corvessa-demo: --enabled needs a list such as zh_CN,en\n";
        return 2;
    }

    // Options that do nothing in the mode chosen are named, not passed over in silence.
    if (parser.isSet(messageOption) && !parser.isSet(dirOption))
        err() << "corvessa-demo: --message is ignored without --dir\n";
    if (parser.isSet(enabledOption) && parser.isSet(dirOption))
        err() << "corvessa-demo: --enabled is ignored with --dir\n";
    // Pushes the warnings out before the chosen mode starts printing to the other stream.
    err().flush();

    QCorvessa *lan = QCorvessa::self();
    if (parser.isSet(dirOption)) {
        // These defaults repeat the context and source text of sentence(); they must stay
        // identical to it, since a translation is found by exactly that pair.
        QString context = QStringLiteral("Demo");
        QString source = QStringLiteral("This program now speaks English.");
        if (parser.isSet(messageOption)) {
            const QString message = parser.value(messageOption);
            const int slash = message.indexOf(QLatin1Char('/'));
            // Rejects a missing slash (-1), an empty context (0) and an empty source (slash at the
            // end). The first slash divides the two, so a context cannot contain one but a source
            // can: "Host/a/b" has its slash at 4 and gives "Host" and "a/b".
            if (slash <= 0 || slash == message.size() - 1) {
                err() << "corvessa-demo: --message takes CONTEXT/SOURCE\n";
                return 2;
            }
            context = message.left(slash);
            source = message.mid(slash + 1);
        }
        return tryDirectory(
            lan, parser.value(dirOption), parser.value(langOption), context, source);
    }
    // Empty parts are dropped, so "zh_CN,,en" gives two entries. Without --enabled the value is
    // empty and so is the list, and the walk ends after the unfiltered map.
    return walkThrough(
        lan, parser.value(enabledOption).split(QLatin1Char(','), Qt::SkipEmptyParts));
}
