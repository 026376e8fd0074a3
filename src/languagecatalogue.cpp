// SPDX-License-Identifier: BSD-3-Clause
// Language catalogue: the table of the five supported languages and the lookups over it.

#include "qcorvessa.h"

#include "languagetable_p.h"
#include "textmatch_p.h"

QMap<QString, tagLanTypeInfo *> QCorvessa::m_sTypeInfoMap;

void QCorvessa::initLan()
{
    m_sTypeInfoMap = QMap<QString, tagLanTypeInfo *>();
    m_enabledLanList = QList<QString>();

    // A function-local static: built on the first call only, retried if a row throws while it
    // is built, and destroyed at unload before the class's own statics.
    // QObject::tr, not tr(): the catalogue translates these in the context "QObject".
    const auto build = [](const corvessa::LanguageRow &row) {
        return tagLanTypeInfo { row.type, QString::fromLatin1(row.shortForm),
            QString::fromLatin1(row.suffix), QObject::tr(row.displayNameSource),
            QString::fromLatin1(row.englishName) };
    };
    static auto table = corvessa::madeOfRows(build);
    for (size_t i = 0; i < table.size(); ++i)
        m_sTypeInfoMap.insert(corvessa::keyOf(corvessa::languageRows[i]), &table[i]);
}

namespace {

// Every miss answers an empty string that is not null, as hosts may test either.
QString notFound()
{
    return QStringLiteral("");
}

} // namespace

LanguageType_E QCorvessa::GetCurrentLanType(QString lan)
{
    if (lan.isEmpty())
        lan = m_currentLanguage;
    const tagLanTypeInfo *row = corvessa::findByKey(m_sTypeInfoMap, lan);
    return row ? row->type : LAN_NONE;
}

QString QCorvessa::getCurrentSuffixByLan(QString lan)
{
    const tagLanTypeInfo *row = corvessa::findByKey(m_sTypeInfoMap, lan);
    return row ? row->tsSuffix : notFound();
}

QString QCorvessa::getLanByLanShortForm(QString lan)
{
    const tagLanTypeInfo *row = corvessa::findShownByKey(m_sTypeInfoMap, lan);
    return row ? row->displayName : notFound();
}

QString QCorvessa::getLanByType(LanguageType_E type)
{
    for (const tagLanTypeInfo *row : qAsConst(m_sTypeInfoMap)) {
        if (row->type == type)
            return row->englishName;
    }
    return notFound();
}

QString QCorvessa::getStrLanguagesByTsSuffix(const QString &text)
{
    for (const tagLanTypeInfo *row : qAsConst(m_sTypeInfoMap)) {
        if (corvessa::containsIgnoringCase(text, row->tsSuffix))
            return row->englishName;
    }
    return notFound();
}
