// SPDX-License-Identifier: BSD-3-Clause
#include "catalogueplan.h"

#include <languagetable_p.h>
#include <qcorvessa.h>

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace corvessa::plan {

namespace {

// Modifiers that name a script, as gettext-style names write them (sr@latin, be@latin).
QString scriptOfModifier(const QString &modifier)
{
    static const struct
    {
        const char *modifier;
        const char *script;
    } named[] = { { "latin", "Latn" }, { "cyrillic", "Cyrl" }, { "devanagari", "Deva" },
        { "arabic", "Arab" }, { "greek", "Grek" }, { "hebrew", "Hebr" } };
    for (const auto &entry : named) {
        if (modifier.compare(QLatin1String(entry.modifier), Qt::CaseInsensitive) == 0)
            return QLatin1String(entry.script);
    }
    // A four-letter code, as uz@Latn writes it.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{4}$"));
    if (code.match(modifier).hasMatch())
        return modifier.left(1).toUpper() + modifier.mid(1).toLower();
    return QString();
}

// The script a locale's texts are written in: the one it names, else the one QLocale takes
// for its language and territory (zh_HK is Traditional, sr Cyrillic).
QLocale::Script scriptOf(const LocaleName &locale)
{
    return QLocale(locale.localeName()).script();
}

QString defaultLocaleOfKey(const QString &key)
{
    const LanguageRow *row = rowOfKey(key);
    return row ? QLocale(row->language, row->country).name() : QString();
}

} // namespace

QString LocaleName::tag() const
{
    QStringList parts { language };
    for (const QString &part : { script, territory, modifier }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char('-')).toLower();
}

QString LocaleName::localeName() const
{
    QStringList parts { language };
    for (const QString &part : { script, territory }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char('_'));
}

LocaleName parseLocale(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([a-z]{2,3})(?:[_-]([A-Z][a-z]{3}))?(?:[_-]([A-Z]{2}|[0-9]{3}))?(?:@([A-Za-z0-9]+))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    LocaleName locale;
    if (!match.hasMatch())
        return locale;
    locale.language = match.captured(1);
    locale.script = match.captured(2);
    locale.territory = match.captured(3);
    locale.written = text;
    const QString modifier = match.captured(4);
    const QString script = scriptOfModifier(modifier);
    if (!script.isEmpty() && locale.script.isEmpty())
        locale.script = script;
    else
        locale.modifier = modifier;
    return locale;
}

SourceFile splitSourceName(const QString &path)
{
    SourceFile file;
    file.path = path;
    file.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QString stem = file.fileName;
    if (stem.endsWith(QLatin1String(".ts"), Qt::CaseInsensitive))
        stem.chop(3);
    file.base = stem;
    // The longest base whose rest is a locale: my_app_ru is my_app and ru, app_zh_CN app and
    // zh_CN.
    for (int cut = stem.lastIndexOf(QLatin1Char('_')); cut > 0;
         cut = stem.lastIndexOf(QLatin1Char('_'), cut - 1)) {
        const LocaleName locale = parseLocale(stem.mid(cut + 1));
        if (!locale.isEmpty()) {
            file.base = stem.left(cut);
            file.locale = locale;
            break;
        }
    }
    return file;
}

QString resourceBase(const QString &base)
{
    QString name = base;
    return name.replace(QLatin1Char('.'), QLatin1Char('-'));
}

QString fiveKeyOf(const LocaleName &locale)
{
    if (locale.isEmpty() || !locale.modifier.isEmpty())
        return QString();
    return corvessaLanguageKey(QLocale(locale.localeName()));
}

QString suffixOfKey(const QString &key)
{
    const LanguageRow *row = rowOfKey(key);
    return row ? QString::fromLatin1(row->suffix) : QString();
}

bool isEnglish(const LocaleName &locale)
{
    return locale.language == QLatin1String("en");
}

Plan planSources(const QStringList &paths, const QList<QPair<QString, QString>> &sourceLanguages)
{
    Plan plan;
    for (const QString &path : paths) {
        const SourceFile file = splitSourceName(path);
        auto set = std::find_if(
            plan.sets.begin(), plan.sets.end(), [&](const Set &s) { return s.base == file.base; });
        if (set == plan.sets.end()) {
            plan.sets.append(Set { file.base, {}, {} });
            set = plan.sets.end() - 1;
        }
        set->files.append(file);
    }

    for (Set &set : plan.sets) {
        std::stable_sort(set.files.begin(), set.files.end(),
            [](const SourceFile &a, const SourceFile &b) { return a.fileName < b.fileName; });
        const QString base = resourceBase(set.base);
        // Each of the five keys takes one file of its language: the one named by the key's
        // suffix, else the one of the key's default locale, else the first in name order.
        QHash<int, QString> fiveOf; // file index -> key
        for (const LanguageRow &row : languageRows) {
            const QString key = keyOf(row);
            const QString suffix = QLatin1String(row.suffix);
            const QString defaultLocale = defaultLocaleOfKey(key);
            int chosen = -1;
            int chosenRank = 3;
            for (int i = 0; i < set.files.size(); ++i) {
                const LocaleName &locale = set.files.at(i).locale;
                if (fiveKeyOf(locale) != key)
                    continue;
                int rank = 2;
                if (locale.written == suffix)
                    rank = 0;
                else if (!locale.territory.isEmpty()
                    && QLocale(locale.localeName()).name() == defaultLocale
                    && defaultLocale.endsWith(locale.territory))
                    rank = 1;
                if (rank < chosenRank) {
                    chosen = i;
                    chosenRank = rank;
                }
            }
            if (chosen >= 0)
                fiveOf.insert(chosen, key);
        }
        bool anyLocale = false;
        for (int i = 0; i < set.files.size(); ++i) {
            const SourceFile &file = set.files.at(i);
            PlannedCatalogue catalogue;
            catalogue.source = i;
            catalogue.locale = file.locale;
            if (file.locale.isEmpty()) {
                // Named for no locale: compiled as it is named, under loadAllLanguage()'s key.
                catalogue.resource = base;
                catalogue.key = registryKey(catalogue.resource);
            } else if (fiveOf.contains(i)) {
                catalogue.key = fiveOf.value(i);
                catalogue.resource = base + QLatin1Char('_') + suffixOfKey(catalogue.key);
                anyLocale = true;
            } else {
                catalogue.key = file.locale.tag();
                catalogue.resource = base + QLatin1Char('_') + catalogue.key;
                anyLocale = true;
            }
            set.catalogues.append(catalogue);
        }
        if (!anyLocale)
            continue;
        // The source texts can always be chosen: a stand-in for the source language.
        QString source = QStringLiteral("en");
        for (const auto &language : sourceLanguages) {
            if (language.first == set.base && !language.second.isEmpty()) {
                source = language.second;
                break;
            }
        }
        LocaleName sourceLocale = parseLocale(source);
        if (sourceLocale.isEmpty())
            sourceLocale = parseLocale(QStringLiteral("en"));
        const QString five = fiveKeyOf(sourceLocale);
        PlannedCatalogue standIn;
        standIn.locale = sourceLocale;
        standIn.key = five.isEmpty() ? sourceLocale.tag() : five;
        standIn.resource
            = base + QLatin1Char('_') + (five.isEmpty() ? standIn.key : suffixOfKey(five));
        const bool covered = std::any_of(set.catalogues.begin(), set.catalogues.end(),
            [&](const PlannedCatalogue &c) { return c.key == standIn.key; });
        if (!covered)
            set.catalogues.append(standIn);
    }

    // Every resource name once: two files that would compile to one are refused.
    QHash<QString, QString> owners;
    for (const Set &set : qAsConst(plan.sets)) {
        for (const PlannedCatalogue &catalogue : set.catalogues) {
            const QString owner = catalogue.source < 0
                ? QStringLiteral("the source texts of %1").arg(set.base)
                : set.files.at(catalogue.source).path;
            const QString name = catalogue.resource + QStringLiteral(".qm");
            const auto taken = owners.constFind(name);
            if (taken != owners.constEnd()) {
                plan.error
                    = QStringLiteral("%1 and %2 would both compile to %3").arg(*taken, owner, name);
                return plan;
            }
            owners.insert(name, owner);
        }
    }
    return plan;
}

QString closestLocale(const LocaleName &locale, const QStringList &available)
{
    const QLocale::Script script = scriptOf(locale);
    const QLocale languageDefault(locale.language);
    QString best;
    int bestRank = 4;
    QStringList sorted = available;
    sorted.sort();
    for (const QString &name : qAsConst(sorted)) {
        const LocaleName candidate = parseLocale(name);
        if (candidate.isEmpty() || candidate.language != locale.language
            || candidate.modifier != locale.modifier || scriptOf(candidate) != script)
            continue;
        int rank = 3;
        if (candidate.territory == locale.territory)
            rank = 0;
        else if (candidate.territory.isEmpty())
            rank = 1;
        else if (QLocale(candidate.localeName()).country() == languageDefault.country())
            rank = 2;
        if (rank < bestRank) {
            best = name;
            bestRank = rank;
        }
    }
    return best;
}

} // namespace corvessa::plan
