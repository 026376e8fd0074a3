// SPDX-License-Identifier: BSD-3-Clause
// What the QML language menu needs of QCorvessa: the languages to offer and the switch. It
// belongs to the example, not to the library, which links Qt Core only.
#ifndef LANGUAGEMENU_H
#define LANGUAGEMENU_H

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>

QT_BEGIN_NAMESPACE
class QQmlEngine;
QT_END_NAMESPACE

class LanguageMenu : public QObject
{
    Q_OBJECT
    // One entry per language of corvessaLanguages(), every language the application ships, in
    // the order its readers sort: { name, key }.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY changed)
    // The current language key.
    Q_PROPERTY(QString current READ current NOTIFY changed)

public:
    explicit LanguageMenu(QObject *parent = nullptr);

    // The engine whose texts and Qt.uiLanguage follow each switch; held by a guarded pointer,
    // as the engine goes first at exit.
    void setEngine(QQmlEngine *engine);

    QVariantList languages() const;
    QString current() const;

    // Switches to key, with its locale and the engine's texts, and saves the choice.
    Q_INVOKABLE void choose(const QString &key);

Q_SIGNALS:
    void changed();

private:
    QPointer<QQmlEngine> m_engine;
};

#endif // LANGUAGEMENU_H
