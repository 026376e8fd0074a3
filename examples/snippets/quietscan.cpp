// SPDX-License-Identifier: BSD-3-Clause
// A host that keeps the library's scan lines out of its log, and nothing else: the library
// writes one qDebug() line for each directory it scans, the directory's absolute path in quotes.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QSet>

namespace {

QtMessageHandler nextHandler = nullptr;

QSet<QString> &scanLines()
{
    static QSet<QString> lines;
    return lines;
}

// Drops a debug message only when it is the very line of a directory the host scans.
void dropScanLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && scanLines().contains(message))
        return;
    nextHandler(type, context, message);
}

// Call it with the directory before loadLanguage(key, dir), and with ":/qm" before
// loadAllLanguage() or loadLanguage(key). The line is made as the library makes it.
void willScan(const QString &dir)
{
    QString line;
    QDebug(&line).nospace() << QDir(dir).absolutePath();
    scanLines().insert(line);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    nextHandler = qInstallMessageHandler(dropScanLines);

    QCorvessa *lan = QCorvessa::self();
    willScan(QStringLiteral(":/qm"));
    lan->loadAllLanguage();
    const QString dir = QCoreApplication::applicationDirPath();
    willScan(dir);
    lan->loadLanguage(QStringLiteral("ru"), dir);

    // The host's own messages come through, also those that name the same directories.
    qDebug() << "host: loaded" << dir;
    qDebug() << QStringLiteral(":/qm") << "is where the host's catalogues live";
    qInfo() << "host: done";
    return 0;
}
