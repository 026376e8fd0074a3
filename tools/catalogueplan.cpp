// SPDX-License-Identifier: BSD-3-Clause
#include "catalogueplan.h"

#include <languagetable_p.h>
#include <qcorvessa.h>

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <tuple>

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
    // Scripts in lower case only where real names write them so (zh_hans); any other
    // four-letter part must be title case, so that a word is not read as a script.
    static const QRegularExpression pattern(
        QStringLiteral("^([a-z]{2,3})(?:[_-]([A-Z][a-z]{3}|hans|hant|latn|cyrl|arab))?"
                       "(?:[_-]([A-Za-z]{2}|[0-9]{3}))?(?:@([A-Za-z0-9]+))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    LocaleName locale;
    if (!match.hasMatch())
        return locale;
    locale.language = match.captured(1);
    const QString script = match.captured(2);
    if (!script.isEmpty())
        locale.script = script.left(1).toUpper() + script.mid(1);
    locale.territory = match.captured(3).toUpper();
    locale.written = text;
    const QString modifier = match.captured(4);
    // A modifier that names a script is the script; beside the same script written out it says
    // nothing more, beside another it stays a modifier.
    const QString named = scriptOfModifier(modifier);
    if (!named.isEmpty() && locale.script.isEmpty())
        locale.script = named;
    else if (named.isEmpty() || named != locale.script)
        locale.modifier = modifier;
    return locale;
}

bool isLanguageCode(const QString &code)
{
    // ISO 639-1, with the older codes of Hebrew, Indonesian and Yiddish that Qt still reads.
    static const QSet<QString> twoLetter = [] {
        const char codes[] = "aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs "
                             "ca ce ch co cr cs cu cv cy da de dv dz ee el en eo es et eu fa ff "
                             "fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr ht hu hy hz ia id "
                             "ie ig ii ik in io is it iu iw ja ji jv ka kg ki kj kk kl km kn ko "
                             "kr ks ku kv kw ky la lb lg li ln lo lt lu lv mg mh mi mk ml mn mr "
                             "ms mt my na nb nd ne ng nl nn no nr nv ny oc oj om or os pa pi pl "
                             "ps pt qu rm rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr ss "
                             "st su sv sw ta te tg th ti tk tl tn to tr ts tt tw ty ug uk ur uz "
                             "ve vi vo wa wo xh yi yo za zh zu";
        QSet<QString> set;
        for (const QString &c : QString::fromLatin1(codes).split(QLatin1Char(' ')))
            set.insert(c);
        return set;
    }();
    if (code.size() == 2)
        return twoLetter.contains(code);
    return code.size() == 3 && QLocale(code).language() != QLocale::C;
}

namespace {

// One way to read a file name: the base before a separator, and the locale after it.
struct Reading
{
    QString base;
    LocaleName locale;
};

bool isSeparator(QChar c)
{
    return c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

// Every way the stem of a file name reads as base + locale: the whole stem as a locale, or the
// part after any '_', '.' or '-'. A language code that is none of isLanguageCode()'s counts
// only as the last part of a name with a base (app_tok.ts), or where the file declares it.
QList<Reading> readingsOf(const QString &stem, const LocaleName &declared)
{
    QList<Reading> readings;
    for (int cut = -1; cut < stem.size(); ++cut) {
        if (cut == 0 || (cut > 0 && !isSeparator(stem.at(cut))))
            continue;
        const QString rest = stem.mid(cut + 1);
        const LocaleName locale = parseLocale(rest);
        if (locale.isEmpty())
            continue;
        const bool lastPart = cut > 0 && std::none_of(rest.begin(), rest.end(), isSeparator);
        if (!isLanguageCode(locale.language) && !lastPart && locale.language != declared.language)
            continue;
        readings.append({ cut < 0 ? QString() : stem.left(cut), locale });
    }
    return readings;
}

// How well a reading agrees with what the file declares: 2 the same language and territory,
// 1 the same language.
int agreement(const LocaleName &reading, const LocaleName &declared)
{
    if (declared.isEmpty() || reading.language != declared.language)
        return 0;
    return reading.territory == declared.territory ? 2 : 1;
}

// Whether a locale with a territory is one QLocale has (pt_BR, es_AR), as opposed to a code that
// merely has the shape of one (pt_BR read from app_pt_br is, br from app_pt_br is not).
bool isRealLocale(const LocaleName &locale)
{
    if (locale.territory.isEmpty())
        return false;
    const QLocale real(locale.localeName());
    return real.language() != QLocale::C && real.name().endsWith(locale.territory);
}

// Whether the name and the attribute say different things: another language, or another
// territory or script where both give one.
bool disagree(const LocaleName &name, const LocaleName &declared)
{
    if (declared.isEmpty())
        return false;
    return name.language != declared.language
        || (!name.territory.isEmpty() && !declared.territory.isEmpty()
            && name.territory != declared.territory)
        || (!name.script.isEmpty() && !declared.script.isEmpty() && name.script != declared.script);
}

// Reads every name of the call against the others: of the ways a name reads, the one whose
// base the most names of the call share, then the one that agrees with what it declares, then
// a locale QLocale has, then the longest base.
QList<SourceFile> readNames(const QList<SourceInput> &inputs, const QStringList &qtNames,
    QStringList *templates, QStringList *notes)
{
    QList<QList<Reading>> readings;
    QList<LocaleName> declared;
    QHash<QString, int> shared; // base -> how many names read with it
    for (const SourceInput &input : inputs) {
        QString stem = input.path.mid(input.path.lastIndexOf(QLatin1Char('/')) + 1);
        if (stem.endsWith(QLatin1String(".ts"), Qt::CaseInsensitive))
            stem.chop(3);
        declared.append(parseLocale(input.language));
        readings.append(readingsOf(stem, declared.last()));
        QSet<QString> bases;
        for (const Reading &reading : qAsConst(readings.last()))
            bases.insert(reading.base);
        for (const QString &base : qAsConst(bases))
            ++shared[base];
    }
    QList<SourceFile> files;
    for (int i = 0; i < inputs.size(); ++i) {
        SourceFile file;
        file.path = inputs.at(i).path;
        file.fileName = file.path.mid(file.path.lastIndexOf(QLatin1Char('/')) + 1);
        file.declared = declared.at(i);
        const auto rank = [&](const Reading &r) {
            return std::make_tuple(shared.value(r.base), agreement(r.locale, file.declared),
                isRealLocale(r.locale), r.base.size());
        };
        const QList<Reading> &ways = readings.at(i);
        const auto best = std::max_element(ways.begin(), ways.end(),
            [&](const Reading &a, const Reading &b) { return rank(a) < rank(b); });
        if (best != ways.end()) {
            file.base = best->base;
            file.locale = best->locale;
            if (disagree(file.locale, file.declared)) {
                notes->append(QStringLiteral("%1 declares %2 but is named for %3, as which it "
                                             "is filed")
                                  .arg(file.fileName, inputs.at(i).language, file.locale.written));
            }
        } else if (!file.declared.isEmpty()) {
            // A name that is no locale at all: what the file declares decides.
            file.base = file.fileName.chopped(3);
            file.locale = file.declared;
        } else {
            templates->append(file.fileName);
            continue;
        }
        file.qtCopy = file.base.compare(QLatin1String("qt"), Qt::CaseInsensitive) == 0
            || file.base.compare(QLatin1String("qtbase"), Qt::CaseInsensitive) == 0
            || qtNames.contains(file.base, Qt::CaseInsensitive);
        files.append(file);
    }
    std::stable_sort(files.begin(), files.end(),
        [](const SourceFile &a, const SourceFile &b) { return a.fileName < b.fileName; });
    return files;
}

// The key of each file. Each of the five keys takes, in each base, one file of its language:
// the one named by the key's suffix, else the one of the key's default locale, else (but for
// English, whose key the source texts hold otherwise) the first in name order. Every other
// file takes the lower-case BCP 47 tag of its locale; a file of a language's default locale
// (help_es_ES.ts) joins the language's plain key when another base has that language plainly
// (app_es.ts) and its own base has not.
QStringList keysOf(const QList<SourceFile> &files)
{
    QStringList keys;
    for (const SourceFile &file : files)
        keys.append(file.locale.tag());
    QSet<QString> bases;
    for (const SourceFile &file : files)
        bases.insert(file.base);
    for (const LanguageRow &row : languageRows) {
        const QString key = keyOf(row);
        const QString suffix = QLatin1String(row.suffix);
        const QString defaultLocale = defaultLocaleOfKey(key);
        for (const QString &base : qAsConst(bases)) {
            int chosen = -1;
            int chosenRank = key == QLatin1String("en") ? 2 : 3;
            for (int i = 0; i < files.size(); ++i) {
                const LocaleName &locale = files.at(i).locale;
                if (files.at(i).base != base || fiveKeyOf(locale) != key)
                    continue;
                int rank = 2;
                if (locale.localeName() == suffix)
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
                keys[chosen] = key;
        }
    }
    for (int i = 0; i < files.size(); ++i) {
        const LocaleName &locale = files.at(i).locale;
        if (keys.at(i) != locale.tag() || locale.territory.isEmpty() || !locale.script.isEmpty()
            || !locale.modifier.isEmpty() || QLocale(locale.language).name() != locale.localeName())
            continue;
        bool elsewhere = false;
        bool ownBase = false;
        for (int j = 0; j < files.size(); ++j) {
            if (keys.at(j) != locale.language)
                continue;
            (files.at(j).base == files.at(i).base ? ownBase : elsewhere) = true;
        }
        if (elsewhere && !ownBase)
            keys[i] = locale.language;
    }
    return keys;
}

// The source language of most files; English when none says, and on a tie.
LocaleName sourceLanguageOf(const QList<SourceInput> &inputs)
{
    QHash<QString, int> votes;
    for (const SourceInput &input : inputs) {
        const LocaleName language = parseLocale(input.sourceLanguage);
        ++votes[language.isEmpty() ? QStringLiteral("en") : language.localeName()];
    }
    QString chosen = QStringLiteral("en");
    for (auto it = votes.constBegin(); it != votes.constEnd(); ++it) {
        if (it.value() > votes.value(chosen))
            chosen = it.key();
    }
    return parseLocale(chosen);
}

// The base most of the host's own files have, the first in name order on a tie; the copies of
// Qt's catalogues only where the host has nothing else.
QString commonBase(const QList<SourceFile> &files)
{
    QHash<QString, int> count;
    for (const SourceFile &file : files) {
        if (!file.qtCopy)
            ++count[file.base];
    }
    QString chosen;
    int most = 0;
    for (const SourceFile &file : files) {
        if (!file.qtCopy && count.value(file.base) > most) {
            chosen = file.base;
            most = count.value(file.base);
        }
    }
    return most > 0 || files.isEmpty() ? chosen : files.first().base;
}

QString resourceOf(const QString &base, const QString &key)
{
    const QString suffix = suffixOfKey(key);
    const QString name = suffix.isEmpty() ? key : suffix;
    return base.isEmpty() ? name : resourceBase(base) + QLatin1Char('_') + name;
}

// Two files under one key must be one language, and of different bases; and no base has one
// locale twice.
QString clashOf(const QList<SourceFile> &files, const QStringList &keys)
{
    for (int i = 0; i < files.size(); ++i) {
        for (int j = i + 1; j < files.size(); ++j) {
            const SourceFile &a = files.at(i);
            const SourceFile &b = files.at(j);
            const bool twice = a.base == b.base && a.locale.tag() == b.locale.tag();
            if (keys.at(i) != keys.at(j) && !twice)
                continue;
            if (a.locale.language != b.locale.language) {
                return QStringLiteral("%1 (%2) and %3 (%4) are two languages under one key, %5")
                    .arg(a.path, a.locale.written, b.path, b.locale.written, keys.at(i));
            }
            if (a.base == b.base) {
                return QStringLiteral("%1 and %2 both read as %3 of %4")
                    .arg(a.path, b.path, a.locale.tag(),
                        a.base.isEmpty() ? QStringLiteral("no base") : a.base);
            }
        }
    }
    return QString();
}

} // namespace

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

Plan planSources(const QList<SourceInput> &inputs, const QStringList &qtNames)
{
    Plan plan;
    plan.files = readNames(inputs, qtNames, &plan.templates, &plan.notes);
    const QStringList keys = keysOf(plan.files);
    plan.error = clashOf(plan.files, keys);
    if (!plan.error.isEmpty())
        return plan;
    plan.base = commonBase(plan.files);
    plan.sourceLanguage = sourceLanguageOf(inputs);

    // One catalogue a key: the host's own files first, then its copies of Qt's, each in name
    // order.
    for (bool qtCopies : { false, true }) {
        for (int i = 0; i < plan.files.size(); ++i) {
            if (plan.files.at(i).qtCopy != qtCopies)
                continue;
            auto catalogue = std::find_if(plan.catalogues.begin(), plan.catalogues.end(),
                [&](const PlannedCatalogue &c) { return c.key == keys.at(i); });
            if (catalogue == plan.catalogues.end()) {
                plan.catalogues.append(
                    { keys.at(i), resourceOf(plan.base, keys.at(i)), plan.files.at(i).locale, {} });
                catalogue = plan.catalogues.end() - 1;
            }
            catalogue->sources.append(i);
        }
    }
    if (plan.catalogues.isEmpty())
        return plan;
    // The source texts can always be chosen: a stand-in for the source language.
    const QString five = fiveKeyOf(plan.sourceLanguage);
    const QString standIn = five.isEmpty() ? plan.sourceLanguage.tag() : five;
    const bool covered = std::any_of(plan.catalogues.begin(), plan.catalogues.end(),
        [&](const PlannedCatalogue &c) { return c.key == standIn; });
    if (!covered)
        plan.catalogues.append(
            { standIn, resourceOf(plan.base, standIn), plan.sourceLanguage, {} });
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
