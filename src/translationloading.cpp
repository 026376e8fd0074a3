// SPDX-License-Identifier: BSD-3-Clause
// Translation loading: scanning a directory for .qm files, loading and installing translators,
// and the translator registry filled from ":/qm".

#include "qcorvessa.h"

#include "fileaccess_p.h"
#include "languagetable_p.h"
#include "loadplan_p.h"
#include "treetranslator_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTranslator>

#include <memory>

namespace {

const QString &resourceFolder()
{
    static const QString folder = QStringLiteral(":/qm");
    return folder;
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

void QCorvessa::loadLanguage(const QString &lan)
{
    loadLanguage(lan, QStringLiteral(""));
}

void QCorvessa::loadLanguage(const QString &lan, QString dir)
{
    if (dir.isEmpty())
        dir = resourceFolder();
    m_currentLanguage = lan;
    const QString suffix = getCurrentSuffixByLan(lan);

    // Held to what the library's translators already hold and cost in the process: those of
    // loadLanguage() stay installed until it ends.
    const QString directory = corvessa::absoluteDirectory(dir);
    qDebug() << directory;
    const corvessa::LoadPlan plan
        = corvessa::planLoad(directory, suffix, false, &corvessa::processLedger());
    corvessa::PlanTranslators translators(plan);
    for (int i = 0; i < plan.files.size(); ++i) {
        if (plan.files.at(i).verdict != corvessa::PlannedFile::Install)
            continue;
        // Owned here until it is kept: a host that catches std::bad_alloc loses nothing.
        std::unique_ptr<QTranslator> translator(translators.make(i));
        if (!translator)
            continue;
        keptTranslators().append(translator.get());
        corvessa::noteInstalled(translator.get());
        QCoreApplication::installTranslator(translator.release());
    }
}

void QCorvessa::loadAllLanguage()
{
    if (m_bAllLoaded)
        return;
    m_bAllLoaded = true;

    const QString directory = corvessa::absoluteDirectory(resourceFolder());
    qDebug() << directory;
    const corvessa::LoadPlan plan = corvessa::planLoad(directory, QString());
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
