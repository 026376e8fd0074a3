// SPDX-License-Identifier: BSD-3-Clause
// Helpers shared by the tests: white-box access to the manager's private state, a counter of
// the language-change events that reach the application, a recorder of debug messages, and
// whole-file reads and writes.
#ifndef CORVESSA_TESTSUPPORT_H
#define CORVESSA_TESTSUPPORT_H

#include "privateaccess.h"

#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>
#include <QtCore/QResource>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>
#include <QtTest/QTest>

#include <atomic>
#include <memory>

// The file a translator of the library was loaded from: one of the resources, loaded from its
// bytes, carries its path as its object name.
inline QString translatorFile(const QTranslator *translator)
{
    return translator->filePath().isEmpty() ? translator->objectName() : translator->filePath();
}

// The registry as key -> the resource names of its translators' files, in list order.
inline QMap<QString, QStringList> registryFiles(QCorvessa *lan)
{
    QMap<QString, QStringList> files;
    const auto &registry = translatorMap(lan);
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        QStringList &names = files[it.key()];
        for (QTranslator *translator : it.value())
            names.append(translatorFile(translator).section(QLatin1Char('/'), -1));
    }
    return files;
}

// Which installed fixture file answers first: every fixture translates Fixture/whoami.
inline QString whoAnswers()
{
    return QCoreApplication::translate("Fixture", "whoami");
}

// Counts the QEvent::LanguageChange events that reach the application object.
class LanguageChangeCounter : public QObject
{
public:
    LanguageChangeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    int take() { return m_count.exchange(0); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++m_count;
        return false;
    }

private:
    std::atomic<int> m_count { 0 };
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Records debug messages with whatever context they carry.
class DebugRecorder
{
public:
    struct Entry
    {
        QString text;
        bool hasContext;
    };
    DebugRecorder()
    {
        s_current = this, m_previous = qInstallMessageHandler(&DebugRecorder::handle);
    }
    ~DebugRecorder() { qInstallMessageHandler(m_previous), s_current = nullptr; }
    QList<Entry> entries;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg && s_current)
            s_current->entries.append({ text,
                context.file != nullptr || context.line != 0 || context.function != nullptr });
    }
    static inline DebugRecorder *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Where the Qt being run keeps its own catalogues.
inline QString qtTranslationsPath()
{
#if QT_VERSION_MAJOR >= 6
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// The file descriptors the process has open.
inline int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// Registers one of the fixture resource collections built by the tests' CMakeLists.
inline bool registerFixture(const char *name)
{
    return QResource::registerResource(
        QStringLiteral(FIXTURE_DIR "/%1.rcc").arg(QLatin1String(name)));
}

inline QString fixturePath(const char *file)
{
    return QStringLiteral(FIXTURE_DIR "/%1").arg(QLatin1String(file));
}

#endif // CORVESSA_TESTSUPPORT_H
