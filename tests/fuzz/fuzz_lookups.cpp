// SPDX-License-Identifier: BSD-3-Clause
// The lookups of the language table and the enabled-list filter of the language map on
// arbitrary text. The input is the key; split at new lines it is also the enabled list.

#include "fuzzsupport.h"
#include "qmbytes.h"
#include "rccbytes.h"

#include <qcorvessa.h>

#include <QtCore/QResource>
#include <QtCore/QStringList>

#include <cstdint>

namespace {

QCorvessa *lan = nullptr;
QMap<QString, QString> fullMap;
const QStringList englishNames = { QStringLiteral("Chinese"), QStringLiteral("English"),
    QStringLiteral("Taiwanese"), QStringLiteral("Russian"), QStringLiteral("Portuguese") };

bool isSubsetOf(const QMap<QString, QString> &part, const QMap<QString, QString> &whole)
{
    for (auto it = part.constBegin(); it != part.constEnd(); ++it) {
        if (!whole.contains(it.key()) || whole.value(it.key()) != it.value())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeApplication("fuzz_lookups");
    // A host's ":/qm" with a file for every language, so that the map has every key.
    static rccbytes::Collection collection;
    for (const char *name : { "app_zh_CN.qm", "app_en.qm", "app_zh_TW.qm", "app_ru.qm", "app_pt.qm",
             "help_pt_BR.qm", "app_.qm" })
        collection.addFile(QStringLiteral("qm/") + QLatin1String(name), qmbytes::minimal());
    static const QByteArray bytes = collection.bytes();
    QResource::registerResource(reinterpret_cast<const uchar *>(bytes.constData()));
    lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentLanguage(QStringLiteral("en"));
    fullMap = lan->getLanguageMap();
    FUZZ_ASSERT(fullMap.size() >= 5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    const LanguageType_E type = lan->GetCurrentLanType(text);
    const QString suffix = lan->getCurrentSuffixByLan(text);
    const QString name = lan->getLanByLanShortForm(text);
    const QString english = lan->getStrLanguagesByTsSuffix(text);
    FUZZ_ASSERT(!suffix.isNull() && !name.isNull() && !english.isNull());
    FUZZ_ASSERT(english.isEmpty() || englishNames.contains(english));
    if (!text.isEmpty()) {
        // A key is known to all three lookups or to none.
        FUZZ_ASSERT((type == LAN_NONE) == suffix.isEmpty());
        FUZZ_ASSERT((type == LAN_NONE) == name.isEmpty());
        // A suffix names the language of the key it came from, whatever the key's case.
        if (type != LAN_NONE)
            FUZZ_ASSERT(lan->GetCurrentLanType(text.toUpper()) == type);
    }

    const QList<QString> enabled = text.split(QLatin1Char('\n'));
    lan->setCurrentEnabledLanList(enabled);
    FUZZ_ASSERT(lan->getCurrentEnabledLanList() == enabled);
    const QMap<QString, QString> filtered = lan->getLanguageMap();
    FUZZ_ASSERT(isSubsetOf(filtered, fullMap));
    // Enabling one more entry never takes a language away.
    QList<QString> more = enabled;
    more.append(QStringLiteral("ru"));
    lan->setCurrentEnabledLanList(more);
    const QMap<QString, QString> wider = lan->getLanguageMap();
    FUZZ_ASSERT(isSubsetOf(filtered, wider) && wider.values().contains(QStringLiteral("ru")));
    lan->setCurrentEnabledLanList(QList<QString>());
    FUZZ_ASSERT(lan->getLanguageMap() == fullMap);
    return 0;
}
