// SPDX-License-Identifier: BSD-3-Clause
// corvessa-tscomplete: compiles the translation sources of one host target into the catalogues
// QCorvessa finds under ":/qm", and plans them. The CMake helper and the qmake feature both run
// it, so that which key a file gets, and under which name it is compiled, is decided here alone.
//
//   corvessa-tscomplete --plan [QT OPTIONS] FILE.ts...
//   corvessa-tscomplete --lrelease LRELEASE --out DIR --qrc FILE.qrc [QT OPTIONS]
//                       [--fall-through] [--quiet] [--pseudo-locales]
//                       [--lrelease-option OPTION]... FILE.ts...
//   QT OPTIONS: [--qt-translations DIR] [--lconvert LCONVERT] [--qt-catalogue NAME]...
//               [--qt-from-system]
//
// Every file of a call is one application's set, whatever its base names (see catalogueplan.h
// for how each name is read against the others, and which key it gets). Each language gets one
// catalogue in ":/qm", which holds no message of its own but depends, in this order, on: what
// lrelease ships of each of the host's files of that language, byte for byte; the host's own
// copies of Qt's catalogues (qt_de.ts); Qt's own file of the language (--qt-catalogue, from
// --qt-translations: the same locale, else the closest of the same language and script, and
// for qtbase Qt's old whole qt_xx.qm where it has no qtbase_xx.qm); one catalogue of the set's
// source texts; one of Qt's source texts (read with lconvert). So within a language the host's
// own translations answer first, and every message of the call reads in the current language or
// as its source text: the translators of languages chosen earlier stay installed behind the
// current one, and a gap would show an earlier language. The files depended on lie beside ":/qm"
// (under ":/corvessa/<name>", where no scan lists them), each once. --fall-through leaves the
// source texts out where a language has files, so that an earlier language answers what the
// current one leaves open, and puts a language of one file and nothing of Qt's in ":/qm" as
// lrelease ships it. --qt-from-system embeds none of Qt's files: each language's are named, by
// their absolute paths in --qt-translations, by a catalogue of their own beside ":/qm"
// (system/<resource>), which the library reads when the language is first chosen and leaves
// out when it cannot read them; Qt's source texts stay embedded. A source of dependencies alone
// (Qt's qt_fr.ts) is replaced by what its dependencies name among the files given and in
// --qt-translations.
//
// --plan prints "FILE -> KEY -> RESOURCE.qm" for each file each catalogue is made of (Qt's
// files, and "(source texts)" for a stand-in), and writes nothing. Both modes print a summary
// of what the host gets beyond the five languages on stderr, a line each (unless --quiet), and
// fail, naming both, when two languages would share a key or one base has one locale twice.
// Each IN.ts is read, never written; --lrelease-option passes an option to every lrelease run
// of the host's files.

#include "catalogueplan.h"
#include "pseudolocale.h"
#include "tsfile.h"

#include <qmblocks_p.h>
#include <qmwrite_p.h>
#include <setparts_p.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace plan = corvessa::plan;
using corvessa::ts::Catalogue;
using corvessa::ts::key;
using corvessa::ts::Message;
using corvessa::ts::variantSeparator;

// Why the tool stops: main() prints it and exits with 1.
struct Failure
{
    QString why;
};

[[noreturn]] void fail(const QString &why)
{
    throw Failure { why };
}

Catalogue readCatalogue(const QString &path)
{
    QString error;
    Catalogue catalogue = corvessa::ts::read(path, &error);
    if (!error.isEmpty())
        fail(error);
    return catalogue;
}

// Runs work(i) for every i below count, on as many threads as there are cores; the first
// failure is thrown again once every thread has stopped.
template <typename Work> void parallelFor(int count, Work work)
{
    std::atomic<int> next { 0 };
    std::mutex mutex;
    QString failed;
    bool anyFailed = false;
    const auto worker = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (const Failure &failure) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!anyFailed)
                    failed = failure.why;
                anyFailed = true;
                next = count;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < qMin(count, QThread::idealThreadCount()); ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread &thread : threads)
        thread.join();
    if (anyFailed)
        fail(failed);
}

