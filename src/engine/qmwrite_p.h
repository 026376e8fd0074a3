// SPDX-License-Identifier: BSD-3-Clause
// The one .qm file the engine writes: a catalogue of dependencies alone, which the translations
// tool makes for each language of a host's set. Private: not installed.
#ifndef CORVESSA_QMWRITE_P_H
#define CORVESSA_QMWRITE_P_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa {

// The bytes of a catalogue with no message of its own that depends on others, which Qt asks in
// the order given, each found as load(name, directory) finds it from the directory the
// catalogue is loaded with. language is what the catalogue's language() answers.
QByteArray dependentCatalogue(const QString &language, const QStringList &dependencies);

} // namespace corvessa

#endif // CORVESSA_QMWRITE_P_H
