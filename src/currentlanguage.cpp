// SPDX-License-Identifier: BSD-3-Clause
// Current language: switching, the default locale, the enabled-language list and the language
// map offered to the host.

#include "qcorvessa.h"

#include "languagetable_p.h"
#include "textmatch_p.h"
#include "treetranslator_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

void QCorvessa::setCurrentLanguage(QString lan)
{
    lan = lan.toLower();
    const auto found = m_translatorMap.constFind(lan);
    if (found == m_translatorMap.constEnd())
        return;

    m_currentLanguage = lan;
    initLocaleLan(m_currentLanguage);

    const QList<QTranslator *> &translators = found.value();
    for (QTranslator *translator : translators)
        QCoreApplication::removeTranslator(translator);
    // Each is told first that it stands in front: the language change that its installation
    // sends already asks it.
    for (QTranslator *translator : translators) {
        corvessa::noteInstalled(translator);
        QCoreApplication::installTranslator(translator);
    }

    // The map depends only on the registry's keys and the display names, both fixed once
    // loadAllLanguage() has run, which an accepted switch needs: every switch would rebuild
    // the same map, so the first builds it (an accepted switch leaves it non-empty). Of
    // several keys with one display name the last in key order stays. Each name is what
    // getLanByLanShortForm(key) gives, without the call's copies.
    if (!m_languageMap.isEmpty())
        return;
    const QString notFound = QStringLiteral("");
    for (auto key = m_translatorMap.keyBegin(); key != m_translatorMap.keyEnd(); ++key) {
        const tagLanTypeInfo *row = corvessa::findShownByKey(m_sTypeInfoMap, *key);
        m_languageMap.insert(row ? row->displayName : notFound, *key);
    }
}

void QCorvessa::initLocaleLan(const QString &lan)
{
    struct LocaleRow
    {
        QString key;
        QLocale locale;
    };
    // The locales are made once: finding a locale's data costs far more than setting it as the
    // default.
    const auto make = [](const corvessa::LanguageRow &row) {
        return LocaleRow { corvessa::keyOf(row), QLocale(row.language, row.country) };
    };
    static const auto locales = corvessa::madeOfRows(make);
    for (const LocaleRow &row : locales) {
        if (lan == row.key) {
            QLocale::setDefault(row.locale);
            return;
        }
    }
}

QString QCorvessa::getCurrentLanguage()
{
    return m_currentLanguage;
}

QString QCorvessa::getCurrentLanguageShortForm()
{
    return m_currentLanguage;
}

QList<QString> QCorvessa::getCurrentEnabledLanList()
{
    return m_enabledLanList;
}

void QCorvessa::setCurrentEnabledLanList(const QList<QString> &list)
{
    m_enabledLanList = list;
}

QMap<QString, QString> QCorvessa::getLanguageMap()
{
    if (m_enabledLanList.isEmpty())
        return m_languageMap;

    QMap<QString, QString> result;
    for (auto it = m_languageMap.constBegin(); it != m_languageMap.constEnd(); ++it) {
        for (const QString &enabled : qAsConst(m_enabledLanList)) {
            if (corvessa::containsIgnoringCase(enabled, it.value())) {
                result.insert(it.key(), it.value());
                break;
            }
        }
    }
    return result;
}
