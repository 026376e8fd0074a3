// SPDX-License-Identifier: BSD-3-Clause
// One application's set of several bases, as real ones ship it (fixtures/bases): a dictionary's
// own files, a help catalogue of another base named for German's default locale, its own copy
// of some of Qt's German texts, Qt's French meta catalogue of dependencies alone, and Urdu, which
// Qt has no catalogue of, whose own file lays the application out right to left; built with
// Qt's qtbase catalogues. After every switch each message of every file reads in the current
// language or as its source text, at every plural count: the host's own files first, then its
// copy of Qt's, then Qt's own catalogue, then the source texts. The expected texts are worked
// out from the .ts files and Qt's own catalogues alone.

#include "shippedtexts.h"
#include "testsupport.h"

#include <QtGui/QGuiApplication>

namespace {

struct Language
{
    const char *key;
    QStringList files; // in the order they answer
    const char *qtLocale; // Qt's qtbase catalogue of the language, or empty
};

const QList<Language> languages { { "de", { "dict_de.ts", "help_de_DE.ts", "qt_de.ts" }, "de" },
    { "ru", { "dict_ru.ts" }, "ru" }, { "fr", { "dict_fr.ts" }, "fr" },
    { "ur", { "dict_ur.ts" }, "" }, { "en", {}, "" } };

const QStringList allFiles { "dict_de.ts", "help_de_DE.ts", "qt_de.ts", "dict_ru.ts", "dict_fr.ts",
    "qt_fr.ts", "dict_ur.ts" };

// A few of Qt's own texts, beside every message of the host's files.
const QList<shipped::Message> qtTexts { { "QPlatformTheme", "Cancel", "", false },
    { "QPlatformTheme", "Save All", "", false }, { "QFileDialog", "Look in:", "", false },
    { "QFileDialog", "Detail View", "", false } };

} // namespace

class tst_Bases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QSet<QString> seen;
        for (const QString &file : allFiles) {
            const shipped::Catalogue catalogue
                = shipped::Catalogue::read(QStringLiteral(BASES_DIR "/") + file);
            m_read.insert(file, catalogue);
            for (const shipped::Message &message : catalogue.messages()) {
                const QString key
                    = message.context + QChar(0) + message.source + QChar(0) + message.comment;
                if (!message.obsolete && !seen.contains(key)) {
                    seen.insert(key);
                    m_messages.append(message);
                }
            }
        }
        m_messages += qtTexts;
        QVERIFY(m_messages.size() > 10);
        for (const Language &language : languages) {
            const QString qt = *language.qtLocale
                ? ::qtTranslationsPath() + QStringLiteral("/qtbase_%1.qm").arg(language.qtLocale)
                : QString();
            m_qt[QLatin1String(language.key)].reset(new shipped::QtCatalogue(qt));
            QVERIFY2(qt.isEmpty() || m_qt[QLatin1String(language.key)]->loaded(), qPrintable(qt));
        }
        QCorvessa::self()->loadAllLanguage();
    }

    // One menu entry a language, whatever the bases of its files.
    void oneEntryALanguage()
    {
        QStringList keys = corvessaLanguageMenu().values();
        keys.sort();
        QCOMPARE(keys, QStringList({ "de", "en", "fr", "ru", "ur" }));
    }

    void everyTextAfterEachSwitch_data()
    {
        QTest::addColumn<QString>("key");
        const QStringList order { "de", "ur", "ru", "fr", "de", "en", "ur", "en" };
        for (int i = 0; i < order.size(); ++i)
            QTest::addRow("%d: %s", i + 1, qPrintable(order.at(i))) << order.at(i);
    }

    void everyTextAfterEachSwitch()
    {
        QFETCH(QString, key);
        QVERIFY(corvessaSetLanguage(key));
        QCOMPARE(QCorvessa::self()->getCurrentLanguage(), key);
        const Language &language = *std::find_if(languages.begin(), languages.end(),
            [&](const Language &l) { return key == QLatin1String(l.key); });
        int checked = 0;
        for (const shipped::Message &message : qAsConst(m_messages)) {
            for (int n : message.numerus ? QList<int> { 0, 1, 2, 5, 11, 21 } : QList<int> { -1 }) {
                const QByteArray context = message.context.toUtf8();
                const QByteArray source = message.source.toUtf8();
                const QByteArray comment = message.comment.toUtf8();
                QString expected;
                for (const QString &file : language.files) {
                    expected = m_read.value(file).lookUp(context, source, comment, n);
                    if (!expected.isNull())
                        break;
                }
                if (expected.isNull())
                    expected = m_qt[key]->lookUp(context, source, comment, n);
                if (expected.isNull())
                    expected = shipped::Catalogue::withCount(message.source, n);
                QCOMPARE(QCoreApplication::translate(context, source, comment, n), expected);
                ++checked;
            }
        }
        QVERIFY(checked >= 15);
        // Right to left only where the language's own file says so: Urdu's, which Qt has no
        // catalogue of and whose stand-in of Qt's texts answers after it.
        QCOMPARE(QGuiApplication::layoutDirection(),
            key == QLatin1String("ur") ? Qt::RightToLeft : Qt::LeftToRight);
    }

    // The host's own translation of one of Qt's texts answers before its copy of Qt's
    // catalogue, which answers before Qt's own.
    void theHostsOwnTextsFirst()
    {
        QVERIFY(corvessaSetLanguage(QStringLiteral("de")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
            QStringLiteral("Lieber nicht"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
            QStringLiteral("Suchen in (Wörterbuch):"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save All"),
            m_qt["de"]->lookUp("QPlatformTheme", "Save All", nullptr, -1));
        QVERIFY(!QCoreApplication::translate("QPlatformTheme", "Save All")
                     .startsWith(QLatin1String("Save")));
        // Qt's French, through the meta catalogue, is Qt's own.
        QVERIFY(corvessaSetLanguage(QStringLiteral("fr")));
        QCOMPARE(
            QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    }

private:
    QHash<QString, shipped::Catalogue> m_read;
    QList<shipped::Message> m_messages;
    std::map<QString, std::unique_ptr<shipped::QtCatalogue>> m_qt;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    tst_Bases test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bases.moc"
