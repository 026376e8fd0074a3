// SPDX-License-Identifier: BSD-3-Clause
// corvessaLanguages() for a host with variants of one language (Spanish of Spain and Argentina,
// Portuguese of Brazil and Portugal), two keys of one name (nb and no), languages outside the
// Latin script and letters outside ASCII: even names, in the order a reader sorts, and how much
// of the application each translates, checked against lrelease's own counts.

#include "testsupport.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

class tst_LanguageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCorvessa::self()->loadAllLanguage();
    }

    void evenNamesInReadersOrder()
    {
        QStringList got;
        for (const CorvessaLanguage &language : corvessaLanguages())
            got.append(language.name + QStringLiteral(" = ") + language.key);
        QCOMPARE(got,
            QStringList({ "Čeština = cs", "Deutsch = de", "English = en",
                "Español (Argentina) = es-ar", "Español (España) = es-es", "Norsk bokmål (nb) = nb",
                "Norsk bokmål (no) = no", "Português (Brasil) = pt", "Português (Portugal) = pt-pt",
                "Türkçe = tr", "Русский = ru" }));
    }

    void englishNamesAndLocales()
    {
        QHash<QString, CorvessaLanguage> byKey;
        for (const CorvessaLanguage &language : corvessaLanguages())
            byKey.insert(language.key, language);
        QCOMPARE(byKey.value("es-ar").englishName, QStringLiteral("Spanish"));
        QCOMPARE(byKey.value("es-ar").locale.name(), QStringLiteral("es_AR"));
        QCOMPARE(byKey.value("ru").englishName, QStringLiteral("Russian"));
        QCOMPARE(byKey.value("pt").locale.name(), QStringLiteral("pt_BR"));
        QCOMPARE(byKey.value("cs").locale.name(), QStringLiteral("cs_CZ"));
    }

    // The share of each language is what lrelease counts as finished, over every message of
    // the set; the source texts translate everything.
    void translatedShare_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        for (const char *pair : { "cs:cs", "de:de", "es-ar:es_AR", "es-es:es_ES", "nb:nb", "no:no",
                 "pt:pt_BR", "pt-pt:pt_PT", "tr:tr", "ru:ru" }) {
            const QStringList parts = QString::fromLatin1(pair).split(QLatin1Char(':'));
            QTest::newRow(pair) << parts.at(0)
                                << QStringLiteral(LIST_DIR "/app_%1.ts").arg(parts.at(1));
        }
    }

    void translatedShare()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QProcess lrelease;
        QTemporaryDir dir;
        lrelease.start(QStringLiteral(LRELEASE),
            { file, QStringLiteral("-qm"), dir.filePath(QStringLiteral("x.qm")) });
        QVERIFY(lrelease.waitForFinished());
        const QString said = QString::fromUtf8(lrelease.readAllStandardOutput());
        const QRegularExpressionMatch finished
            = QRegularExpression(QStringLiteral("\\((\\d+) finished")).match(said);
        QVERIFY2(finished.hasMatch(), qPrintable(said));
        const int messages = 5; // every message of the set
        for (const CorvessaLanguage &language : corvessaLanguages()) {
            if (language.key == key) {
                QCOMPARE(language.translated, finished.captured(1).toInt() / qreal(messages));
                return;
            }
        }
        QFAIL("no such key");
    }

    void sourceTextsTranslateEverything()
    {
        for (const CorvessaLanguage &language : corvessaLanguages()) {
            if (language.key == QLatin1String("en"))
                QCOMPARE(language.translated, 1.0);
        }
    }
};

QTEST_GUILESS_MAIN(tst_LanguageList)
#include "tst_languagelist.moc"
