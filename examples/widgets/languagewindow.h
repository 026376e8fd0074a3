// SPDX-License-Identifier: BSD-3-Clause
#ifndef CORVESSA_LANGUAGEWINDOW_H
#define CORVESSA_LANGUAGEWINDOW_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QMainWindow>

QT_BEGIN_NAMESPACE
class QActionGroup;
class QDialogButtonBox;
class QLabel;
class QMenu;
QT_END_NAMESPACE

// A window with a Language menu filled from QCorvessa::getLanguageMap(). Choosing a language
// switches to it and saves the choice; the window re-translates itself when Qt reports the
// language change, and so does the standard Cancel button that Qt itself names.
class LanguageWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The menu offers the languages of QCorvessa's language map, filtered by the enabled list
    // the host set before.
    explicit LanguageWindow(QWidget *parent = nullptr);

    QMenu *languageMenu() const { return m_languageMenu; }
    QString greetingText() const;
    QString dateText() const;
    QString countText() const;
    QString cancelText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void rebuildLanguageMenu();

    QMenu *m_languageMenu = nullptr;
    QActionGroup *m_languages = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_count = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

#endif // CORVESSA_LANGUAGEWINDOW_H