void writeText(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    const QStringList variants = text.split(QChar(variantSeparator));
    if (variants.size() > 1)
        xml.writeAttribute(QStringLiteral("variants"), QStringLiteral("yes"));
    for (const QString &variant : variants) {
        if (variants.size() > 1)
            xml.writeStartElement(QStringLiteral("lengthvariant"));
        // Characters XML cannot hold, as the .ts format writes them.
        QString run;
        for (QChar c : variant) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')
                && c != QLatin1Char('\r')) {
                xml.writeCharacters(run);
                run.clear();
                xml.writeEmptyElement(QStringLiteral("byte"));
                xml.writeAttribute(
                    QStringLiteral("value"), QStringLiteral("x%1").arg(c.unicode(), 0, 16));
            } else {
                run += c;
            }
        }
        xml.writeCharacters(run);
        if (variants.size() > 1)
            xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeMessage(
    QXmlStreamWriter &xml, const Message &message, const QString &type, const QStringList &forms)
{
    xml.writeStartElement(QStringLiteral("message"));
    if (!message.id.isEmpty())
        xml.writeAttribute(QStringLiteral("id"), message.id);
    if (message.numerus)
        xml.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
    writeText(xml, QStringLiteral("source"), message.source);
    if (!message.comment.isEmpty())
        writeText(xml, QStringLiteral("comment"), message.comment);
    xml.writeStartElement(QStringLiteral("translation"));
    if (!type.isEmpty())
        xml.writeAttribute(QStringLiteral("type"), type);
    if (message.numerus) {
        for (const QString &form : forms)
            writeText(xml, QStringLiteral("numerusform"), form);
    } else {
        const QString text = forms.value(0);
        if (text.contains(QChar(variantSeparator))) {
            xml.writeAttribute(QStringLiteral("variants"), QStringLiteral("yes"));
            for (const QString &variant : text.split(QChar(variantSeparator)))
                writeText(xml, QStringLiteral("lengthvariant"), variant);
        } else {
            xml.writeCharacters(text);
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

// A command line the tool does not take: main() prints the usage and exits with 2.
struct Usage
{
};

[[noreturn]] void usage()
{
    throw Usage {};
}

void printUsage()
{
    std::fprintf(stderr,
        "usage: corvessa-tscomplete --plan [QT OPTIONS] FILE.ts...\n"
        "       corvessa-tscomplete --lrelease LRELEASE --out DIR --qrc FILE.qrc [QT OPTIONS]\n"
        "                           [--fall-through] [--quiet] [--pseudo-locales]\n"
        "                           [--lrelease-option OPTION]... FILE.ts...\n"
        "QT OPTIONS: [--qt-translations DIR] [--lconvert LCONVERT] [--qt-catalogue NAME]...\n"
        "            [--qt-from-system]\n");
}

struct Options
{
    bool plan = false;
    bool fallThrough = false;
    bool quiet = false;
    bool pseudoLocales = false;
    bool qtFromSystem = false;
    QString lrelease;
    QString lconvert;
    QString out;
    QString qrc;
    QString qtTranslations;
    QStringList qtCatalogues;
    QStringList lreleaseOptions;
    QStringList sources;
};

Options parseOptions(const QStringList &args)
{
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        auto value = [&]() -> QString {
            if (!hasValue)
                usage();
            return args.at(++i);
        };
        if (arg == QLatin1String("--plan"))
            options.plan = true;
        else if (arg == QLatin1String("--fall-through"))
            options.fallThrough = true;
        else if (arg == QLatin1String("--quiet"))
            options.quiet = true;
        else if (arg == QLatin1String("--pseudo-locales"))
            options.pseudoLocales = true;
        else if (arg == QLatin1String("--qt-from-system"))
            options.qtFromSystem = true;
        else if (arg == QLatin1String("--lrelease"))
            options.lrelease = value();
        else if (arg == QLatin1String("--lconvert"))
            options.lconvert = value();
        else if (arg == QLatin1String("--out"))
            options.out = value();
        else if (arg == QLatin1String("--qrc"))
            options.qrc = value();
        else if (arg == QLatin1String("--qt-translations"))
            options.qtTranslations = value();
        else if (arg == QLatin1String("--qt-catalogue"))
            options.qtCatalogues.append(value());
        else if (arg == QLatin1String("--lrelease-option"))
            options.lreleaseOptions.append(value());
        else if (arg.startsWith(QLatin1String("--")))
            usage();
        else
            options.sources.append(arg);
    }
    if (options.sources.isEmpty())
        usage();
    if (!options.plan
        && (options.lrelease.isEmpty() || options.out.isEmpty() || options.qrc.isEmpty()))
        usage();
    if (!options.qtCatalogues.isEmpty() && options.qtTranslations.isEmpty())
        usage();
    if (!options.plan && !options.qtCatalogues.isEmpty() && options.lconvert.isEmpty())
        usage();
    return options;
}

// Runs each command, several at a time; fails with the output of the first that fails.
void runAll(const QList<QStringList> &commands)
{
    const int parallel = qMax(1, QThread::idealThreadCount());
    QList<QProcess *> running;
    int next = 0;
    auto finish = [&](QProcess *process) {
        process->waitForFinished(-1);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
            fail(QStringLiteral("%1 %2 failed:\n%3")
                     .arg(process->program(), process->arguments().join(QLatin1Char(' ')),
                         QString::fromLocal8Bit(process->readAll())));
        }
        delete process;
    };
    while (next < commands.size() || !running.isEmpty()) {
        while (next < commands.size() && running.size() < parallel) {
            auto *process = new QProcess;
            process->setProcessChannelMode(QProcess::MergedChannels);
            const QStringList &command = commands.at(next++);
            process->start(command.first(), command.mid(1));
            if (!process->waitForStarted(-1))
                fail(QStringLiteral("cannot run %1").arg(command.first()));
            running.append(process);
        }
        finish(running.takeFirst());
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Every message of any of the catalogues, once, by context in the order first met.
QList<const Message *> unionOf(const QList<const Catalogue *> &catalogues)
{
    QStringList contexts;
    QHash<QString, QList<const Message *>> byContext;
    QSet<QString> seen;
    for (const Catalogue *catalogue : catalogues) {
        for (const Message &message : catalogue->messages) {
            if (seen.contains(key(message)))
                continue;
            seen.insert(key(message));
            if (!byContext.contains(message.context))
                contexts.append(message.context);
            byContext[message.context].append(&message);
        }
    }
    QList<const Message *> set;
    for (const QString &context : qAsConst(contexts))
        set += byContext.value(context);
    return set;
}

// Writes a catalogue of the source texts of the messages: English, so that every plural form
// reads as the source text whatever rules the catalogue asking it has.
// The forms a catalogue the tool writes gives a message: its source text, or a pseudo-locale's.
using Forms = std::function<QStringList(const Message &)>;

QStringList sourceForms(const Message &message)
{
    return message.numerus ? QStringList { message.source, message.source }
                           : QStringList { message.source };
}

void writeSourceTexts(
    const QList<const Message *> &messages, const QString &ts, const Forms &forms = sourceForms)
{
    QFile file(ts);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(ts));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("en"));
    QString context;
    bool open = false;
    for (const Message *message : messages) {
        if (!open || message->context != context) {
            if (open)
                xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("context"));
            writeText(xml, QStringLiteral("name"), message->context);
            context = message->context;
            open = true;
        }
        writeMessage(xml, *message, QString(), forms(*message));
    }
    xml.writeEndDocument();
    if (!file.flush())
        fail(QStringLiteral("cannot write %1").arg(ts));
}

