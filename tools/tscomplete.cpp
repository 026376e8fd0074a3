// SPDX-License-Identifier: BSD-3-Clause
// corvessa-tscomplete: completes one set of translation sources (the app_*.ts of one
// application) so that each language's compiled catalogue answers every message that any
// language of the set has. The translations compiled in stay as lrelease would ship them; where
// lrelease would ship nothing, or a null that makes Qt ask the next translator, the source text
// stands in. The translators of languages chosen earlier stay installed behind the current one,
// so a gap in the current catalogue would show an earlier language.
//
//   corvessa-tscomplete --lrelease LRELEASE [--read IN.ts]... [--source-only LANG=OUT.ts]...
//                       IN.ts=OUT.ts...
//
// Each IN.ts is read, never written; its completed copy goes to OUT.ts, ready for lrelease.
// --read adds a catalogue's messages to the set without writing a copy of it. --source-only
// writes a catalogue of LANG that holds the set's source texts alone (Qt has no English
// catalogue of its own texts, for one). LRELEASE tells how many plural forms a language has,
// which Qt offers no interface for.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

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
};

QString key(const Message &message)
{
    return message.context + QChar(0) + message.source + QChar(0) + message.comment;
}

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "corvessa-tscomplete: %s\n", qPrintable(why));
    std::exit(1);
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

// What a language's file holds, as lrelease compiles it.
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

    // Whether Qt finds a translation of the message in this language's compiled file. lrelease
    // leaves out an unfinished message whose translation is empty, and writes a null for an
    // empty finished one or an empty plural form; Qt takes a null anywhere in a message for
    // no translation, at every count.
    bool translates(const Message &message) const
    {
        const Message *own = find(message);
        if (!own || own->forms.size() < formsOf(*own))
            return false;
        for (int i = 0; i < formsOf(*own); ++i) {
            if (own->forms.at(i).isEmpty())
                return false;
        }
        return true;
    }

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

// Writes the language's catalogue with every message of the set, in the set's order.
void writeCompleted(
    const Language &language, const QList<const Message *> &set, const QString &path)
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
    for (const Message *message : set) {
        const Message *own = language.find(*message);
        const Message &shown = own ? *own : *message;
        const int forms = language.formsOf(shown);
        QString type;
        QStringList texts;
        if (language.translates(shown)) {
            // Compiled as lrelease compiles it, which drops forms the language does not have.
            type = own->type;
            texts = own->forms.mid(0, forms);
        } else if (!shown.comment.isEmpty()) {
            // Qt looks a message up with its disambiguation, then without. Where the language
            // translates the message without one, that translation answers; a source text here
            // would come first.
            Message plain = shown;
            plain.comment.clear();
            if (language.translates(plain))
                continue;
        }
        // Qt takes a message with an empty form for no translation at every count, so a plural
        // that is partly translated reads as its source text in every form, as a whole.
        while (texts.size() < forms)
            texts.append(shown.source);
        if (!open || shown.context != context) {
            if (open)
                xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("context"));
            writeText(xml, QStringLiteral("name"), shown.context);
            context = shown.context;
            open = true;
        }
        writeMessage(xml, shown, type, texts);
    }
    xml.writeEndDocument();
    if (!file.flush())
        fail(QStringLiteral("cannot write %1").arg(path));
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
        "usage: corvessa-tscomplete --lrelease LRELEASE [--source-only LANG=OUT.ts]... "
        "IN.ts=OUT.ts...\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString lrelease;
    QList<QPair<QString, QString>> inputs;
    QList<QPair<QString, QString>> sourceOnly;
    QStringList readOnly;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--lrelease") && i + 1 < args.size()) {
            lrelease = args.at(++i);
            continue;
        }
        if (arg == QLatin1String("--read") && i + 1 < args.size()) {
            readOnly.append(args.at(++i));
            continue;
        }
        const bool source = arg == QLatin1String("--source-only");
        const QString pair = source && i + 1 < args.size() ? args.at(++i) : arg;
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0 || equals == pair.size() - 1
            || (!source && arg.startsWith(QLatin1Char('-'))))
            usage();
        (source ? sourceOnly : inputs).append({ pair.left(equals), pair.mid(equals + 1) });
    }
    if (inputs.isEmpty() && sourceOnly.isEmpty())
        usage();

    QList<Catalogue> catalogues;
    for (const auto &input : qAsConst(inputs))
        catalogues.append(readCatalogue(input.first));
    for (const QString &path : qAsConst(readOnly))
        catalogues.append(readCatalogue(path));
    const int written = catalogues.size();
    for (const auto &language : qAsConst(sourceOnly)) {
        Catalogue catalogue;
        catalogue.path = language.second;
        catalogue.version = QStringLiteral("2.1");
        catalogue.language = language.first;
        catalogues.append(catalogue);
    }

    // The set: every message of any language, once, by context in the order first met.
    QStringList contexts;
    QHash<QString, QList<const Message *>> byContext;
    QSet<QString> seen;
    for (const Catalogue &catalogue : qAsConst(catalogues)) {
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

    PluralForms plurals(lrelease);
    const bool anyPlural
        = std::any_of(set.begin(), set.end(), [](const Message *m) { return m->numerus; });
    for (int i = 0; i < catalogues.size(); ++i) {
        if (i >= inputs.size() && i < written)
            continue; // --read: part of the set, not written
        const Catalogue &catalogue = catalogues.at(i);
        const Language language(catalogue, anyPlural ? plurals.of(catalogue) : 1);
        const QString out = i < inputs.size() ? inputs.at(i).second : catalogue.path;
        writeCompleted(language, set, out);
    }
    return 0;
}
