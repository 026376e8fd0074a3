// SPDX-License-Identifier: BSD-3-Clause
// Translation loading: scanning a directory for .qm files, loading and installing translators,
// and the translator registry filled from ":/qm".

#include "qcorvessa.h"

#include "listing.h"
#include "qmcheck.h"
#include "textmatch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTranslator>

namespace {

const QString &resourceFolder()
{
    static const QString folder = QStringLiteral(":/qm");
    return folder;
}

struct Scan
{
    QString absolutePath;
    QFileInfoList entries;
};

// Lists the .qm files of path, newest first (corvessa::listTranslationFiles(), the order of
// QDir::Time); resource files carry no time stamp and so come in name order. Only files are
// listed: hidden files and directories named *.qm are left out. The listing and the loads
// both use the absolute path, so that a path such as
// "dir/link/../real", which the kernel and QDir's cleaning resolve differently, names one
// directory for both.
Scan scanDirectory(const QString &path)
{
    QDir dir;
    dir.setPath(path);
    Scan scan;
    scan.absolutePath = dir.absolutePath();
    qDebug() << scan.absolutePath;
    scan.entries = corvessa::listTranslationFiles(scan.absolutePath);
    return scan;
}

// A translator that reads its messages from bytes it keeps: those that the structure check
// passed. It leaves the application before the bytes go, so no lookup can reach them after.
class CheckedTranslator : public QTranslator
{
public:
    explicit CheckedTranslator(const QByteArray &bytes)
        : QTranslator(nullptr)
        , m_bytes(bytes)
    {
    }
    ~CheckedTranslator() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(this);
    }
    Q_DISABLE_COPY(CheckedTranslator)

    bool loadBytes(const QString &directory)
    {
        return load(reinterpret_cast<const uchar *>(m_bytes.constData()), m_bytes.size(),
            directory);
    }

private:
    const QByteArray m_bytes;
};

// Loads fileName from the directory as QTranslator::load(fileName, directory) with the default
// delimiters and suffix does. Returns null when the file is not a loadable translation file.
//
// QTranslator checks almost nothing inside a file, and a damaged one crashes a later lookup, so
// a file from outside the resource system is found the way Qt finds it, read once and checked
// with every catalogue it depends on, and Qt is given the very bytes that were checked: a file
// replaced on disk meanwhile cannot slip past. Qt opens the dependencies itself, by their paths.
// Resources are part of the host's own binary and load in place, unchecked.
QTranslator *loadTranslator(const QString &fileName, const QString &absolutePath)
{
    if (absolutePath.startsWith(QLatin1Char(':'))) {
        auto *translator = new QTranslator(nullptr);
        if (translator->load(fileName, absolutePath, QString(), QString()))
            return translator;
        delete translator;
        return nullptr;
    }
    corvessa::TranslationFile file;
    if (!corvessa::readTranslationFile(fileName, absolutePath, &file).isEmpty())
        return nullptr;
    auto *translator = new CheckedTranslator(file.bytes);
    if (translator->loadBytes(absolutePath))
        return translator;
    delete translator;
    return nullptr;
}

// The translators loadLanguage() installed. Nothing deletes them: they stay installed for the
// life of the process, as nobody else can reach them to remove them. Remembering them (in a
// list that is never destroyed, so it outlasts the static destructors) keeps them reachable,
// so that a leak checker reports only what is really lost, such as a translator of a file
// that failed to load, which is deleted at once.
QList<QTranslator *> &keptTranslators()
{
    static auto *const kept = new QList<QTranslator *>;
    return *kept;
}

} // namespace

// Same as loadLanguage(lan, QString()): loads from ":/qm".
void QCorvessa::loadLanguage(const QString &lan)
{
    loadLanguage(lan, QStringLiteral(""));
}

/*
 * Records lan as the current language, unchanged, and installs at once every translation file
 * of dir (":/qm" when dir is empty) whose name contains the language's file suffix, letter
 * case ignored. The match is a substring test on the whole name, and an unknown key has the
 * empty suffix, which every name contains. These translators are kept by nobody and stay
 * installed.
 */
void QCorvessa::loadLanguage(const QString &lan, QString dir)
{
    if (dir.isEmpty())
        dir = resourceFolder();
    m_currentLanguage = lan;
    const QString suffix = getCurrentSuffixByLan(lan);

    const Scan scan = scanDirectory(dir);
    for (const QFileInfo &entry : scan.entries) {
        const QString fileName = entry.fileName();
        if (!corvessa::containsIgnoringCase(fileName, suffix))
            continue;
        if (QTranslator *translator = loadTranslator(fileName, scan.absolutePath)) {
            keptTranslators().append(translator);
            QCoreApplication::installTranslator(translator);
        }
    }
}

/*
 * Loads every translation file of ":/qm" into the registry, filed under its registry key, on
 * the first call of the instance only. Each translator is installed and removed again as it
 * is filed, so the application sees a language change for each; when the call returns none
 * of them is installed, and setCurrentLanguage() puts a key's translators in front.
 */
void QCorvessa::loadAllLanguage()
{
    if (m_bAllLoaded)
        return;
    m_bAllLoaded = true;

    const Scan scan = scanDirectory(resourceFolder());
    for (const QFileInfo &entry : scan.entries) {
        QTranslator *translator = loadTranslator(entry.fileName(), scan.absolutePath);
        if (!translator)
            continue;
        QCoreApplication::installTranslator(translator);
        m_translatorMap[corvessa::registryKey(entry.fileName())].append(translator);
        QCoreApplication::removeTranslator(translator);
    }
}