// What passes from one stage of a run to the next.
struct Job
{
    Options options;
    std::vector<Catalogue> read; // each source as read, by its place in options.sources
    plan::Plan plan;
    QList<int> inputOf; // plan file -> its place in options.sources
    QList<QStringList> qtFiles; // plan catalogue -> Qt's files of its language, in order
    // plan file of a catalogue of dependencies alone (qt_fr.ts) -> what its dependencies
    // resolve to: a plan file (its index) or one of Qt's files (its path)
    QHash<int, QList<QPair<int, QString>>> resolved;
    QStringList summary; // one line each
};

// Reads every source, in parallel. The first on this thread: Qt 5 sets up its text codecs on
// first use, under a lock that ThreadSanitizer cannot see in an uninstrumented Qt.
void readSources(Job &job)
{
    const QStringList &paths = job.options.sources;
    job.read.resize(paths.size());
    job.read[0] = readCatalogue(paths.at(0));
    parallelFor(
        int(paths.size()) - 1, [&](int i) { job.read[i + 1] = readCatalogue(paths.at(i + 1)); });
}

void planJob(Job &job)
{
    QList<plan::SourceInput> inputs;
    for (const Catalogue &catalogue : job.read)
        inputs.append({ catalogue.path, catalogue.language, catalogue.sourceLanguage });
    job.plan = plan::planSources(inputs, job.options.qtCatalogues);
    if (!job.plan.error.isEmpty())
        fail(job.plan.error);
    // The pseudo-locales: two more languages of the set's source texts, in English's formats.
    if (job.options.pseudoLocales && !job.plan.catalogues.isEmpty()) {
        for (const char *key : { corvessa::pseudo::accentedKey, corvessa::pseudo::mirroredKey }) {
            plan::PlannedCatalogue catalogue;
            catalogue.key = QLatin1String(key);
            catalogue.resource = job.plan.base.isEmpty()
                ? catalogue.key
                : plan::resourceBase(job.plan.base) + QLatin1Char('_') + catalogue.key;
            catalogue.locale = plan::parseLocale(QStringLiteral("en"));
            catalogue.pseudo = true;
            job.plan.catalogues.append(catalogue);
        }
    }
    for (const plan::SourceFile &file : job.plan.files)
        job.inputOf.append(job.options.sources.indexOf(file.path));
}

// Whether a .qm file holds messages of its own: Qt's old qt_xx.qm is one of a language's whole
// catalogue in some languages (Swedish, Galician) and one of dependencies alone in others.
bool holdsMessages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(64 << 20);
    if (bytes.size() < int(sizeof corvessa::qm::magic)
        || memcmp(bytes.constData(), corvessa::qm::magic, sizeof corvessa::qm::magic) != 0)
        return false;
    bool messages = false;
    corvessa::qm::forEachBlock(reinterpret_cast<const uchar *>(bytes.constData()),
        quint64(bytes.size()), [&](const corvessa::qm::Block &block) {
            messages = messages || (block.tag == corvessa::qm::Messages && block.size > 0);
            return !messages;
        });
    return messages;
}

// The locales Qt has a catalogue <name>_<locale>.qm of.
QStringList qtLocales(const QString &dir, const QString &name, bool withMessagesOnly)
{
    const QString prefix = name + QLatin1Char('_');
    QStringList locales;
    for (const QString &file :
        QDir(dir).entryList({ prefix + QStringLiteral("*.qm") }, QDir::Files)) {
        if (!withMessagesOnly || holdsMessages(dir + QLatin1Char('/') + file))
            locales.append(file.mid(prefix.size(), file.size() - prefix.size() - 3));
    }
    return locales;
}

