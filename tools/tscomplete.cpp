// SPDX-License-Identifier: BSD-3-Clause
// corvessa-tscomplete: compiles the translation sources of one host target into the catalogues
// QCorvessa finds under ":/qm", and plans them. The CMake helper and the qmake feature both run
// it, so that which key a file gets, and under which name it is compiled, is decided here alone.
//
//   corvessa-tscomplete --plan [QT OPTIONS] FILE.ts...
//   corvessa-tscomplete --lrelease LRELEASE --out DIR --qrc FILE.qrc [QT OPTIONS]
//                       [--fall-through] [--quiet] [--lrelease-option OPTION]... FILE.ts...
//   QT OPTIONS: --qt-translations DIR [--lconvert LCONVERT] --qt-catalogue NAME...
//
// The files of one base name (app_*.ts, app_sr@latin.ts too) are a set. Each of the library's
// five keys takes one file of its language (see catalogueplan.h); every other file is filed
// under the lower-case BCP 47 tag of its locale (app_pt_PT.ts compiles to app_pt-pt.qm). A set
// without a catalogue of its source language gets one of its source texts, so that English can
// always be chosen.
//
// Each language's catalogue answers every message of the set: what lrelease ships of its file,
// byte for byte, asked first, then one catalogue of the set's source texts. The translators of
// languages chosen earlier stay installed behind the current one, so a gap in the current
// catalogue would show an earlier language. So a catalogue in ":/qm" holds no message of its
// own: it depends on the two, which lie beside ":/qm" (under ":/corvessa/<name>", where no scan
// lists them), and Qt asks them in that order. --fall-through puts lrelease's output itself in
// ":/qm", so that an earlier language answers what the current one leaves open.
//
// --qt-catalogue qtbase adds Qt's own catalogue of each language (from --qt-translations),
// filed under the same keys and made the same way: Qt's own file, once however many keys take
// it, then one catalogue of Qt's source texts (read with lconvert). A locale Qt lacks takes the
// closest one of the same language and script (pt_PT takes pt_BR); a language Qt has nothing
// of, the source texts alone.
//
// --plan prints "FILE -> KEY -> RESOURCE.qm" for each catalogue and writes nothing. Both modes
// print one summary of what the host gets beyond the five languages on stderr (unless
// --quiet), and fail, naming both, when two files would compile to one resource name. Each
// IN.ts is read, never written; --lrelease-option passes an option to every lrelease run.

#include "catalogueplan.h"
#include "tsfile.h"

#include <qmcheck_p.h>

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
        "                           [--fall-through] [--quiet] [--lrelease-option OPTION]... "
        "FILE.ts...\n"
        "QT OPTIONS: --qt-translations DIR [--lconvert LCONVERT] --qt-catalogue NAME...\n");
}

struct Options
{
    bool plan = false;
    bool fallThrough = false;
    bool quiet = false;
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

// What Qt's catalogue of one language is made from.
struct QtChoice
{
    QString key;
    QString resource;
    QString file; // Qt's .qm file, or empty for the source texts
    QString language; // the language the catalogue is marked with
};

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
void writeSourceTexts(const QList<const Message *> &messages, const QString &ts)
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
        writeMessage(xml, *message, QString(),
            message->numerus ? QStringList { message->source, message->source }
                             : QStringList { message->source });
    }
    xml.writeEndDocument();
    if (!file.flush())
        fail(QStringLiteral("cannot write %1").arg(ts));
}

} // namespace

