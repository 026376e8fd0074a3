// SPDX-License-Identifier: BSD-3-Clause

#include "loadplan_p.h"

#include "fileaccess_p.h"
#include "textmatch_p.h"

namespace corvessa {

LoadPlan planLoad(const QString &absolutePath, const QString &suffix)
{
    LoadPlan plan;
    plan.directory = absolutePath;
    plan.inResources = absolutePath.startsWith(QLatin1Char(':'));
    for (const QFileInfo &entry : listTranslationFiles(absolutePath)) {
        PlannedFile file;
        file.fileName = entry.fileName();
        if (!containsIgnoringCase(file.fileName, suffix)) {
            file.verdict = PlannedFile::Skip;
            file.reason = QStringLiteral("name does not contain %1").arg(suffix);
        } else if (!plan.inResources) {
            TranslationFile checked;
            file.reason = readTranslationFile(file.fileName, absolutePath, &checked);
            file.verdict = file.reason.isEmpty() ? PlannedFile::Install : PlannedFile::Refuse;
            file.bytes = checked.bytes;
        }
        plan.files.append(file);
    }
    return plan;
}

} // namespace corvessa