// Qt's catalogues of each language: the same locale, else the closest of the same language and
// script; for qtbase, where Qt ships no qtbase_xx.qm, its whole old qt_xx.qm. What is still
// missing, and the host has no copy of its own for, is said in the summary.
void chooseQtCatalogues(Job &job)
{
    const Options &options = job.options;
    for (int i = 0; i < job.plan.catalogues.size(); ++i)
        job.qtFiles.append(QStringList());
    QStringList lacking;
    for (const QString &name : options.qtCatalogues) {
        const QStringList available = qtLocales(options.qtTranslations, name, false);
        const bool base = name == QLatin1String("qtbase");
        const QStringList old
            = base ? qtLocales(options.qtTranslations, QStringLiteral("qt"), true) : QStringList();
        QStringList lacks;
        for (int i = 0; i < job.plan.catalogues.size(); ++i) {
            const plan::PlannedCatalogue &catalogue = job.plan.catalogues.at(i);
            if (plan::isEnglish(catalogue.locale) || catalogue.pseudo)
                continue;
            QString file;
            const QString closest = plan::closestLocale(catalogue.locale, available);
            if (!closest.isEmpty()) {
                file = name + QLatin1Char('_') + closest;
            } else if (base && !plan::closestLocale(catalogue.locale, old).isEmpty()) {
                file = QStringLiteral("qt_") + plan::closestLocale(catalogue.locale, old);
            }
            const bool ownCopy = std::any_of(catalogue.sources.begin(), catalogue.sources.end(),
                [&](int source) { return job.plan.files.at(source).qtCopy; });
            if (!file.isEmpty())
                job.qtFiles[i].append(
                    options.qtTranslations + QLatin1Char('/') + file + QStringLiteral(".qm"));
            else if (!ownCopy)
                lacks.append(catalogue.key);
        }
        if (!lacks.isEmpty())
            lacking.append(QStringLiteral("%1 for %2").arg(name, lacks.join(QStringLiteral(", "))));
    }
    if (!lacking.isEmpty()) {
        job.summary.append(QStringLiteral("Qt has no catalogue of its own texts of %1, which "
                                          "read as Qt's source texts there")
                               .arg(lacking.join(QStringLiteral("; "))));
    }
}

// A source of dependencies alone (Qt's meta catalogues, qt_fr.ts) would compile to a catalogue
// whose dependencies are nowhere beside it, and that no translator can load: it is replaced by
// what its dependencies name, among the files given and in Qt's translations directory.
void resolveDependencies(Job &job)
{
    for (int i = 0; i < job.plan.files.size(); ++i) {
        const Catalogue &catalogue = job.read.at(job.inputOf.at(i));
        if (catalogue.dependencies.isEmpty())
            continue;
        if (!catalogue.messages.isEmpty()) {
            fail(QStringLiteral("%1 holds messages and dependencies both: give its messages "
                                "a file of their own")
                     .arg(catalogue.path));
        }
        QList<QPair<int, QString>> parts;
        QStringList missing;
        for (const QString &name : catalogue.dependencies) {
            int found = -1;
            for (int j = 0; j < job.plan.files.size() && found < 0; ++j) {
                if (j != i && job.plan.files.at(j).fileName == name + QStringLiteral(".ts"))
                    found = j;
            }
            const QString qt
                = job.options.qtTranslations + QLatin1Char('/') + name + QStringLiteral(".qm");
            if (found >= 0)
                parts.append({ found, QString() });
            else if (!job.options.qtTranslations.isEmpty() && QFileInfo(qt).isFile())
                parts.append({ -1, qt });
            else
                missing.append(name);
        }
        job.resolved.insert(i, parts);
        if (!missing.isEmpty()) {
            job.summary.append(
                QStringLiteral("%1 depends on %2, which neither the files given "
                               "nor Qt's translations hold")
                    .arg(job.plan.files.at(i).fileName, missing.join(QStringLiteral(", "))));
        }
    }
}

// What the host gets beyond the five languages, a line for each kind.
void summarise(Job &job)
{
    QStringList outside;
    QStringList standIns;
    for (const plan::PlannedCatalogue &catalogue : job.plan.catalogues) {
        if (catalogue.pseudo)
            continue;
        if (catalogue.sources.isEmpty())
            standIns.append(catalogue.key);
        else if (plan::suffixOfKey(catalogue.key).isEmpty())
            outside.append(catalogue.key);
    }
    QStringList summary;
    if (!outside.isEmpty()) {
        summary.append(QStringLiteral("keys outside the library's five, which setCurrentLanguage() "
                                      "switches to without a locale and corvessaSetLanguage() "
                                      "with theirs: %1")
                           .arg(outside.join(QStringLiteral(", "))));
    }
    if (!standIns.isEmpty()) {
        summary.append(QStringLiteral("the source texts stand in for %1")
                           .arg(standIns.join(QStringLiteral(", "))));
    }
    if (!job.plan.templates.isEmpty()) {
        summary.append(QStringLiteral("left out as templates, naming no language and declaring "
                                      "none: %1")
                           .arg(job.plan.templates.join(QStringLiteral(", "))));
    }
    summary += job.plan.notes;
    job.summary = summary + job.summary;
    if (!job.options.quiet) {
        for (const QString &line : qAsConst(job.summary))
            std::fprintf(stderr, "%s.\n", qUtf8Printable(line));
    }
}

