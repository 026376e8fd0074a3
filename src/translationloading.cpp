// SPDX-License-Identifier: BSD-3-Clause
// Translation loading: scanning a directory for .qm files, loading and installing translators,
// and the translator registry filled from ":/qm".

#include "qcorvessa.h"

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

// Lists the .qm files of path, newest first; resource files carry no time stamp and so come in
// name order. Only files are listed: hidden files and directories named *.qm are left out.
Scan scanDirectory(const QString &path)
{
    QDir dir;
    dir.setPath(path);
    Scan scan;
    scan.absolutePath = dir.absolutePath();
    qDebug() << scan.absolutePath;
    scan.entries = dir.entryInfoList(
        QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    return scan;
}

// Loads fileName from the directory with Qt's default delimiters and suffix. Returns null, having
// deleted the translator, when the file is not a loadable translation file.
//
// QTranslator checks almost nothing inside a file, and a damaged one crashes a later lookup, so
// files from outside the resource system are checked first: the file that load() will open and
// every catalogue it depends on. Resources are part of the host's own binary and load in place,
// unchecked.
QTranslator *loadTranslator(const QString &fileName, const QString &absolutePath)
{
    QString checked;
    if (!absolutePath.startsWith(QLatin1Char(':'))) {
        if (!corvessa::checkTranslationFileToLoad(fileName, absolutePath, &checked).isEmpty())
            return nullptr;
    }
    auto *translator = new QTranslator(nullptr);
    if (translator->load(fileName, absolutePath, QString(), QString())
        && (checked.isEmpty() || translator->filePath() == checked))
        return translator;
    delete translator;
    return nullptr;
}

// The registry key is the last '_'-separated part of the base name, lower-cased:
// app_zh_CN.qm files under "cn", help_pt_BR.qm under "br", app.qm under "app", app_.qm under "".
QString registryKey(const QFileInfo &entry)
{
    const QString base = entry.baseName();
    return base.mid(base.lastIndexOf(QLatin1Char('_')) + 1).toLower();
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
        if (QTranslator *translator = loadTranslator(fileName, scan.absolutePath))
            QCoreApplication::installTranslator(translator);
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
        m_translatorMap[registryKey(entry)].append(translator);
        QCoreApplication::removeTranslator(translator);
    }
}
