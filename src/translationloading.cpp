// SPDX-License-Identifier: BSD-3-Clause
// Translation loading: scanning a directory for .qm files, loading and installing translators,
// and the translator registry filled from ":/qm".

#include "qcorvessa.h"

#include "languagetable_p.h"
#include "loadplan_p.h"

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

// The absolute path of the directory at path, which the scan's debug message names. The listing
// and the loads both use it, so that a path such as "dir/link/../real", which the kernel and
// QDir's cleaning resolve differently, names one directory for both.
QString scannedDirectory(const QString &path)
{
    QDir dir;
    dir.setPath(path);
    const QString absolutePath = dir.absolutePath();
    qDebug() << absolutePath;
    return absolutePath;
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
        return load(
            reinterpret_cast<const uchar *>(m_bytes.constData()), m_bytes.size(), directory);
    }

private:
    const QByteArray m_bytes;
};

// Makes the translator of a file that the plan installs, or returns null if Qt cannot load it.
// A file from the resources is part of the host's binary and loads in place; a file from disk
// loads from the very bytes that were checked, so that a file replaced on disk meanwhile
// cannot slip past. Qt opens the dependencies itself, by their paths.
QTranslator *makeTranslator(const corvessa::LoadPlan &plan, const corvessa::PlannedFile &file)
{
    if (plan.inResources) {
        auto *translator = new QTranslator(nullptr);
        if (translator->load(file.fileName, plan.directory, QString(), QString()))
            return translator;
        delete translator;
        return nullptr;
    }
    auto *translator = new CheckedTranslator(file.bytes);
    if (translator->loadBytes(plan.directory))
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

    const corvessa::LoadPlan plan = corvessa::planLoad(scannedDirectory(dir), suffix);
    for (const corvessa::PlannedFile &file : plan.files) {
        if (file.verdict != corvessa::PlannedFile::Install)
            continue;
        if (QTranslator *translator = makeTranslator(plan, file)) {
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

    const corvessa::LoadPlan plan
        = corvessa::planLoad(scannedDirectory(resourceFolder()), QString());
    for (const corvessa::PlannedFile &file : plan.files) {
        QTranslator *translator = makeTranslator(plan, file);
        if (!translator)
            continue;
        QCoreApplication::installTranslator(translator);
        m_translatorMap[corvessa::registryKey(file.fileName)].append(translator);
        QCoreApplication::removeTranslator(translator);
    }
}