void printPlan(const Job &job)
{
    for (int i = 0; i < job.plan.catalogues.size(); ++i) {
        const plan::PlannedCatalogue &catalogue = job.plan.catalogues.at(i);
        const auto line = [&](const QString &file) {
            std::printf("%s -> %s -> %s.qm\n", qUtf8Printable(file), qUtf8Printable(catalogue.key),
                qUtf8Printable(catalogue.resource));
        };
        for (int source : catalogue.sources)
            line(job.plan.files.at(source).fileName);
        if (catalogue.pseudo)
            line(QStringLiteral("(pseudo-locale)"));
        else if (catalogue.sources.isEmpty())
            line(QStringLiteral("(source texts)"));
        for (const QString &file : job.qtFiles.value(i))
            line(QFileInfo(file).fileName());
        if (job.qtFiles.value(i).isEmpty() && !job.options.qtCatalogues.isEmpty())
            line(QStringLiteral("(Qt's source texts)"));
    }
}

// A name for a file of the collection: what the name of a source holds beyond letters,
// digits, '_', '+' and '-' written '-', so that a catalogue names it as a dependency safely.
QString plainName(const QString &fileName)
{
    QString name = fileName.endsWith(QLatin1String(".ts"), Qt::CaseInsensitive)
        ? fileName.chopped(3)
        : fileName;
    for (QChar &c : name) {
        const ushort u = c.unicode();
        if (!(u < 0x80 && (QChar(u).isLetterOrNumber() || u == '_' || u == '+' || u == '-')))
            c = QLatin1Char('-');
    }
    return name;
}

// The files of the collection and the runs that make them.
struct Build
{
    QString staging; // lrelease's output of each source, by its place in options.sources
    QString shared; // <out>/corvessa/<name>: the files the catalogues of ":/qm" depend on
    QString sharedName; // its path below <out>, and its prefix in the resources
    QString complete; // the sources the tool writes
    QStringList listed; // the files of ":/qm"
    QStringList beside; // the files they depend on, by their path below the shared folder
    QList<QStringList> runs; // lrelease runs of the catalogues the tool writes
    QList<QPair<QString, QString>> moves; // lrelease's output into its place
    QStringList plainOf; // plan file -> its name below the shared folder, without ".qm"
    QStringList qtEmbedded; // Qt's files, each once
    bool hostTexts = false; // whether there is a catalogue of the set's source texts
    bool qtTexts = false; // whether there is one of Qt's source texts
};

QString stagedOf(const Build &build, int input)
{
    return build.staging + QStringLiteral("/%1.qm").arg(input);
}

// lrelease takes the plural rules from the language: Qt 6's finds none in "sr@latin", so with
// Qt 6 such a file is compiled from a copy whose language is named as QLocale writes it,
// sr_Latn. Qt 5's lrelease reads the name as it is, and its output is taken as it is.
QList<QStringList> renamedRuns(const Job &job, const Build &build)
{
    QList<QStringList> runs;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    for (int i = 0; i < int(job.read.size()); ++i) {
        const Catalogue &catalogue = job.read.at(i);
        const plan::LocaleName named = plan::parseLocale(catalogue.language);
        if (!catalogue.language.contains(QLatin1Char('@')) || named.isEmpty())
            continue;
        QFile original(catalogue.path);
        if (!original.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(catalogue.path));
        QByteArray bytes = original.readAll();
        const QByteArray attribute = "language=\"" + catalogue.language.toUtf8() + '"';
        const int at = bytes.indexOf(attribute);
        if (at < 0)
            continue;
        bytes.replace(at, attribute.size(), "language=\"" + named.localeName().toUtf8() + '"');
        const QString copy = build.complete + QStringLiteral("/named-%1.ts").arg(i);
        writeFile(copy, bytes);
        runs.append(QStringList { job.options.lrelease, QStringLiteral("-silent") }
            + job.options.lreleaseOptions
            + QStringList { copy, QStringLiteral("-qm"), stagedOf(build, i) });
    }
#else
    Q_UNUSED(job);
    Q_UNUSED(build);
#endif
    return runs;
}

void makeDirectories(const Job &job, Build &build)
{
    const Options &options = job.options;
    build.staging = options.out + QStringLiteral("/staging");
    build.sharedName = corvessa::parts::folder() + QFileInfo(options.qrc).completeBaseName();
    build.shared = options.out + QLatin1Char('/') + build.sharedName;
    build.complete = options.out + QStringLiteral("/complete");
    for (const QString &dir : { build.staging, options.out + QStringLiteral("/qm"), build.complete,
             build.shared + QStringLiteral("/plain"), build.shared + QStringLiteral("/source"),
             build.shared + QStringLiteral("/qt"), build.shared + QStringLiteral("/pseudo"),
             build.shared + QStringLiteral("/system") }) {
        if (!QDir().mkpath(dir))
            fail(QStringLiteral("cannot make %1").arg(dir));
    }
}

