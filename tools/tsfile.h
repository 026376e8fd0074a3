// SPDX-License-Identifier: BSD-3-Clause
// Qt's translation sources (.ts) as the tools read them: each message with its context, source,
// disambiguation, id, type and forms, as lrelease reads them.
#ifndef CORVESSA_TSFILE_H
#define CORVESSA_TSFILE_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa::ts {

// Qt's .ts files join the length variants of one translation with this character.
inline constexpr ushort variantSeparator = 0x9C;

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
    QStringList dependencies; // the catalogues a meta catalogue names (qtbase_fr), in order
};

// The key of a message within a set: its context, source and disambiguation.
QString key(const Message &message);

// Reads the translation source at path; on failure, error says why, with the line.
Catalogue read(const QString &path, QString *error);

} // namespace corvessa::ts

#endif // CORVESSA_TSFILE_H
