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
// always be chosen. Each language's catalogue is completed so that it answers every message of
// the set: the translations stay as lrelease would ship them; where lrelease would ship nothing,
// or a null that makes Qt ask the next translator, the source text stands in. The translators
// of languages chosen earlier stay installed behind the current one, so a gap in the current
// catalogue would show an earlier language. --fall-through compiles the files as they are.
//
// --qt-catalogue qtbase adds Qt's own catalogue of each language (from --qt-translations,
// converted with lconvert), filed under the same keys and completed the same way: the closest
// locale of the same language and script where Qt lacks the locale itself (pt_PT takes pt_BR),
// the source texts where Qt has nothing of the language.
//
// --plan prints "FILE -> KEY -> RESOURCE.qm" for each catalogue and writes nothing. Both modes
// print one summary of what the host gets beyond the five languages on stderr (unless
// --quiet), and fail, naming both, when two files would compile to one resource name. Each
// IN.ts is read, never written. LRELEASE also tells how many plural forms a language has,
// which Qt offers no interface for.

#include "catalogueplan.h"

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
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace plan = corvessa::plan;

// Qt's .ts files join the length variants of one translation with this character.
constexpr ushort variantSeparator = 0x9C;

struct Message
{
    QString context;
    QString source;
    QString comment;
    QString id;
    bool numerus = false;
    QString type; // empty (finished), "unfinished", "obsolete" or "vanished"
    QStringList forms; // the translation, or one entry per plural form
};

struct Catalogue
{
    QString path;
    QString version;
    QString language;
    QString sourceLanguage;
    QList<Message> messages; // in file order, obsolete ones left out
    QList<Message> obsolete; // kept to be written back, as lrelease reads them too
};

QString key(const Message &message)
{
    return message.context + QChar(0) + message.source + QChar(0) + message.comment;
}

// Why the tool stops: main() prints it and exits with 1.
struct Failure
{
    QString why;
};

[[noreturn]] void fail(const QString &why)
{
    throw Failure { why };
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

// The text of the current element up to its end, with <byte value="x1b"/> as the character
// it names and length variants joined as the .ts format joins them.
QString readText(QXmlStreamReader &xml)
{
    QString text;
    int variants = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            const QString value = xml.attributes().value(QLatin1String("value")).toString();
            bool ok = false;
            const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16)
                                                                 : value.toUInt(&ok, 10);
            if (ok)
                text += QChar(ushort(code));
            xml.skipCurrentElement();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("lengthvariant")) {
            if (variants++ > 0)
                text += QChar(variantSeparator);
            text += readText(xml);
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    // Only whitespace between length variants is formatting.
    return variants ? text.trimmed() : text;
}

void readTranslation(QXmlStreamReader &xml, Message *message)
{
    message->type = xml.attributes().value(QLatin1String("type")).toString();
    if (!message->numerus) {
        message->forms = QStringList(readText(xml));
        return;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("numerusform"))
            message->forms.append(readText(xml));
        else
            xml.skipCurrentElement();
    }
}

Catalogue readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    Catalogue catalogue;
    catalogue.path = path;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS"))
        fail(QStringLiteral("%1 is no translation source (.ts)").arg(path));
    catalogue.version = xml.attributes().value(QLatin1String("version")).toString();
    catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
    catalogue.sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        QString context;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = readText(xml);
                continue;
            }
            if (xml.name() != QLatin1String("message")) {
                xml.skipCurrentElement();
                continue;
            }
            Message message;
            message.context = context;
            message.numerus
                = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            message.id = xml.attributes().value(QLatin1String("id")).toString();
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source"))
                    message.source = readText(xml);
                else if (xml.name() == QLatin1String("comment"))
                    message.comment = readText(xml);
                else if (xml.name() == QLatin1String("translation"))
                    readTranslation(xml, &message);
                else
                    xml.skipCurrentElement();
            }
            // lrelease ships neither; the message now exists only in old sources.
            if (message.type != QLatin1String("obsolete")
                && message.type != QLatin1String("vanished"))
                catalogue.messages.append(message);
            else
                catalogue.obsolete.append(message);
        }
    }
    if (xml.hasError())
        fail(QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString()));
    return catalogue;
}

