// SPDX-License-Identifier: BSD-3-Clause
// loadAllLanguage() over an arbitrary resource collection under ":/qm", merged with the
// library's own catalogue: arbitrary names (letter case, dots, underscores, spaces, non-ASCII,
// slashes that make directories, directories named *.qm) over sound catalogues and files that
// are no catalogue. Resources are part of the host's binary and load unchecked, so contents
// that are not sound translation files lose their magic: Qt refuses those, as it would a
// text file. Each input gets a fresh instance, whose registry is then checked and used.

#include "fuzzsupport.h"
#include "privateaccess.h"
#include "qmbytes.h"
#include "qmchecks.h"
#include "rccbytes.h"

#include <QtCore/QLocale>
#include <QtCore/QResource>

#include <cstdint>

namespace {

// A sound catalogue that answers Fixture/whoami with its own index.
QByteArray catalogue(int index)
{
    using namespace qmbytes;
    const QByteArray source("whoami");
    return file({ block(0x42, hashes({ { elfHash(source), 0 } })),
        block(0x69, message("Fixture", source, QString::number(index))) });
}

QByteArray contentsFor(uint8_t choice, const uint8_t *&at, const uint8_t *end, int index)
{
    switch (choice % 4) {
    case 0:
        return catalogue(index);
    case 1:
        return qmbytes::magic(); // the empty catalogue
    case 2:
        return QByteArray("not a catalogue");
    default: {
        const size_t length = at < end ? *at++ : 0;
        const size_t taken = qMin(length, size_t(end - at));
        QByteArray bytes(reinterpret_cast<const char *>(at), int(taken));
        at += taken;
        // Arbitrary bytes with the magic in front, kept only when the check passes them.
        bytes.prepend(qmbytes::magic());
        QStringList dependencies;
        if (checkGuarded(bytes, &dependencies) || !dependencies.isEmpty())
            bytes[0] = 0;
        return bytes;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeApplication("fuzz_loadall");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Entries: a choice byte, a name length byte, the name (UTF-8), then for arbitrary
    // contents a length byte and the bytes.
    rccbytes::Collection collection;
    int files = 0;
    for (const uint8_t *at = data, *end = data + size; at + 2 <= end && files < 64; ++files) {
        const uint8_t choice = *at++;
        const size_t wanted = *at++;
        const size_t nameLength = qMin(wanted, size_t(end - at));
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(at), int(nameLength));
        at += nameLength;
        const QByteArray contents = contentsFor(choice, at, end, files);
        collection.addFile(QStringLiteral("qm/") + name, contents);
    }
    const QByteArray bytes = collection.bytes();
    const auto *tree = reinterpret_cast<const uchar *>(bytes.constData());
    FUZZ_ASSERT(QResource::registerResource(tree));

    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    const auto &registry = translatorMap(lan);
    // Every filed translator came from ":/qm", and none of them stays installed.
    int filed = 0;
    for (const QList<QTranslator *> &translators : registry) {
        for (QTranslator *translator : translators) {
            // Loaded from its resource data, it carries its file's path as its object name.
            FUZZ_ASSERT(translator->objectName().startsWith(QLatin1String(":/qm/")));
            ++filed;
        }
    }
    FUZZ_ASSERT(filed <= files + 1);
    FUZZ_ASSERT(QCoreApplication::translate("Fixture", "whoami") == QLatin1String("whoami"));

    // Every key switches, and the map names only keys of the registry.
    const QStringList keys = registry.keys();
    for (const QString &key : keys) {
        lan->setCurrentLanguage(key);
        FUZZ_ASSERT(lan->getCurrentLanguage() == key);
        for (const QString &mapped : lan->getLanguageMap())
            FUZZ_ASSERT(keys.contains(mapped));
        QCoreApplication::translate("Fixture", "whoami");
        QCoreApplication::translate("QObject", "STR_ENGLISH");
    }

    // Undo everything for the next input: the registry's translators are kept by nobody.
    discardInstance(lan);
    QLocale::setDefault(QLocale::c());
    FUZZ_ASSERT(QResource::unregisterResource(tree));
    return 0;
}