int run(const Options &options)
{
    // What lrelease ships of each source, compiled while the sources are read. Each language's
    // catalogue in ":/qm" is exactly that, asked first, and then one catalogue of the set's
    // source texts, which answers what it leaves open.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no temporary directory"));
    const QString staging = options.out + QStringLiteral("/staging");
    if (!options.plan && !QDir().mkpath(staging))
        fail(QStringLiteral("cannot make %1").arg(staging));
    const auto plainOf
        = [&staging](int source) { return staging + QStringLiteral("/%1.qm").arg(source); };
    QList<QStringList> plainRuns;
    for (int i = 0; i < options.sources.size() && !options.plan; ++i) {
        plainRuns.append(QStringList { options.lrelease, QStringLiteral("-silent") }
            + options.lreleaseOptions
            + QStringList { options.sources.at(i), QStringLiteral("-qm"), plainOf(i) });
    }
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

    // Each source is read once; its sourcelanguage tells the language of its set's stand-in.
    // The first on this thread: Qt 5 sets up its text codecs on first use, under a lock that
    // ThreadSanitizer cannot see in an uninstrumented Qt.
    std::vector<Catalogue> read(options.sources.size());
    read[0] = readCatalogue(options.sources.at(0));
    parallelFor(int(read.size()) - 1,
        [&](int i) { read[i + 1] = readCatalogue(options.sources.at(i + 1)); });
    const QList<Catalogue> sources(read.begin(), read.end());
    QList<QPair<QString, QString>> sourceLanguages;
    for (int i = 0; i < sources.size(); ++i) {
        if (!sources.at(i).sourceLanguage.isEmpty()) {
            sourceLanguages.append({ plan::splitSourceName(options.sources.at(i)).base,
                sources.at(i).sourceLanguage });
        }
    }
    const plan::Plan plan = plan::planSources(options.sources, sourceLanguages);
    if (!plan.error.isEmpty())
        fail(plan.error);

    // The languages the host covers, each with the locale of its first catalogue.
    QStringList keys;
    QList<plan::LocaleName> locales;
    QSet<QString> hostResources;
    for (const plan::Set &set : plan.sets) {
        for (const plan::PlannedCatalogue &catalogue : set.catalogues) {
            hostResources.insert(catalogue.resource);
            if (catalogue.locale.isEmpty() || keys.contains(catalogue.key))
                continue;
            keys.append(catalogue.key);
            locales.append(catalogue.locale);
        }
    }

    // Qt's catalogues of each language: the same locale, else the closest of the same
    // language and script, else the source texts.
    QMap<QString, QList<QtChoice>> qtChoices;
    QStringList qtLacks;
    for (const QString &name : options.qtCatalogues) {
        const QString prefix = name + QLatin1Char('_');
        QStringList available;
        const QStringList files = QDir(options.qtTranslations)
                                      .entryList({ prefix + QStringLiteral("*.qm") }, QDir::Files);
        for (const QString &file : files)
            available.append(file.mid(prefix.size(), file.size() - prefix.size() - 3));
        for (int i = 0; i < keys.size(); ++i) {
            const QString suffix = plan::suffixOfKey(keys.at(i));
            QtChoice choice;
            choice.key = keys.at(i);
            choice.resource = prefix + (suffix.isEmpty() ? keys.at(i) : suffix);
            choice.language = locales.at(i).localeName();
            if (!plan::isEnglish(locales.at(i))) {
                const QString closest = plan::closestLocale(locales.at(i), available);
                if (closest.isEmpty())
                    qtLacks.append(QStringLiteral("%1 (%2)").arg(keys.at(i), name));
                else {
                    choice.file = options.qtTranslations + QLatin1Char('/') + prefix + closest
                        + QStringLiteral(".qm");
                    // Qt's texts keep the plural rules they were written for.
                    choice.language = closest;
                }
            }
            if (hostResources.contains(choice.resource)) {
                fail(QStringLiteral("Qt's %1 catalogue and a file of the host would both compile "
                                    "to %2.qm")
                         .arg(name, choice.resource));
            }
            qtChoices[name].append(choice);
        }
    }

    // What the host gets beyond the five languages, in one line.
    QStringList outside;
    QStringList standIns;
    for (const plan::Set &set : plan.sets) {
        for (const plan::PlannedCatalogue &catalogue : set.catalogues) {
            if (catalogue.source < 0)
                standIns.append(QStringLiteral("%1 (%2)").arg(catalogue.key, set.base));
            else if (plan::suffixOfKey(catalogue.key).isEmpty() && !outside.contains(catalogue.key))
                outside.append(catalogue.key);
        }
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
    if (!qtLacks.isEmpty()) {
        summary.append(QStringLiteral("Qt has no catalogue of its own texts for %1, which read "
                                      "as Qt's source texts there")
                           .arg(qtLacks.join(QStringLiteral(", "))));
    }
    if (!options.quiet && !summary.isEmpty())
        std::fprintf(stderr, "%s.\n", qPrintable(summary.join(QStringLiteral("; "))));

    if (options.plan) {
        for (const plan::Set &set : plan.sets) {
            for (const plan::PlannedCatalogue &catalogue : set.catalogues) {
                const QString file = catalogue.source < 0 ? QStringLiteral("(source texts)")
                                                          : set.files.at(catalogue.source).fileName;
                std::printf("%s -> %s -> %s.qm\n", qUtf8Printable(file),
                    qUtf8Printable(catalogue.key), qUtf8Printable(catalogue.resource));
            }
        }
        for (const auto &choices : qAsConst(qtChoices)) {
            for (const QtChoice &choice : choices) {
                const QString file = choice.file.isEmpty() ? QStringLiteral("(source texts)")
                                                           : QFileInfo(choice.file).fileName();
                std::printf("%s -> %s -> %s.qm\n", qUtf8Printable(file), qUtf8Printable(choice.key),
                    qUtf8Printable(choice.resource));
            }
        }
        return 0;
    }

    // The layout on disk is the layout in the resources: the catalogues of ":/qm" in <out>/qm,
    // and the files they depend on in <out>/corvessa/<name>, which lies beside ":/qm" so that no
    // scan lists it. A catalogue names its dependencies from its own directory.
    const QString sharedName
        = QStringLiteral("corvessa/") + QFileInfo(options.qrc).completeBaseName();
    const QString shared = options.out + QLatin1Char('/') + sharedName;
    const QString complete = options.out + QStringLiteral("/complete");
    for (const QString &dir :
        { options.out + QStringLiteral("/qm"), complete, shared + QStringLiteral("/plain"),
            shared + QStringLiteral("/source"), shared + QStringLiteral("/qt") }) {
        if (!QDir().mkpath(dir))
            fail(QStringLiteral("cannot make %1").arg(dir));
    }
    const auto fromQm = [&sharedName](const QString &file) {
        return QStringLiteral("../") + sharedName + QLatin1Char('/') + file;
    };
    QStringList listed; // the files of ":/qm"
    QStringList beside; // the files they depend on, by their path below the shared folder
    QList<QStringList> runs; // the catalogues of source texts
    QList<QPair<QString, QString>> moves; // a plain catalogue into its place

    for (const plan::Set &set : plan.sets) {
        QList<const Catalogue *> members;
        for (const plan::PlannedCatalogue &planned : set.catalogues) {
            if (planned.source >= 0)
                members.append(
                    &sources.at(options.sources.indexOf(set.files.at(planned.source).path)));
        }
        const QList<const Message *> messages = unionOf(members);
        const bool standIn = std::any_of(set.catalogues.begin(), set.catalogues.end(),
            [](const plan::PlannedCatalogue &c) { return c.source < 0; });
        const QString source = QStringLiteral("source/") + plan::resourceBase(set.base);
        const bool texts = !messages.isEmpty() && (standIn || !options.fallThrough);
        if (texts) {
            const QString ts = complete + QStringLiteral("/source-") + plan::resourceBase(set.base)
                + QStringLiteral(".ts");
            writeSourceTexts(messages, ts);
            runs.append(QStringList { options.lrelease, QStringLiteral("-silent") }
                + options.lreleaseOptions
                + QStringList { ts, QStringLiteral("-qm"),
                    shared + QLatin1Char('/') + source + QStringLiteral(".qm") });
            beside.append(source + QStringLiteral(".qm"));
        }
        for (const plan::PlannedCatalogue &planned : set.catalogues) {
            const QString qm
                = options.out + QStringLiteral("/qm/") + planned.resource + QStringLiteral(".qm");
            listed.append(qm);
            QStringList dependencies;
            QString language = planned.locale.localeName();
            if (planned.source >= 0) {
                const int index = options.sources.indexOf(set.files.at(planned.source).path);
                if (options.fallThrough) {
                    moves.append({ plainOf(index), qm });
                    continue;
                }
                const QString plain
                    = QStringLiteral("plain/") + planned.resource + QStringLiteral(".qm");
                moves.append({ plainOf(index), shared + QLatin1Char('/') + plain });
                beside.append(plain);
                dependencies.append(fromQm(plain.chopped(3)));
                if (!sources.at(index).language.isEmpty())
                    language = sources.at(index).language;
            }
            if (texts)
                dependencies.append(fromQm(source));
            writeFile(qm, corvessa::dependentCatalogue(language, dependencies));
        }
    }

    // Qt's catalogues. Each language's depends on Qt's own file (shared by every key that takes
    // it: pt and pt-pt take qtbase_pt_BR) and then on one catalogue of Qt's source texts.
    QList<QStringList> conversions;
    for (auto it = qtChoices.constBegin(); it != qtChoices.constEnd(); ++it) {
        QStringList files;
        for (const QtChoice &choice : it.value()) {
            if (!choice.file.isEmpty() && !files.contains(choice.file))
                files.append(choice.file);
        }
        for (const QString &file : qAsConst(files)) {
            conversions.append(
                QStringList { options.lconvert, QStringLiteral("-i"), file, QStringLiteral("-o"),
                    scratch.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".ts")) });
        }
    }
    runAll(conversions);
    std::vector<Catalogue> qtRead; // kept for the messages of the catalogues of source texts
    qtRead.reserve(conversions.size());
    for (auto it = qtChoices.constBegin(); it != qtChoices.constEnd(); ++it) {
        QStringList files;
        QList<const Catalogue *> converted;
        for (const QtChoice &choice : it.value()) {
            if (choice.file.isEmpty() || files.contains(choice.file))
                continue;
            files.append(choice.file);
            const QString name = QFileInfo(choice.file).fileName();
            const QString copy = shared + QStringLiteral("/qt/") + name;
            QFile::remove(copy);
            if (!QFile::copy(choice.file, copy))
                fail(QStringLiteral("cannot copy %1 to %2").arg(choice.file, copy));
            beside.append(QStringLiteral("qt/") + name);
            qtRead.push_back(readCatalogue(scratch.filePath(
                QFileInfo(choice.file).completeBaseName() + QStringLiteral(".ts"))));
            converted.append(&qtRead.back());
        }
        const QList<const Message *> messages = unionOf(converted);
        const QString source = QStringLiteral("qt/") + it.key() + QStringLiteral("_source");
        if (!messages.isEmpty()) {
            const QString ts
                = complete + QLatin1Char('/') + it.key() + QStringLiteral("_source.ts");
            writeSourceTexts(messages, ts);
            runs.append(QStringList { options.lrelease, QStringLiteral("-silent"), ts,
                QStringLiteral("-qm"),
                shared + QLatin1Char('/') + source + QStringLiteral(".qm") });
            beside.append(source + QStringLiteral(".qm"));
        }
        for (const QtChoice &choice : it.value()) {
            QStringList dependencies;
            if (!choice.file.isEmpty())
                dependencies.append(
                    fromQm(QStringLiteral("qt/") + QFileInfo(choice.file).completeBaseName()));
            if (!messages.isEmpty() && (choice.file.isEmpty() || !options.fallThrough))
                dependencies.append(fromQm(source));
            const QString qm
                = options.out + QStringLiteral("/qm/") + choice.resource + QStringLiteral(".qm");
            writeFile(qm, corvessa::dependentCatalogue(choice.language, dependencies));
            listed.append(qm);
        }
    }

    plainRound.join();
    if (!plainFailed.isEmpty())
        fail(plainFailed);
    // lrelease takes the plural rules from the language: Qt 6's finds none in "sr@latin", so
    // such a file is compiled again, its language named as QLocale writes it, sr_Latn.
    QList<QStringList> renamed;
    for (int i = 0; i < sources.size(); ++i) {
        const Catalogue &catalogue = sources.at(i);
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
        const QString copy = complete + QStringLiteral("/named-%1.ts").arg(i);
        writeFile(copy, bytes);
        renamed.append(QStringList { options.lrelease, QStringLiteral("-silent") }
            + options.lreleaseOptions + QStringList { copy, QStringLiteral("-qm"), plainOf(i) });
    }
    runAll(runs + renamed);
    for (const auto &move : qAsConst(moves)) {
        QFile::remove(move.second);
        if (!QFile::rename(move.first, move.second))
            fail(QStringLiteral("cannot move %1 to %2").arg(move.first, move.second));
    }

    // By absolute path, under the name it is found by; escaped, as names may hold '&' or '<'.
    const auto entry = [](const QString &alias, const QString &path) {
        return QStringLiteral("        <file alias=\"%1\">%2</file>\n")
            .arg(alias.toHtmlEscaped(), QFileInfo(path).absoluteFilePath().toHtmlEscaped());
    };
    QString collection
        = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/qm\">\n");
    for (const QString &qm : qAsConst(listed))
        collection += entry(QFileInfo(qm).fileName(), qm);
    collection += QStringLiteral("    </qresource>\n");
    if (!beside.isEmpty()) {
        collection
            += QStringLiteral("    <qresource prefix=\"/%1\">\n").arg(sharedName.toHtmlEscaped());
        for (const QString &file : qAsConst(beside))
            collection += entry(file, shared + QLatin1Char('/') + file);
        collection += QStringLiteral("    </qresource>\n");
    }
    collection += QStringLiteral("</RCC>\n");
    writeFile(options.qrc, collection.toUtf8());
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
