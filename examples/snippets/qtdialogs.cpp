// SPDX-License-Identifier: BSD-3-Clause
// The README's example of translating Qt's own texts, compiled so that it stays true.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa *lan = QCorvessa::self();
    // Qt's catalogues (qtbase_ru.qm, qt_ru.qm, ...) for the buttons and dialogs Qt draws:
#if QT_VERSION_MAJOR >= 6
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    lan->loadLanguage(QStringLiteral("ru"), qtDir); // installs every file whose name contains "ru"
    qInfo("%s", qUtf8Printable(QCoreApplication::translate("QPlatformTheme", "Cancel")));
    return 0;
}
