// SPDX-License-Identifier: BSD-3-Clause
// The texts a host must show, worked out from its .ts files and from Qt's own catalogues alone,
// apart from the tool that completes the catalogues: what lrelease ships of each message, Qt's
// lookup of one translator (with the disambiguation, then without), and the plural forms of the
// languages the tests use.
#ifndef CORVESSA_SHIPPEDTEXTS_H
#define CORVESSA_SHIPPEDTEXTS_H

#include "testsupport.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QLibraryInfo>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>

#include <map>
#include <memory>

namespace shipped {

// Which plural form Qt takes for n in a language, by the rules lrelease writes for it.
inline int formIndex(const QString &language, int n)
{
    if (language.startsWith(QLatin1String("zh")))
        return 0;
    if (language.startsWith(QLatin1String("ru")) || language.startsWith(QLatin1String("sr"))) {
        if (n % 10 == 1 && n % 100 != 11)
            return 0;
        return n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 10 && n % 100 <= 19) ? 1 : 2;
    }
    if (language == QLatin1String("pt_BR") || language == QLatin1String("fr"))
        return n <= 1 ? 0 : 1;
    return n == 1 ? 0 : 1; // en, de, pt_PT and the other two-form languages
}

inline int formCount(const QString &language)
{
    if (language.startsWith(QLatin1String("zh")))
        return 1;
    return language.startsWith(QLatin1String("ru")) || language.startsWith(QLatin1String("sr")) ? 3
                                                                                                : 2;
}

// A message as the .ts file names it.
struct Message
{
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    bool obsolete = false; // in old sources only: lrelease ships nothing of it
};

// One language's .ts file as lrelease compiles it: the messages it gives a translation for in
// every form. lrelease leaves out an unfinished message with an empty translation and writes a
// null for an empty finished one or form, and Qt takes a null anywhere for no translation.
class Catalogue
{
public:
    static Catalogue read(const QString &path)
    {
        Catalogue catalogue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return catalogue;
        QXmlStreamReader xml(&file);
        QString context;
        QString source, comment, type;
        QStringList forms;
        bool numerus = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("TS")) {
                    catalogue.m_language
                        = xml.attributes().value(QLatin1String("language")).toString();
                } else if (name == QLatin1String("name")) {
                    context = xml.readElementText();
                } else if (name == QLatin1String("message")) {
                    source.clear(), comment.clear(), type.clear(), forms.clear();
                    numerus
                        = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                } else if (name == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (name == QLatin1String("comment")) {
                    comment = xml.readElementText();
                } else if (name == QLatin1String("translation")) {
                    type = xml.attributes().value(QLatin1String("type")).toString();
                    if (!numerus)
                        forms.append(xml.readElementText());
                } else if (name == QLatin1String("numerusform")) {
                    forms.append(xml.readElementText());
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                catalogue.m_messages.append({ context, source, comment, numerus,
                    type == QLatin1String("obsolete") || type == QLatin1String("vanished") });
                const int needed = numerus ? formCount(catalogue.m_language) : 1;
                bool complete = forms.size() >= needed && type != QLatin1String("obsolete")
                    && type != QLatin1String("vanished");
                for (int i = 0; complete && i < needed; ++i)
                    complete = !forms.at(i).isEmpty();
                if (complete)
                    catalogue.m_texts.insert(key(context, source, comment), forms.mid(0, needed));
            }
        }
        return catalogue;
    }

    QString language() const { return m_language; }
    // Every message of the file, obsolete ones too, in file order.
    QList<Message> messages() const { return m_messages; }

    // What the language's own translator answers, or a null string: the message with its
    // disambiguation, then without.
    QString lookUp(const char *context, const char *source, const char *comment, int n) const
    {
        for (const char *c : { comment, "" }) {
            const auto found = m_texts.constFind(
                key(QString::fromUtf8(context), QString::fromUtf8(source), QString::fromUtf8(c)));
            if (found != m_texts.constEnd())
                return withCount(
                    found->value(
                        n < 0 ? 0 : qMin(formIndex(m_language, n), int(found->size()) - 1)),
                    n);
            if (!comment || !*comment)
                break;
        }
        return QString();
    }

    static QString withCount(QString text, int n)
    {
        return n < 0 ? text : text.replace(QLatin1String("%n"), QString::number(n));
    }