// How many plural forms lrelease gives a language: it writes one rule less than that (none for
// one form), each rule after the first opened by 0xFF, into the compiled file's NumerusRules
// block. The probe carries the file name and language of the catalogue it stands for, as
// lrelease may take the language from either.
class PluralForms
{
public:
    explicit PluralForms(const QString &lrelease)
        : m_lrelease(lrelease)
    {
    }

    int of(const Catalogue &catalogue)
    {
        const auto known = m_known.constFind(catalogue.language);
        if (known != m_known.constEnd())
            return *known;
        const int forms = probe(catalogue);
        m_known.insert(catalogue.language, forms);
        return forms;
    }

private:
    int probe(const Catalogue &catalogue)
    {
        if (m_lrelease.isEmpty())
            fail(QStringLiteral("plural messages need --lrelease"));
        if (!m_scratch.isValid())
            fail(QStringLiteral("no temporary directory"));
        const QString ts = m_scratch.filePath(QFileInfo(catalogue.path).fileName());
        const QString qm = m_scratch.filePath(QStringLiteral("probe.qm"));
        QFile file(ts);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("cannot write %1").arg(ts));
        QXmlStreamWriter xml(&file);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("TS"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
        if (!catalogue.language.isEmpty())
            xml.writeAttribute(QStringLiteral("language"), catalogue.language);
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), QStringLiteral("Probe"));
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
        xml.writeTextElement(QStringLiteral("source"), QStringLiteral("%n"));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeTextElement(QStringLiteral("numerusform"), QStringLiteral("%n"));
        xml.writeEndDocument();
        file.close();

        QProcess lrelease;
        lrelease.start(m_lrelease, { QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm });
        if (!lrelease.waitForFinished(-1) || lrelease.exitCode() != 0)
            fail(QStringLiteral("%1 failed on a probe of %2").arg(m_lrelease, catalogue.language));
        QFile compiled(qm);
        if (!compiled.open(QIODevice::ReadOnly))
            fail(QStringLiteral("lrelease wrote no %1").arg(qm));
        const QByteArray bytes = compiled.readAll();
        for (int at = 16; at + 5 <= bytes.size();) {
            const uchar tag = uchar(bytes[at]);
            const int length
                = int((uint(uchar(bytes[at + 1])) << 24) | (uint(uchar(bytes[at + 2])) << 16)
                    | (uint(uchar(bytes[at + 3])) << 8) | uint(uchar(bytes[at + 4])));
            if (length < 0 || length > bytes.size() - at - 5)
                break;
            if (tag == 0x88)
                return bytes.mid(at + 5, length).count(char(0xFF)) + 2;
            at += 5 + length;
        }
        return 1;
    }

    QString m_lrelease;
    QTemporaryDir m_scratch;
    QHash<QString, int> m_known;
};

// A language's file: its messages by key, and how many plural forms lrelease gives it.
class Language
{
public:
    Language(const Catalogue &catalogue, int pluralForms)
        : m_catalogue(catalogue)
        , m_pluralForms(pluralForms)
    {
        for (const Message &message : catalogue.messages)
            m_messages.insert(key(message), &message);
    }

    const Catalogue &catalogue() const { return m_catalogue; }
    int formsOf(const Message &message) const { return message.numerus ? m_pluralForms : 1; }

    const Message *find(const Message &message) const { return m_messages.value(key(message)); }

private:
    const Catalogue &m_catalogue;
    const int m_pluralForms;
    QHash<QString, const Message *> m_messages;
};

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

// Which lookups a language's catalogue answers as lrelease ships it: its plain lrelease
// output (or, for one of Qt's catalogues, Qt's own file) asked through QTranslator, the way
// Qt asks it. Only that tells the cases where lrelease drops a disambiguation no other
// message needs, and Qt then answers from that message for any disambiguation.
class Answers
{
public:
    // An empty path answers nothing: a catalogue of the source texts alone.
    explicit Answers(const QString &qm, bool idBased)
        : m_idBased(idBased)
    {
        if (!qm.isEmpty() && !m_translator.load(qm))
            fail(QStringLiteral("cannot load %1").arg(qm));
        m_loaded = !qm.isEmpty();
    }