// The host's files as lrelease ships them, each under a name of its own below the shared
// folder; the ones of dependencies alone are not compiled (their dependencies are).
QList<QStringList> placePlainCatalogues(const Job &job, Build &build)
{
    QList<QStringList> runs;
    QSet<QString> taken;
    for (int i = 0; i < job.plan.files.size(); ++i) {
        QString name = QStringLiteral("plain/") + plainName(job.plan.files.at(i).fileName);
        while (taken.contains(name))
            name += QStringLiteral("-%1").arg(i);
        taken.insert(name);
        build.plainOf.append(name);
        if (job.resolved.contains(i))
            continue;
        const int input = job.inputOf.at(i);
        runs.append(QStringList { job.options.lrelease, QStringLiteral("-silent") }
            + job.options.lreleaseOptions
            + QStringList {
                job.options.sources.at(input), QStringLiteral("-qm"), stagedOf(build, input) });
        build.moves.append({ stagedOf(build, input),
            build.shared + QLatin1Char('/') + name + QStringLiteral(".qm") });
        build.beside.append(name + QStringLiteral(".qm"));
    }
    return runs;
}

// A catalogue of the source texts of every message of the catalogues, written to
// <complete>/<ts> and compiled to <name>.qm below the shared folder; false when they hold no
// message.
bool addStandIn(const QList<const Catalogue *> &catalogues, const QString &ts, const QString &name,
    const QStringList &lreleaseOptions, const Options &options, Build &build)
{
    const QList<const Message *> messages = unionOf(catalogues);
    if (messages.isEmpty())
        return false;
    const QString path = build.complete + QLatin1Char('/') + ts;
    writeSourceTexts(messages, path);
    build.runs.append(QStringList { options.lrelease, QStringLiteral("-silent") } + lreleaseOptions
        + QStringList { path, QStringLiteral("-qm"),
            build.shared + QLatin1Char('/') + name + QStringLiteral(".qm") });
    build.beside.append(name + QStringLiteral(".qm"));
    return true;
}

// Qt's own line that decides the layout's direction, which a pseudo-locale answers itself.
Message layoutDirection()
{
    Message message;
    message.context = QStringLiteral("QGuiApplication");
    message.source = QStringLiteral("QT_LAYOUT_DIRECTION");
    message.comment = QStringLiteral(
        "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in "
        "right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.");
    return message;
}

// The catalogues of the pseudo-locales, of every message of the set: accented and longer, or
// inside a right-to-left override, each length variant on its own; the mirrored one lays the
// application out right to left.
void addPseudoLocales(const Job &job, Build &build)
{
    QList<const Catalogue *> members;
    for (int input : job.inputOf)
        members.append(&job.read.at(input));
    const Message direction = layoutDirection();
    for (const plan::PlannedCatalogue &catalogue : job.plan.catalogues) {
        if (!catalogue.pseudo)
            continue;
        const bool mirror = catalogue.key == QLatin1String(corvessa::pseudo::mirroredKey);
        QList<const Message *> messages = unionOf(members);
        const bool hasDirection = std::any_of(messages.begin(), messages.end(),
            [&](const Message *m) { return key(*m) == key(direction); });
        if (!hasDirection)
            messages.append(&direction);
        const auto forms = [&](const Message &message) {
            if (key(message) == key(direction))
                return QStringList { mirror ? QStringLiteral("RTL") : QStringLiteral("LTR") };
            QStringList variants = message.source.split(QChar(variantSeparator));
            for (QString &variant : variants)
                variant = mirror ? corvessa::pseudo::mirrored(variant)
                                 : corvessa::pseudo::accented(variant);
            const QString text = variants.join(QChar(variantSeparator));
            return message.numerus ? QStringList { text, text } : QStringList { text };
        };
        const QString ts
            = build.complete + QLatin1Char('/') + catalogue.key + QStringLiteral(".ts");
        writeSourceTexts(messages, ts, forms);
        build.runs.append(QStringList { job.options.lrelease, QStringLiteral("-silent") }
            + job.options.lreleaseOptions
            + QStringList { ts, QStringLiteral("-qm"),
                build.shared + QStringLiteral("/pseudo/") + catalogue.key
                    + QStringLiteral(".qm") });
        build.beside.append(corvessa::parts::pseudo() + catalogue.key + QStringLiteral(".qm"));
    }
}

// Qt's files that any language takes, copied beside ":/qm" once each, and one catalogue of
// their source texts (read with lconvert), which stands in where a language has none of Qt's.
void embedQtCatalogues(const Job &job, Build &build)
{
    for (const QStringList &files : job.qtFiles) {
        for (const QString &file : files) {
            if (!build.qtEmbedded.contains(file))
                build.qtEmbedded.append(file);
        }
    }
    for (const auto &parts : job.resolved) {
        for (const auto &part : parts) {
            if (part.first < 0 && !build.qtEmbedded.contains(part.second))
                build.qtEmbedded.append(part.second);
        }
    }
    if (build.qtEmbedded.isEmpty())
        return;
    if (job.options.lconvert.isEmpty())
        fail(QStringLiteral("Qt's catalogues need --lconvert"));
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no temporary directory"));
    QList<QStringList> conversions;
    for (int i = 0; i < build.qtEmbedded.size(); ++i) {
        conversions.append(
            QStringList { job.options.lconvert, QStringLiteral("-i"), build.qtEmbedded.at(i),
                QStringLiteral("-o"), scratch.filePath(QStringLiteral("%1.ts").arg(i)) });
    }
    runAll(conversions);
    std::vector<Catalogue> converted;
    converted.reserve(build.qtEmbedded.size());
    QList<const Catalogue *> all;
    for (int i = 0; i < build.qtEmbedded.size(); ++i) {
        const QString &file = build.qtEmbedded.at(i);
        const QString name = QFileInfo(file).fileName();
        // From the system, Qt's files are read at run time where they are, and only their
        // source texts are embedded.
        if (!job.options.qtFromSystem) {
            const QString copy = build.shared + QLatin1Char('/') + corvessa::parts::qt() + name;
            QFile::remove(copy);
            if (!QFile::copy(file, copy))
                fail(QStringLiteral("cannot copy %1 to %2").arg(file, copy));
            build.beside.append(corvessa::parts::qt() + name);
        }
        converted.push_back(readCatalogue(scratch.filePath(QStringLiteral("%1.ts").arg(i))));
        all.append(&converted.back());
    }
    build.qtTexts = addStandIn(all, QStringLiteral("qt-source.ts"),
        corvessa::parts::qtSourceTexts(), {}, job.options, build);
}

