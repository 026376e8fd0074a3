// SPDX-License-Identifier: BSD-3-Clause
// A language menu for a Qt Quick window: one button for each language that QCorvessa offers,
// the current one highlighted. QtQuick and QtQuick.Window only, for Qt 5.15 and Qt 6 alike.
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    width: 760
    height: 280
    visible: true
    color: "white"
    title: qsTr("Language menu")

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Text {
            objectName: "greeting"
            font.pixelSize: 20
            text: qsTr("Hello! This window speaks English.")
        }

        // The date follows the default locale, which a switch changes: reading
        // languageMenu.current makes the binding run again then.
        Text {
            objectName: "date"
            font.pixelSize: 16
            text: languageMenu.current,
                  qsTr("Date: %1").arg(new Date(2026, 11, 22).toLocaleDateString(Qt.locale(),
                                                                                 Locale.LongFormat))
        }

        // The language QML itself is told of.
        Text {
            objectName: "uiLanguage"
            font.pixelSize: 16
            text: "Qt.uiLanguage: " + Qt.uiLanguage
        }

        Text {
            objectName: "count"
            font.pixelSize: 16
            text: qsTr("%n language(s) on offer", "", languageMenu.languages.length)
        }

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: languageMenu.languages
                Rectangle {
                    objectName: "button_" + modelData.key
                    readonly property bool current: modelData.key === languageMenu.current
                    width: label.implicitWidth + 24
                    height: 40
                    radius: 4
                    color: current ? "#1f5fbf" : "#e0e0e0"
                    Text {
                        id: label
                        anchors.centerIn: parent
                        font.pixelSize: 16
                        color: parent.current ? "white" : "black"
                        text: modelData.name
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: languageMenu.choose(modelData.key)
                    }
                }
            }
        }

        // A standard button's text as Qt itself names it, from Qt's own catalogues.
        Rectangle {
            width: cancel.implicitWidth + 24
            height: 36
            radius: 4
            color: "#e0e0e0"
            Text {
                id: cancel
                objectName: "cancel"
                anchors.centerIn: parent
                font.pixelSize: 16
                text: qsTranslate("QPlatformTheme", "Cancel")
            }
        }
    }
}