    // Whether every count of the message is answered: Qt takes a null anywhere in a message
    // for no translation at every count.
    bool answers(const Message &message) const
    {
        if (!m_loaded)
            return false;
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = (m_idBased ? message.id : message.source).toUtf8();
        const QByteArray comment = message.comment.toUtf8();
        if (m_idBased && source.isEmpty())
            return false;
        static const int counts[] = { 0, 1, 2, 3, 5, 11, 21, 101 };
        const int tries = message.numerus ? int(sizeof counts / sizeof *counts) : 1;
        for (int i = 0; i < tries; ++i) {
            const QString text = m_idBased
                ? m_translator.translate(
                    nullptr, source.constData(), nullptr, message.numerus ? counts[i] : -1)
                : m_translator.translate(context.constData(), source.constData(),
                    comment.isEmpty() ? nullptr : comment.constData(),
                    message.numerus ? counts[i] : -1);
            if (text.isNull())
                return false;
        }
        return true;
    }

private:
    QTranslator m_translator;
    bool m_idBased;
    bool m_loaded = false;
};

// Writes the language's catalogue with every message of the set, in the set's order. What
// the plain catalogue answers is written as the language's file has it, so that lrelease ships
// the same; every lookup it leaves unanswered gets the source text.
void writeCompleted(const Language &language, const Answers &answers,
    const QList<const Message *> &set, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(path));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    const Catalogue &catalogue = language.catalogue();
    xml.writeAttribute(QStringLiteral("version"),
        catalogue.version.isEmpty() ? QStringLiteral("2.1") : catalogue.version);
    if (!catalogue.language.isEmpty())
        xml.writeAttribute(QStringLiteral("language"), catalogue.language);
    if (!catalogue.sourceLanguage.isEmpty())
        xml.writeAttribute(QStringLiteral("sourcelanguage"), catalogue.sourceLanguage);

    QString context;
    bool open = false;
    const auto write = [&](const Message &message, const QString &type, const QStringList &texts) {
        if (!open || message.context != context) {
            if (open)
                xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("context"));
            writeText(xml, QStringLiteral("name"), message.context);
            context = message.context;
            open = true;
        }
        writeMessage(xml, message, type, texts);
    };
    for (const Message *message : set) {
        const Message *own = language.find(*message);
        if (answers.answers(*message)) {
            // Another message of the language answers it, as Qt retries a lookup without
            // its disambiguation: a source text here would come first.
            if (own)
                write(*own, own->type, own->forms);
            continue;
        }
        // A plural that is partly translated reads as its source text in every form.
        const Message &shown = own ? *own : *message;
        QStringList texts;
        while (texts.size() < language.formsOf(shown))
            texts.append(shown.source);
        write(shown, QString(), texts);
    }
    // Obsolete messages ship nothing, but lrelease counts them when it decides which
    // disambiguations it keeps.
    for (const Message &message : catalogue.obsolete)
        write(message, message.type, message.forms);
    xml.writeEndDocument();
    if (!file.flush())
        fail(QStringLiteral("cannot write %1").arg(path));
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
        "usage: corvessa-tscomplete --plan [QT OPTIONS] FILE.ts...\n"
        "       corvessa-tscomplete --lrelease LRELEASE --out DIR --qrc FILE.qrc [QT OPTIONS]\n"
        "                           [--fall-through] [--quiet] [--lrelease-option OPTION]... "
        "FILE.ts...\n"
        "QT OPTIONS: --qt-translations DIR [--lconvert LCONVERT] --qt-catalogue NAME...\n");
    std::exit(2);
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

