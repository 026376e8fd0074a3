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
    // One entry per language of corvessaLanguageMenu(), every language the application ships:
    // { name, key }.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY changed)
    // The current language key.
    Q_PROPERTY(QString current READ current NOTIFY changed)

public:
    explicit LanguageMenu(QObject *parent = nullptr);

    QVariantList languages() const;
    QString current() const;

    // Switches to key, with its locale, and saves the choice.
    Q_INVOKABLE void choose(const QString &key);

Q_SIGNALS:
    void changed();
};

// Neither Qt 5 nor Qt 6 re-translates QML by itself: this re-evaluates the engine's qsTr()
// bindings whenever the application reports a language change. The engine may go first at
// exit, while translators are still being removed, so it is held by a guarded pointer.
class QmlRetranslator : public QObject
{
public:
    explicit QmlRetranslator(QQmlEngine *engine);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQmlEngine> m_engine;
};

#endif // LANGUAGEMENU_H
