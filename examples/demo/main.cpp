// SPDX-License-Identifier: BSD-3-Clause
// corvessa-demo: a console host that walks through what QCorvessa does, or tries a directory
// of the user's own .qm files.

#include <qcorvessa.h>

#include "listing.h"
#include "qmcheck.h"
#include "textmatch.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTextStream>
#include <QtCore/QTranslator>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The sentence every demo translation carries.
QString sentence()
{
    return QCoreApplication::translate("Demo", "This program now speaks English.");
}

// A fixed date, so that the output depends only on the locale.
QString sampleDate()
{
    return QLocale().toString(QDate(2026, 12, 22), QLocale::LongFormat);
}

QString pad(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

void printTable(QCorvessa *lan)
{
    out() << "Language table\n";
    out() << "  " << pad(QStringLiteral("key"), 5) << pad(QStringLiteral("suffix"), 8)
          << pad(QStringLiteral("display name"), 26) << "English name\n";
    for (const QString &key : corvessa::languageKeys()) {
        const QString suffix = lan->getCurrentSuffixByLan(key);
        out() << "  " << pad(key, 5) << pad(suffix, 8) << pad(lan->getLanByLanShortForm(key), 26)
              << lan->getStrLanguagesByTsSuffix(suffix) << '\n';
    }
}

void printMap(const QMap<QString, QString> &map)
{
    if (map.isEmpty())
        out() << "  (empty)\n";
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out() << "  " << pad(it.key(), 26) << "-> " << it.value() << '\n';
}

// The files of ":/qm" in the order loadAllLanguage() reads them, with their keys.
void printRegistry()
{
    out() << "loadAllLanguage() filed these files of :/qm\n";
    const QFileInfoList files = corvessa::listTranslationFiles(QStringLiteral(":/qm"));
    for (const QFileInfo &file : files) {
        out() << "  " << pad(file.fileName(), 20) << "-> "
              << corvessa::registryKey(file.fileName()) << '\n';
    }
}

int walkThrough(QCorvessa *lan, const QList<QString> &enabled)
{
    printTable(lan);
    out() << '\n';
    printRegistry();
    lan->loadAllLanguage();
    out() << '\n';

    for (const QString &key : corvessa::languageKeys()) {
        lan->setCurrentLanguage(key);
        out() << "setCurrentLanguage(\"" << key << "\"): now " << lan->getCurrentLanguage()
              << ", locale " << QLocale().name() << '\n';
        out() << "  " << sentence() << '\n';
        out() << "  " << sampleDate() << '\n';
    }
    out() << "\nLanguage map\n";
    printMap(lan->getLanguageMap());
    if (!enabled.isEmpty()) {
        lan->setCurrentEnabledLanList(enabled);
        out() << "\nLanguage map for the enabled list " << enabled.join(QLatin1Char(',')) << '\n';
        printMap(lan->getLanguageMap());
    }
    return 0;
}

// Tries loadLanguage(key, dir) on the user's directory and tells which files it takes.
int tryDirectory(QCorvessa *lan, const QString &dirPath, const QString &key, const QString &context,
    const QString &source)
{
    const QFileInfo info(dirPath);
    if (!info.exists() || !info.isDir()) {
        err() << "corvessa-demo: " << dirPath << " is not a directory\n";
        return 1;
    }
    if (lan->GetCurrentLanType(key) == LAN_NONE) {
        err() << "corvessa-demo: unknown language key '" << key
              << "'; use one of cn, en, tw, ru, pt\n";
        return 1;
    }
    // The listing loadLanguage() makes, of the same absolute path.
    const QDir dir(dirPath);
    const QFileInfoList files = corvessa::listTranslationFiles(dir.absolutePath());
    if (files.isEmpty()) {
        err() << "corvessa-demo: no .qm files in " << dir.absolutePath() << '\n';
        return 1;
    }

    const QString suffix = lan->getCurrentSuffixByLan(key);
    out() << "Files of " << dir.absolutePath() << " for '" << key << "' (suffix " << suffix
          << ")\n";
    int taken = 0;
    for (const QFileInfo &file : files) {
        if (!corvessa::containsIgnoringCase(file.fileName(), suffix)) {
            out() << "  skipped    " << file.fileName() << ": name does not contain " << suffix
                  << '\n';
            continue;
        }
        corvessa::TranslationFile checked;
        const QString problem
            = corvessa::readTranslationFile(file.fileName(), dir.absolutePath(), &checked);
        if (!problem.isEmpty()) {
            out() << "  refused    " << file.fileName() << ": " << problem << '\n';
            continue;
        }
        QTranslator probe;
        if (!probe.load(reinterpret_cast<const uchar *>(checked.bytes.constData()),
                checked.bytes.size(), dir.absolutePath())) {
            out() << "  refused    " << file.fileName() << ": Qt cannot load it\n";
            continue;
        }
        ++taken;
        out() << "  installed  " << file.fileName() << " (loadAllLanguage would file it under '"
              << corvessa::registryKey(file.fileName()) << "')\n";
    }
    lan->loadLanguage(key, dir.absolutePath());
    out() << "QCoreApplication::translate(\"" << context << "\", \"" << source
          << "\") now reads:\n  "
          << QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData())
          << '\n';
    if (taken == 0) {
        err() << "corvessa-demo: no file of " << dir.absolutePath() << " was installed for '" << key
              << "'\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvessa-demo"));
    // The library writes one debug line per directory it scans; the demo prints its own.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Walks through the language table, loading, switching and the language map of "
        "QCorvessa. With --dir and --lang, tries loadLanguage() on your own .qm files."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
        QStringLiteral("Directory of .qm files to load from."), QStringLiteral("DIR"));
    const QCommandLineOption langOption(QStringLiteral("lang"),
        QStringLiteral("Language key for --dir: cn, en, tw, ru or pt."), QStringLiteral("KEY"));
    const QCommandLineOption messageOption(QStringLiteral("message"),
        QStringLiteral("Message to show after --dir, as CONTEXT/SOURCE (default: the "
                       "demo's own sentence)."),
        QStringLiteral("CONTEXT/SOURCE"));
    const QCommandLineOption enabledOption(QStringLiteral("enabled"),
        QStringLiteral("Comma-separated enabled-language list for the filtered map."),
        QStringLiteral("LIST"));
    parser.addOptions({ dirOption, langOption, messageOption, enabledOption });
    parser.process(app);

    if (!parser.positionalArguments().isEmpty()) {
        err() << "corvessa-demo: unexpected argument " << parser.positionalArguments().first()
              << "\n";
        return 2;
    }
    if (parser.isSet(dirOption) != parser.isSet(langOption)) {
        err() << "corvessa-demo: --dir and --lang go together\n";
        return 2;
    }
    if (parser.isSet(enabledOption) && parser.value(enabledOption).isEmpty()) {
        err() << "corvessa-demo: --enabled needs a list such as zh_CN,en\n";
        return 2;
    }

    QCorvessa *lan = QCorvessa::self();
    if (parser.isSet(dirOption)) {
        QString context = QStringLiteral("Demo");
        QString source = QStringLiteral("This program now speaks English.");
        if (parser.isSet(messageOption)) {
            const QString message = parser.value(messageOption);
            const int slash = message.indexOf(QLatin1Char('/'));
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
    return walkThrough(
        lan, parser.value(enabledOption).split(QLatin1Char(','), Qt::SkipEmptyParts));
}
