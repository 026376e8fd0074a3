// SPDX-License-Identifier: BSD-3-Clause
#include "tsfile.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace corvessa::ts {

QString key(const Message &message)
{
    return message.context + QChar(0) + message.source + QChar(0) + message.comment;
}

namespace {

// How much text a file may expand to: its own size four times over and a mebi-character more.
// Real files, whose entities are XML's own (&amp;, &quot;), hold less text than bytes; an
// internal entity referenced over and over would otherwise grow the text without bound.
qint64 textBudget(qint64 fileSize)
{
    return 4 * fileSize + (qint64(1) << 20);
}

// The text of the current element up to its end, with <byte value="x1b"/> as the character
// it names and length variants joined as the .ts format joins them; each character read is
// taken from *budget, and a file past it is refused.
QString readText(QXmlStreamReader &xml, qint64 *budget, int depth = 0)
{
    QString text;
    int variants = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            *budget -= xml.text().size();
            if (*budget < 0) {
                xml.raiseError(QStringLiteral("its text expands past four times the file's size"));
                return text;
            }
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
            // Read as the .ts format has them, side by side: never one inside another, so that
            // no file makes the reading recurse.
            if (depth > 0) {
                xml.raiseError(QStringLiteral("a length variant inside a length variant"));
                return text;
            }
            if (variants++ > 0)
                text += QChar(variantSeparator);
            text += readText(xml, budget, depth + 1);
        } else if (xml.isEntityReference()) {
            // An entity that is not expanded would leave its text out unseen.
            xml.raiseError(
                QStringLiteral("the entity &%1; is not expanded").arg(xml.name().toString()));
            return text;
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    // Only whitespace between length variants is formatting.
    return variants ? text.trimmed() : text;
}

void readTranslation(QXmlStreamReader &xml, Message *message, qint64 *budget)
{
    message->type = xml.attributes().value(QLatin1String("type")).toString();
    if (!message->numerus) {
        message->forms = QStringList(readText(xml, budget));
        return;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("numerusform"))
            message->forms.append(readText(xml, budget));
        else
            xml.skipCurrentElement();
    }
}

} // namespace

namespace {

// Reads up to the root element. QXmlStreamReader reads no external entity and drops every
// reference to one without a word, which would leave its text out unseen: a file that declares
// one is refused.
void readToRoot(QXmlStreamReader &xml)
{
    while (!xml.atEnd() && !xml.isStartElement()) {
        xml.readNext();
        if (!xml.isDTD())
            continue;
        for (const QXmlStreamEntityDeclaration &entity : xml.entityDeclarations()) {
            if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                xml.raiseError(QStringLiteral("declares the external entity %1, which is not read")
                                   .arg(entity.name().toString()));
                return;
            }
        }
    }
}

// One <message>, within the context named context.
Message readMessage(QXmlStreamReader &xml, const QString &context, qint64 *budget)
{
    Message message;
    message.context = context;
    message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    message.id = xml.attributes().value(QLatin1String("id")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source"))
            message.source = readText(xml, budget);
        else if (xml.name() == QLatin1String("comment"))
            message.comment = readText(xml, budget);
        else if (xml.name() == QLatin1String("translation"))
            readTranslation(xml, &message, budget);
        else
            xml.skipCurrentElement();
    }
    return message;
}

// One <context>'s messages, but those that exist only in old sources (lrelease ships neither
// an obsolete nor a vanished one).
void readContext(QXmlStreamReader &xml, Catalogue *catalogue, qint64 *budget)
{
    QString context;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name")) {
            context = readText(xml, budget);
        } else if (xml.name() == QLatin1String("message")) {
            const Message message = readMessage(xml, context, budget);
            if (message.type != QLatin1String("obsolete")
                && message.type != QLatin1String("vanished"))
                catalogue->messages.append(message);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// The catalogues a meta catalogue names in its <dependencies>.
void readDependencies(QXmlStreamReader &xml, Catalogue *catalogue)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("dependency"))
            catalogue->dependencies.append(
                xml.attributes().value(QLatin1String("catalog")).toString());
        xml.skipCurrentElement();
    }
}

} // namespace

Catalogue read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return Catalogue();
    }
    Catalogue catalogue;
    catalogue.path = path;
    qint64 budget = textBudget(file.size());
    QXmlStreamReader xml(&file);
    readToRoot(xml);
    if (xml.hasError() || !xml.isStartElement() || xml.name() != QLatin1String("TS")) {
        *error = xml.hasError()
            ? QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString())
            : QStringLiteral("%1 is no translation source (.ts)").arg(path);
        return Catalogue();
    }
    catalogue.version = xml.attributes().value(QLatin1String("version")).toString();
    catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
    catalogue.sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("dependencies"))
            readDependencies(xml, &catalogue);
        else if (xml.name() == QLatin1String("context"))
            readContext(xml, &catalogue, &budget);
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return catalogue;
}

} // namespace corvessa::ts