private:
    static QString key(const QString &context, const QString &source, const QString &comment)
    {
        return context + QChar(0) + source + QChar(0) + comment;
    }
    QString m_language;
    QHash<QString, QStringList> m_texts;
    QList<Message> m_messages;
};

// Qt's own catalogue of a language, loaded by Qt from its translations directory.
class QtCatalogue
{
public:
    explicit QtCatalogue(const QString &path)
        : m_translator(new QTranslator)
    {
        if (!path.isEmpty())
            m_loaded = m_translator->load(path);
    }
    bool loaded() const { return m_loaded; }
    QString lookUp(const char *context, const char *source, const char *comment, int n) const
    {
        return m_loaded ? m_translator->translate(context, source, comment, n) : QString();
    }

private:
    std::unique_ptr<QTranslator> m_translator;
    bool m_loaded = false;
};

// A host's language: its .ts file and the locale of Qt's qtbase catalogue (none for English).
struct Language
{
    QString key;
    QString file;
    QString qtLocale;
};

// Every language a host ships, with Qt's catalogue of each.
class Host
{
public:
    // Reads dir/<file> of each language and Qt's catalogues; returns what could not be read.
    QString read(const QString &dir, const QList<Language> &languages)
    {
        for (const Language &language : languages) {
            const Catalogue catalogue = Catalogue::read(dir + QLatin1Char('/') + language.file);
            if (catalogue.messages().isEmpty())
                return language.file;
            m_catalogues.insert(language.key, catalogue);
            for (const Message &message : catalogue.messages()) {
                const QString k
                    = message.context + QChar(0) + message.source + QChar(0) + message.comment;
                if (!m_messages.contains(k))
                    m_messages.insert(k, message);
            }
            const QString qt = language.qtLocale.isEmpty()
                ? QString()
                : ::qtTranslationsPath() + QStringLiteral("/qtbase_%1.qm").arg(language.qtLocale);
            m_qt[language.key].reset(new QtCatalogue(qt));
            if (!qt.isEmpty() && !m_qt[language.key]->loaded())
                return qt;
        }
        return QString();
    }

    // Every message of the host's files, once.
    QList<Message> messages() const { return m_messages.values(); }

    // What the language's own translator answers, or null.
    QString lookUp(const QString &key, const char *context, const char *source,
        const char *comment = nullptr, int n = -1) const
    {
        return m_catalogues.value(key).lookUp(context, source, comment, n);
    }
    QString qtLookUp(const QString &key, const char *context, const char *source) const
    {
        const auto found = m_qt.find(key);
        return found == m_qt.end() ? QString()
                                   : found->second->lookUp(context, source, nullptr, -1);
    }

    // The text the language shows: its own translation, else the source text.
    QString text(const QString &key, const char *context, const char *source,
        const char *comment = nullptr, int n = -1) const
    {
        const QString own = lookUp(key, context, source, comment, n);
        return own.isNull() ? Catalogue::withCount(QString::fromUtf8(source), n) : own;
    }
    QString qtText(const QString &key, const char *context, const char *source) const
    {
        const QString own = qtLookUp(key, context, source);
        return own.isNull() ? QString::fromUtf8(source) : own;
    }

private:
    QHash<QString, Catalogue> m_catalogues;
    std::map<QString, std::unique_ptr<QtCatalogue>> m_qt;
    QMap<QString, Message> m_messages;
};

} // namespace shipped

#endif // CORVESSA_SHIPPEDTEXTS_H
