// SPDX-License-Identifier: BSD-3-Clause
/*!
 * \file corvessa_qml.h
 * \brief The language switch of a QML host in one call.
 *
 * Only QML hosts include this header, which uses the host's own QtQml: the library itself
 * links Qt Core only, and this adds nothing to its exports.
 */
#ifndef CORVESSA_QML_H
#define CORVESSA_QML_H

#include <qcorvessa.h>

#include <QtQml/QQmlEngine>

/*!
 * \brief Switches a QML host to any language it ships: its texts, its locale, Qt.uiLanguage
 *        and every qsTr() binding of the engine.
 *
 * Calls corvessaSetLanguage(key) (the translators and the default QLocale); when the key is
 * then current, sets the engine's uiLanguage (QJSEngine::setUiLanguage(), which QML reads as
 * Qt.uiLanguage) to the BCP 47 name of the key's locale ("ru", "pt", "zh-TW", "sr-Latn"), and
 * re-evaluates the engine's qsTr() bindings with QQmlEngine::retranslate(), which neither Qt 5
 * nor Qt 6 does on a language change by itself. A key the registry has no translators for is
 * refused and changes nothing.
 *
 * A QQmlApplicationEngine reacts to a new uiLanguage by loading its own translator, the file
 * qml_<uiLanguage>.qm of the i18n directory beside its main QML file, where there is one, in
 * front of the host's: keep the host's translations in one place, and ship no such directory
 * when they come through this library.
 *
 * @code
 * QQmlApplicationEngine engine;
 * QCorvessa::self()->loadAllLanguage();
 * corvessaSetLanguage(&engine, corvessaPreferredLanguage(corvessaLanguageMenu().values()));
 * engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
 * @endcode
 *
 * \param engine the engine whose texts follow; may be null, and then only the switch is made.
 * \param key a key of corvessaLanguageMenu(), in any letter case.
 * \return whether the current language now equals key, letter case ignored.
 */
inline bool corvessaSetLanguage(QQmlEngine *engine, const QString &key)
{
    if (!corvessaSetLanguage(key))
        return false;
    if (engine) {
        engine->setUiLanguage(corvessaLocale(key).bcp47Name());
        engine->retranslate();
    }
    return true;
}

#endif // CORVESSA_QML_H
