// SPDX-License-Identifier: BSD-3-Clause
#include "languagemenu.h"

#include <corvessa_qml.h>

#include <QtCore/QSettings>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>

// Hands QML the language list and the current key, asking the library on each read and storing
// neither, so bindings depend on the changed() that choose() emits to read them again.
LanguageMenu::LanguageMenu(QObject *parent)
    : QObject(parent)
{
}

void LanguageMenu::setEngine(QQmlEngine *engine)
{
    m_engine = engine;
}

QVariantList LanguageMenu::languages() const
{
    QVariantList list;
    for (const CorvessaLanguage &language : corvessaLanguages()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("name"), language.name);
        entry.insert(QStringLiteral("key"), language.key);
        list.append(entry);
    }
    return list;
}

QString LanguageMenu::current() const
{
    return QCorvessa::self()->getCurrentLanguage();
}

void LanguageMenu::choose(const QString &key)
{
    // A switch is refused when no translations are filed under the key.
    if (corvessaSetLanguage(m_engine.data(), key))
        QSettings().setValue(QStringLiteral("language"), key);
    // Emitted after a refused switch too: nothing is saved then, and bindings read the unchanged
    // key again.
    Q_EMIT changed();
}
