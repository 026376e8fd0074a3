// SPDX-License-Identifier: BSD-3-Clause
// Loads its own translations and Qt's from ":/qm" and switches through its languages, back to
// English too: every text must read in the chosen language or as its source text.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

#include <cstdio>

namespace {

// Qt's own word for Cancel in a language, from Qt's catalogue of it.
QString qtCancel(const char *locale)
{
#if QT_VERSION_MAJOR >= 6
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    QTranslator qt;
    if (!qt.load(QStringLiteral("qtbase_") + QLatin1String(locale), dir))
        return QString();
    return qt.translate("QPlatformTheme", "Cancel");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    struct Step
    {
        const char *key, *locale, *hello, *goodbye;
        QString cancel;
    };
    const Step steps[] = {
        { "ru", "ru_RU", "Привет", "Goodbye", qtCancel("ru") },
        { "pt", "pt_BR", "Olá", "Goodbye", qtCancel("pt_BR") },
        { "en", "en_US", "Hello", "Goodbye", QStringLiteral("Cancel") },
        { "ru", "ru_RU", "Привет", "Goodbye", qtCancel("ru") },
        { "pt", "pt_BR", "Olá", "Goodbye", qtCancel("pt_BR") },
        { "en", "en_US", "Hello", "Goodbye", QStringLiteral("Cancel") },
    };
    int wrong = 0;
    for (const Step &step : steps) {
        lan->setCurrentLanguage(QString::fromUtf8(step.key));
        const QString texts[] = { QCoreApplication::translate("Consumer", "Hello"),
            QCoreApplication::translate("Consumer", "Goodbye"),
            QCoreApplication::translate("QPlatformTheme", "Cancel") };
        const QString expected[]
            = { QString::fromUtf8(step.hello), QString::fromUtf8(step.goodbye), step.cancel };
        std::printf("%s %s:", qPrintable(lan->getCurrentLanguage()), qPrintable(QLocale().name()));
        for (int i = 0; i < 3; ++i) {
            std::printf(" %s", texts[i].toUtf8().constData());
            wrong += texts[i] == expected[i] && !expected[i].isEmpty() ? 0 : 1;
        }
        std::printf("\n");
        wrong += QLocale().name() == QLatin1String(step.locale) ? 0 : 1;
    }
    return wrong == 0 ? 0 : 1;
}