// The files of the collection catalogue i of the plan depends on, by their path below the
// shared folder, in the order they answer. From the system, Qt's files of the language are one
// part, system/<resource>, where the first of them stands, and they are written to system.
QStringList partsOf(const Job &job, const Build &build, int i, QStringList *system)
{
    const plan::PlannedCatalogue &catalogue = job.plan.catalogues.at(i);
    QStringList parts;
    const auto add = [&](const QString &file) {
        if (!parts.contains(file))
            parts.append(file);
    };
    const auto addQt = [&](const QString &file) {
        if (!job.options.qtFromSystem) {
            add(corvessa::parts::qt() + QFileInfo(file).completeBaseName());
            return;
        }
        add(corvessa::parts::system() + catalogue.resource);
        const QString absolute = QFileInfo(file).absoluteFilePath();
        if (!system->contains(absolute))
            system->append(absolute);
    };
    for (int source : catalogue.sources) {
        if (!job.resolved.contains(source)) {
            add(build.plainOf.at(source));
            continue;
        }
        for (const auto &part : job.resolved.value(source)) {
            if (part.first >= 0)
                add(build.plainOf.at(part.first));
            else
                addQt(part.second);
        }
    }
    for (const QString &file : job.qtFiles.value(i))
        addQt(file);
    const bool fallThrough = job.options.fallThrough;
    if (catalogue.pseudo)
        add(corvessa::parts::pseudo() + catalogue.key);
    else if (build.hostTexts && (!fallThrough || catalogue.sources.isEmpty()))
        add(corvessa::parts::sourceTexts());
    if (build.qtTexts && (!fallThrough || job.qtFiles.value(i).isEmpty()))
        add(corvessa::parts::qtSourceTexts());
    return parts;
}

// The catalogue of ":/qm" of each language: no message of its own, only its dependencies, in
// the order they answer: the host's own files, the host's copies of Qt's catalogues, Qt's own
// files, then the set's source texts and Qt's. With --fall-through the source texts only where
// the language has nothing else, and a language of one file with nothing of Qt's is that
// file's lrelease output itself.
void writeLanguageCatalogues(const Job &job, Build &build)
{
    QList<QStringList> partsOfEach;
    for (int i = 0; i < job.plan.catalogues.size(); ++i) {
        const plan::PlannedCatalogue &catalogue = job.plan.catalogues.at(i);
        build.listed.append(
            job.options.out + QStringLiteral("/qm/") + catalogue.resource + QStringLiteral(".qm"));
        QStringList system;
        partsOfEach.append(partsOf(job, build, i, &system));
        if (system.isEmpty())
            continue;
        // The system's files by their absolute paths, as Qt names a dependency, without ".qm".
        for (QString &file : system) {
            if (file.endsWith(QLatin1String(".qm")))
                file.chop(3);
        }
        const QString part = corvessa::parts::system() + catalogue.resource;
        writeFile(build.shared + QLatin1Char('/') + part + QStringLiteral(".qm"),
            corvessa::dependentCatalogue(catalogue.locale.localeName(), system));
        build.beside.append(part + QStringLiteral(".qm"));
    }
    for (int i = 0; i < job.plan.catalogues.size(); ++i) {
        const plan::PlannedCatalogue &catalogue = job.plan.catalogues.at(i);
        const QStringList &parts = partsOfEach.at(i);
        const QString &qm = build.listed.at(i);
        const int only = catalogue.sources.size() == 1 ? catalogue.sources.first() : -1;
        const QString plain = only < 0 ? QString() : build.plainOf.at(only);
        const bool alone = only >= 0 && !job.resolved.contains(only)
            && parts == QStringList { plain }
            && std::count_if(partsOfEach.begin(), partsOfEach.end(),
                   [&](const QStringList &p) { return p.contains(plain); })
                == 1;
        if (job.options.fallThrough && alone) {
            // lrelease's output itself, in ":/qm".
            const QString placed = build.shared + QLatin1Char('/') + plain + QStringLiteral(".qm");
            for (auto &move : build.moves) {
                if (move.second == placed)
                    move.second = qm;
            }
            build.beside.removeAll(plain + QStringLiteral(".qm"));
            continue;
        }
        // A catalogue names its dependencies from its own directory.
        QStringList dependencies;
        for (const QString &part : parts)
            dependencies.append(QStringLiteral("../") + build.sharedName + QLatin1Char('/') + part);
        writeFile(qm, corvessa::dependentCatalogue(catalogue.locale.localeName(), dependencies));
    }
}