// Completes (or, falling through, keeps) the catalogues of one set and appends the lrelease
// runs that compile them, and their compiled names, to the lists given.
// Every message of any of the catalogues, once, by context in the order first met.
QList<const Message *> unionOf(const QList<Catalogue> &catalogues)
{
    QStringList contexts;
    QHash<QString, QList<const Message *>> byContext;
    QSet<QString> seen;
    for (const Catalogue &catalogue : catalogues) {
        for (const Message &message : catalogue.messages) {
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

// A catalogue of the source texts of every message of the catalogues, in English, whose plural
// forms all read as the source text whatever rules the catalogue asking it has: written as a
// source and added to the lrelease runs that compile it to <qm>.qm.
void writeSourceTexts(const QList<Catalogue> &catalogues, const Options &options, const QString &qm,
    QList<QStringList> *runs)
{
    Catalogue texts;
    texts.path = qm;
    texts.version = QStringLiteral("2.1");
    texts.language = QStringLiteral("en");
    const QString ts = options.out + QStringLiteral("/complete/") + QFileInfo(qm).fileName()
        + QStringLiteral(".ts");
    writeCompleted(Language(texts, 2), Answers(QString(), false), unionOf(catalogues), ts);
    runs->append(QStringList { options.lrelease, QStringLiteral("-silent"), ts,
        QStringLiteral("-qm"), qm + QStringLiteral(".qm") });
}

// A catalogue of no message of its own that depends on others, which Qt asks in this order.
void writeDependent(const QString &ts, const QString &language, const QStringList &dependencies)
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
    if (!language.isEmpty())
        xml.writeAttribute(QStringLiteral("language"), language);
    if (!dependencies.isEmpty()) {
        xml.writeStartElement(QStringLiteral("dependencies"));
        for (const QString &dependency : dependencies) {
            xml.writeEmptyElement(QStringLiteral("dependency"));
            xml.writeAttribute(QStringLiteral("catalog"), dependency);
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    if (!file.flush())
        fail(QStringLiteral("cannot write %1").arg(ts));
}

// One set to compile: its catalogues, their compiled names, and what each ships as lrelease
// ships it (a plain .qm, or nothing for a stand-in of the source texts).
struct SetJob
{
    QList<Catalogue> catalogues;
    QStringList resources;
    QStringList plain;
};

void writeSet(const SetJob &job, const Options &options, PluralForms &plurals,
    QList<QStringList> *runs, QStringList *compiled)
{
    const QList<const Message *> set = unionOf(job.catalogues);
    const bool anyPlural
        = std::any_of(set.begin(), set.end(), [](const Message *m) { return m->numerus; });

    const QString completeDir = options.out + QStringLiteral("/complete");
    const bool idBased = options.lreleaseOptions.contains(QStringLiteral("-idbased"));
    // The plural forms lrelease gave each plain catalogue, or a probe's for a stand-in.
    QList<int> forms;
    for (int i = 0; i < job.catalogues.size(); ++i) {
        const bool standIn = job.plain.at(i).isEmpty();
        if (!anyPlural || (options.fallThrough && !standIn)) {
            forms.append(1);
        } else if (standIn) {
            forms.append(plurals.of(job.catalogues.at(i)));
        } else {
            QFile plain(job.plain.at(i));
            if (!plain.open(QIODevice::ReadOnly))
                fail(QStringLiteral("cannot read %1").arg(job.plain.at(i)));
            const QByteArray bytes = plain.readAll();
            forms.append(
                corvessa::layoutOf(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size())
                    .pluralForms);
        }
    }
    QStringList sources;
    for (int i = 0; i < job.catalogues.size(); ++i) {
        const bool standIn = job.plain.at(i).isEmpty();
        sources.append(options.fallThrough && !standIn
                ? job.catalogues.at(i).path
                : completeDir + QLatin1Char('/') + job.resources.at(i) + QStringLiteral(".ts"));
    }
    parallelFor(int(job.catalogues.size()), [&](int i) {
        if (options.fallThrough && !job.plain.at(i).isEmpty())
            return;
        writeCompleted(Language(job.catalogues.at(i), forms.at(i)),
            Answers(job.plain.at(i), idBased), set, sources.at(i));
    });
    for (int i = 0; i < job.catalogues.size(); ++i) {
        const QString qm
            = options.out + QStringLiteral("/qm/") + job.resources.at(i) + QStringLiteral(".qm");
        runs->append(QStringList { options.lrelease, QStringLiteral("-silent") }
            + options.lreleaseOptions + QStringList { sources.at(i), QStringLiteral("-qm"), qm });
        compiled->append(qm);
    }
}

} // namespace

int run(const Options &options)
{
    // What lrelease ships of each source, compiled while the sources are read, to be asked
    // what it answers.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no temporary directory"));
    const auto plainOf = [&scratch](int source) {
        return scratch.filePath(QStringLiteral("plain-%1.qm").arg(source));
    };
    QList<QStringList> plainRuns;
    for (int i = 0; i < options.sources.size() && !options.plan && !options.fallThrough; ++i) {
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
    std::vector<Catalogue> read(options.sources.size());
    parallelFor(int(read.size()), [&](int i) { read[i] = readCatalogue(options.sources.at(i)); });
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

    if (!QDir().mkpath(options.out + QStringLiteral("/complete"))
        || !QDir().mkpath(options.out + QStringLiteral("/qm")))
        fail(QStringLiteral("cannot make the directories of %1").arg(options.out));

    // The host's sets: each source as it is, and the stand-ins of their source texts.
    QList<SetJob> jobs;
    for (const plan::Set &set : plan.sets) {
        SetJob job;
        for (const plan::PlannedCatalogue &planned : set.catalogues) {
            QString plain;
            if (planned.source >= 0) {
                const int source = options.sources.indexOf(set.files.at(planned.source).path);
                job.catalogues.append(sources.at(source));
                Catalogue &catalogue = job.catalogues.last();
                plain = plainOf(source);
                // lrelease takes the plural rules from the language: Qt 6's finds none in
                // "sr@latin", so the completed copy names it as QLocale writes it, sr_Latn.
                const plan::LocaleName named = plan::parseLocale(catalogue.language);
                if (catalogue.language.contains(QLatin1Char('@')) && !named.isEmpty())
                    catalogue.language = named.localeName();
            } else {
                Catalogue catalogue;
                catalogue.path = set.base;
                catalogue.version = QStringLiteral("2.1");
                catalogue.language = planned.locale.localeName();
                job.catalogues.append(catalogue);
            }
            job.resources.append(planned.resource);
            job.plain.append(plain);
        }
        jobs.append(job);
    }

    // Qt's catalogues. Each language's is a catalogue with no message of its own that depends
    // on Qt's own file (shared by every key that takes it: pt and pt-pt take qtbase_pt_BR) and
    // then on one catalogue of Qt's source texts, which answers what Qt's file leaves open.
    // The shared files lie outside ":/qm", beside it, so that no scan lists them.
    const QString sharedName
        = QStringLiteral("corvessa/") + QFileInfo(options.qrc).completeBaseName();
    const QString sharedDir = options.out + QLatin1Char('/') + sharedName;
    QStringList shared; // the files under the shared folder
    QList<QStringList> conversions;
    QList<QStringList> qtRuns;
    struct QtModule
    {
        QString name;
        QStringList files; // Qt's files it takes, once each
        QList<Catalogue> converted;
    };
    QList<QtModule> modules;
    for (auto it = qtChoices.constBegin(); it != qtChoices.constEnd(); ++it) {
        QtModule module;
        module.name = it.key();
        for (const QtChoice &choice : it.value()) {
            if (!choice.file.isEmpty() && !module.files.contains(choice.file))
                module.files.append(choice.file);
        }
        for (const QString &file : qAsConst(module.files)) {
            conversions.append(
                QStringList { options.lconvert, QStringLiteral("-i"), file, QStringLiteral("-o"),
                    scratch.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".ts")) });
        }
        modules.append(module);
    }
    if (!qtChoices.isEmpty() && !QDir().mkpath(sharedDir))
        fail(QStringLiteral("cannot make %1").arg(sharedDir));
    runAll(conversions);
    plainRound.join();
    plainRound = std::thread();
    if (!plainFailed.isEmpty())
        fail(plainFailed);
    for (QtModule &module : modules) {
        for (const QString &file : qAsConst(module.files)) {
            const QString copy = sharedDir + QLatin1Char('/') + QFileInfo(file).fileName();
            QFile::remove(copy);
            if (!QFile::copy(file, copy))
                fail(QStringLiteral("cannot copy %1 to %2").arg(file, copy));
            shared.append(copy);
            module.converted.append(readCatalogue(
                scratch.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".ts"))));
        }
        // Qt's source texts: every message of the files Qt has, in English, whose plural
        // forms all read as the source text whatever rules the asking catalogue has.
        const QString source = module.name + QStringLiteral("_source");
        Catalogue texts;
        texts.path = source;
        texts.version = QStringLiteral("2.1");
        texts.language = QStringLiteral("en");
        bool anyMessage = false;
        for (const Catalogue &catalogue : qAsConst(module.converted))
            anyMessage = anyMessage || !catalogue.messages.isEmpty();
        if (anyMessage) {
            writeSourceTexts(
                module.converted, options, sharedDir + QLatin1Char('/') + source, &qtRuns);
            shared.append(sharedDir + QLatin1Char('/') + source + QStringLiteral(".qm"));
        }
        for (const QtChoice &choice : qtChoices.value(module.name)) {
            QStringList dependencies;
            if (!choice.file.isEmpty())
                dependencies.append(QFileInfo(choice.file).completeBaseName());
            if (anyMessage && (choice.file.isEmpty() || !options.fallThrough))
                dependencies.append(source);
            for (QString &dependency : dependencies)
                dependency = QStringLiteral("../") + sharedName + QLatin1Char('/') + dependency;
            const QString ts = options.out + QStringLiteral("/complete/") + choice.resource
                + QStringLiteral(".ts");
            writeDependent(ts, choice.language, dependencies);
            qtRuns.append(QStringList { options.lrelease, QStringLiteral("-silent"), ts,
                QStringLiteral("-qm"),
                options.out + QStringLiteral("/qm/") + choice.resource + QStringLiteral(".qm") });
        }
    }
    PluralForms plurals(options.lrelease);
    QList<QStringList> runs;
    QStringList compiled;
    for (const SetJob &job : qAsConst(jobs))
        writeSet(job, options, plurals, &runs, &compiled);
    for (const auto &choices : qAsConst(qtChoices)) {
        for (const QtChoice &choice : choices)
            compiled.append(
                options.out + QStringLiteral("/qm/") + choice.resource + QStringLiteral(".qm"));
    }
    runAll(runs + qtRuns);

    // By absolute path, under the name it is filed by; escaped, as names may hold '&' or '<'.
    QString entries;
    for (const QString &qm : qAsConst(compiled)) {
        const QFileInfo info(qm);
        entries
            += QStringLiteral("        <file alias=\"%1\">%2</file>\n")
                   .arg(info.fileName().toHtmlEscaped(), info.absoluteFilePath().toHtmlEscaped());
    }
    QString sharedEntries;
    for (const QString &file : qAsConst(shared)) {
        const QFileInfo info(file);
        sharedEntries
            += QStringLiteral("        <file alias=\"%1\">%2</file>\n")
                   .arg(info.fileName().toHtmlEscaped(), info.absoluteFilePath().toHtmlEscaped());
    }
    QString collection = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource "
                                        "prefix=\"/qm\">\n%1    </qresource>\n")
                             .arg(entries);
    if (!shared.isEmpty()) {
        collection += QStringLiteral("    <qresource prefix=\"/%1\">\n%2    </qresource>\n")
                          .arg(sharedName.toHtmlEscaped(), sharedEntries);
    }
    collection += QStringLiteral("</RCC>\n");
    writeFile(options.qrc, collection.toUtf8());
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app.arguments().mid(1));
    try {
        return run(options);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "corvessa-tscomplete: %s\n", qPrintable(failure.why));
        return 1;
    }
}
