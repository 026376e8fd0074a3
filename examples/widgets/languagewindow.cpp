// SPDX-License-Identifier: BSD-3-Clause

#include "languagewindow.h"

#include <qcorvessa.h>

// QAction and QActionGroup are in Qt Widgets in Qt 5, in Qt GUI in Qt 6.
#include <QAction>
#include <QActionGroup>
#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

LanguageWindow::LanguageWindow(QWidget *parent)
    : QMainWindow(parent)
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_greeting = new QLabel(central);
    m_date = new QLabel(central);
    m_count = new QLabel(central);
    QFont big = m_greeting->font();
    big.setPointSize(big.pointSize() * 3 / 2);
    m_greeting->setFont(big);
    // Qt names its standard buttons itself, from its own catalogues.
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, central);
    layout->addWidget(m_greeting);
    layout->addWidget(m_date);
    layout->addWidget(m_count);
    // A text never marked for translation, as real windows have a few: the pseudo-locale
    // qps-ploc shows it plain among accented ones.
    layout->addWidget(new QLabel(QStringLiteral("Build 2027.1, never translated"), central));
    layout->addStretch();
    layout->addWidget(m_buttons);
    setCentralWidget(central);

    m_languageMenu = menuBar()->addMenu(QString());
    m_languages = new QActionGroup(this);
    m_languages->setExclusive(true);
    connect(m_languages, &QActionGroup::triggered, this, [](QAction *action) {
        const QString key = action->data().toString();
        // Any language the application ships, with its locale; a switch is refused when no
        // translations are filed under the key.
        if (corvessaSetLanguage(key))
            QSettings().setValue(QStringLiteral("language"), key);
    });
    resize(480, 270);
    retranslate();
}

QString LanguageWindow::greetingText() const
{
    return m_greeting->text();
}

QString LanguageWindow::dateText() const
{
    return m_date->text();
}

QString LanguageWindow::countText() const
{
    return m_count->text();
}

QString LanguageWindow::cancelText() const
{
    return m_buttons->button(QDialogButtonBox::Cancel)->text();
}

void LanguageWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void LanguageWindow::retranslate()
{
    setWindowTitle(tr("Corvessa example"));
    m_languageMenu->setTitle(tr("&Language"));
    m_greeting->setText(tr("Hello! This window speaks English."));
    // QLocale() is the default locale, which each switch sets for its language.
    m_date->setText(
        tr("Today is %1").arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)));
    rebuildLanguageMenu();
    m_count->setText(tr("%n language(s) on offer", nullptr, m_languages->actions().size()));
}

// The menu shows every language whose files the application carries, each under its own name,
// with the current one checked.
void LanguageWindow::rebuildLanguageMenu()
{
    const QString current = QCorvessa::self()->getCurrentLanguage();
    for (QAction *action : m_languages->actions())
        delete action;
    const QMap<QString, QString> languages = corvessaLanguageMenu();
    for (auto it = languages.constBegin(); it != languages.constEnd(); ++it) {
        QAction *action = m_languageMenu->addAction(it.key());
        action->setData(it.value());
        action->setCheckable(true);
        action->setChecked(it.value() == current);
        m_languages->addAction(action);
    }
}
