// SPDX-License-Identifier: BSD-3-Clause
// Translation loading: scanning a directory for .qm files, loading and installing translators,
// and the translator registry filled from ":/qm".

#include "qcorvessa.h"

#include "languagetable_p.h"
#include "loadplan_p.h"
#include "treetranslator_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTranslator>

#include <memory>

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

    // Held to what the library's translators already hold and cost in the process: those of
    // loadLanguage() stay installed until it ends.
    const corvessa::LoadPlan plan
        = corvessa::planLoad(scannedDirectory(dir), suffix, false, &corvessa::processLedger());
    corvessa::PlanTranslators translators(plan);
    for (int i = 0; i < plan.files.size(); ++i) {
        if (plan.files.at(i).verdict != corvessa::PlannedFile::Install)
            continue;
        // Owned here until it is kept: a host that catches std::bad_alloc loses nothing.
        std::unique_ptr<QTranslator> translator(translators.make(i));
        if (!translator)
            continue;
        keptTranslators().append(translator.get());
        QCoreApplication::installTranslator(translator.release());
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
    corvessa::PlanTranslators translators(plan);
    for (int i = 0; i < plan.files.size(); ++i) {
        std::unique_ptr<QTranslator> translator(translators.make(i));
        if (!translator)
            continue;
        QCoreApplication::installTranslator(translator.get());
        m_translatorMap[corvessa::registryKey(plan.files.at(i).fileName)].append(translator.get());
        QCoreApplication::removeTranslator(translator.release());
    }
}
