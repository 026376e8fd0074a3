// SPDX-License-Identifier: BSD-3-Clause
#include "languagemenu.h"

#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QSettings>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>

LanguageMenu::LanguageMenu(QObject *parent)
    : QObject(parent)
{
}

QVariantList LanguageMenu::languages() const
{
    QVariantList list;
    const QMap<QString, QString> map = corvessaLanguageMenu();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QVariantMap entry;
        entry.insert(QStringLiteral("name"), it.key());
        entry.insert(QStringLiteral("key"), it.value());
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
    if (corvessaSetLanguage(key))
        QSettings().setValue(QStringLiteral("language"), key);
    Q_EMIT changed();
}

QmlRetranslator::QmlRetranslator(QQmlEngine *engine)
    : QObject(engine)
    , m_engine(engine)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QmlRetranslator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()
        && m_engine) // QPointer<QQmlEngine>
        m_engine->retranslate();
    return false;
}
