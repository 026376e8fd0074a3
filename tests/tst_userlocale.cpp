// SPDX-License-Identifier: BSD-3-Clause
// The start-up choice and the locale after a switch, for users of real regions: the test runs
// itself as a child in each user's locale (LC_ALL), which picks a language with
// corvessaPreferredLanguage() among the keys of its menu, switches with corvessaSetLanguage(),
// and says what it got. The host ships sr_RS (a Latin file so named) and sr_Cyrl, French of
// France, Belgium and Luxembourg, Spanish of Spain and Argentina, German of Germany, and English
// only as its source texts.

#include "testsupport.h"

#include <QtCore/QProcess>

namespace {

// Counts the locale changes the application object is told of.
class LocaleChanges : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange)
            ++count;
        return false;
    }
};

// The child: "KEY LOCALE LOCALE-CHANGES TEXT" for the key given, or the one it prefers.
int child(const QString &given)
{
    QCorvessa::self()->loadAllLanguage();
    QString key = given;
    if (key.isEmpty())
        key = corvessaPreferredLanguage(corvessaLanguageMenu().values());
    if (key.isEmpty())
        key = QStringLiteral("en");
    LocaleChanges changes;
    QCoreApplication::instance()->installEventFilter(&changes);
    if (!corvessaSetLanguage(key))
        return 3;
    QTextStream(stdout) << key << ' ' << QLocale().name() << ' ' << changes.count << ' '
                        << QCoreApplication::translate("Greeting", "Hello") << '\n';
    return 0;
}

} // namespace

class tst_UserLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale"); // LC_ALL of the child
        QTest::addColumn<QString>("key"); // the key to switch to, or empty for the preferred
        QTest::addColumn<QString>("expected");
        QTest::newRow("sr_RS: the exact tag") << "sr_RS"
                                              << ""
                                              << "sr-rs sr_RS 0 Zdravo";
        QTest::newRow("fr_CA: the default locale, the user's formats") << "fr_CA"
                                                                       << ""
                                                                       << "fr-fr fr_CA 0 Bonjour";
        QTest::newRow("es_CL: through es_419") << "es_CL"
                                               << ""
                                               << "es-ar es_CL 0 Che, hola";
        QTest::newRow("en_AU: the source texts, the user's formats") << "en_AU"
                                                                     << ""
                                                                     << "en en_AU 1 Hello";
        QTest::newRow("de_AT: German of Germany, the user's formats") << "de_AT"
                                                                      << ""
                                                                      << "de-de de_AT 0 Hallo";
        QTest::newRow("de_AT choosing French: France's formats") << "de_AT"
                                                                 << "fr-fr"
                                                                 << "fr-fr fr_FR 0 Bonjour";
        QTest::newRow("en_AU choosing German: Germany's") << "en_AU"
                                                          << "de-de"
                                                          << "de-de de_DE 0 Hallo";
        QTest::newRow("ja_JP: nothing of the user's, English of the five") << "ja_JP"
                                                                           << ""
                                                                           << "en en_US 0 Hello";
    }

    void inTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "LANGUAGE", "LANG", "LC_MESSAGES", "LC_NUMERIC" })
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LC_ALL"), locale + QStringLiteral(".UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), key });
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QTEST(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "expected");
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0)
        return child(argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    tst_UserLocale test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_userlocale.moc"
