// SPDX-License-Identifier: BSD-3-Clause
// Runs corvessa-tscomplete --plan over .ts files of given names, as the translations helper
// does at configure time, and returns what it says.
#pragma once

#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

struct PlanRun
{
    int exitCode = -1;
    QStringList lines; // stdout, one catalogue a line
    QString said; // stderr: the summary, or why the plan fails
};

// Writes each name as an empty .ts file (of source language sourceLanguage when given) and
// runs the plan, with a Qt translations directory holding qtbase_<locale>.qm for qtLocales and
// the files of qtFiles (name -> bytes). A name may end in "=LANGUAGE" or "=LANGUAGE:SOURCE",
// the language and source language attributes of its file.
inline PlanRun plan(const QStringList &names, const QString &sourceLanguage = QString(),
    const QStringList &qtLocales = {}, const QMap<QString, QByteArray> &qtFiles = {})
{
    PlanRun run;
    QTemporaryDir dir;
    QStringList args { QStringLiteral("--plan") };
    if (!qtLocales.isEmpty() || !qtFiles.isEmpty()) {
        QDir().mkpath(dir.filePath(QStringLiteral("qt")));
        for (const QString &locale : qtLocales)
            writeFile(dir.filePath(QStringLiteral("qt/qtbase_%1.qm").arg(locale)), QByteArray());
        for (auto it = qtFiles.constBegin(); it != qtFiles.constEnd(); ++it)
            writeFile(dir.filePath(QStringLiteral("qt/") + it.key()), it.value());
        args << QStringLiteral("--qt-translations") << dir.filePath(QStringLiteral("qt"))
             << QStringLiteral("--qt-catalogue") << QStringLiteral("qtbase");
    }
    for (const QString &named : names) {
        const QString name = named.section(QLatin1Char('='), 0, 0);
        const QString language = named.section(QLatin1Char('='), 1).section(QLatin1Char(':'), 0, 0);
        const QString source = named.contains(QLatin1Char(':')) ? named.section(QLatin1Char(':'), 1)
                                                                : sourceLanguage;
        const QByteArray attribute
            = source.isEmpty() ? QByteArray() : " sourcelanguage=\"" + source.toUtf8() + '"';
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path,
            "<TS version=\"2.1\"" + attribute
                + (language.isEmpty() ? QByteArray() : " language=\"" + language.toUtf8() + '"')
                + "/>\n");
        args.append(path);
    }
    QProcess tool;
    tool.start(QStringLiteral(CORVESSA_TSCOMPLETE), args);
    if (!tool.waitForFinished())
        return run;
    run.exitCode = tool.exitCode();
    run.lines = QString::fromUtf8(tool.readAllStandardOutput())
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.said = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    return run;
}