// How much of the set each language translates, as lrelease counts it (a message whose
// translation is finished), for the menus that show it: "KEY<TAB>FINISHED<TAB>MESSAGES", a line
// a language, in <shared>/languages. A stand-in of the source texts translates everything.
void writeTranslatedShares(const Job &job, Build &build)
{
    QSet<QString> all;
    for (int input : job.inputOf) {
        for (const Message &message : job.read.at(input).messages)
            all.insert(key(message));
    }
    QByteArray lines;
    for (const plan::PlannedCatalogue &catalogue : job.plan.catalogues) {
        QSet<QString> finished;
        for (int source : catalogue.sources) {
            for (const Message &message : job.read.at(job.inputOf.at(source)).messages) {
                if (message.type.isEmpty())
                    finished.insert(key(message));
            }
        }
        const int count = catalogue.sources.isEmpty() ? int(all.size()) : int(finished.size());
        lines += catalogue.key.toUtf8() + '\t' + QByteArray::number(count) + '\t'
            + QByteArray::number(int(all.size())) + '\n';
    }
    writeFile(build.shared + QStringLiteral("/languages"), lines);
    build.beside.append(QStringLiteral("languages"));
}

// By absolute path, under the name it is found by; escaped, as names may hold '&' or '<'.
void writeCollection(const Job &job, const Build &build)
{
    const auto entry = [](const QString &alias, const QString &path) {
        return QStringLiteral("        <file alias=\"%1\">%2</file>\n")
            .arg(alias.toHtmlEscaped(), QFileInfo(path).absoluteFilePath().toHtmlEscaped());
    };
    QString collection
        = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/qm\">\n");
    for (const QString &qm : build.listed)
        collection += entry(QFileInfo(qm).fileName(), qm);
    collection += QStringLiteral("    </qresource>\n");
    if (!build.beside.isEmpty()) {
        collection += QStringLiteral("    <qresource prefix=\"/%1\">\n")
                          .arg(build.sharedName.toHtmlEscaped());
        for (const QString &file : build.beside)
            collection += entry(file, build.shared + QLatin1Char('/') + file);
        collection += QStringLiteral("    </qresource>\n");
    }
    collection += QStringLiteral("</RCC>\n");
    writeFile(job.options.qrc, collection.toUtf8());
}

void buildCollection(const Job &job)
{
    Build build;
    makeDirectories(job, build);
    // lrelease's output of each source, compiled while the rest is made.
    const QList<QStringList> plainRuns = placePlainCatalogues(job, build);
    QString plainFailed;
    std::thread plainRound([&plainRuns, &plainFailed] {
        try {
            runAll(plainRuns);
        } catch (const Failure &failure) {
            plainFailed = failure.why;
        }
    });
    struct Joined
    {
        std::thread &thread;
        ~Joined()
        {
            if (thread.joinable())
                thread.join();
        }
    } joined { plainRound };

    QList<const Catalogue *> members;
    for (int input : job.inputOf)
        members.append(&job.read.at(input));
    // The mirrored pseudo-locale answers Qt's line of the layout's direction: every other
    // language answers it too, with the source text, so that none shows the mirrored answer
    // of an earlier switch.
    Catalogue direction;
    if (job.options.pseudoLocales) {
        direction.messages.append(layoutDirection());
        members.append(&direction);
    }
    // With --fall-through only a language of the source texts alone needs them.
    const bool standIn = std::any_of(job.plan.catalogues.begin(), job.plan.catalogues.end(),
        [](const plan::PlannedCatalogue &c) { return c.sources.isEmpty(); });
    if (standIn || !job.options.fallThrough)
        build.hostTexts = addStandIn(members, QStringLiteral("source-texts.ts"),
            corvessa::parts::sourceTexts(), job.options.lreleaseOptions, job.options, build);
    embedQtCatalogues(job, build);
    if (job.options.pseudoLocales)
        addPseudoLocales(job, build);
    writeLanguageCatalogues(job, build);
    writeTranslatedShares(job, build);

    plainRound.join();
    if (!plainFailed.isEmpty())
        fail(plainFailed);
    runAll(build.runs + renamedRuns(job, build));
    for (const auto &move : qAsConst(build.moves)) {
        QFile::remove(move.second);
        if (!QFile::rename(move.first, move.second))
            fail(QStringLiteral("cannot move %1 to %2").arg(move.first, move.second));
    }
    writeCollection(job, build);
}

} // namespace

int run(const Options &options)
{
    Job job;
    job.options = options;
    readSources(job);
    planJob(job);
    if (!options.qtCatalogues.isEmpty())
        chooseQtCatalogues(job);
    resolveDependencies(job);
    summarise(job);
    if (options.plan)
        printPlan(job);
    else
        buildCollection(job);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(parseOptions(app.arguments().mid(1)));
    } catch (const Usage &) {
        printUsage();
        return 2;
    } catch (const Failure &failure) {
        std::fprintf(stderr, "corvessa-tscomplete: %s\n", qPrintable(failure.why));
        return 1;
    }
}
