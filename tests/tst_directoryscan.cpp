// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() on a directory of the file system: what the scan lists and what it skips.

#include "fixturefiles.h"
#include "testsupport.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

// Each test writes a small directory of fixture files, loads it through the one QCorvessa object,
// and checks the current key, the count from m_events and, where files were installed, which
// catalogue answers. Translators pile up during the run, because nothing here removes them, so the
// answers rest on the newest one winning. A test that loads must also take the count, or the next
// one would not start from zero.
class tst_DirectoryScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        m_events->take();
    }

    void scan_data()
    {
        // The column installed is the number of files that must load, and answer names the
        // catalogue that wins afterwards. Rows with 0 leave answer empty and scan() skips that
        // check, since a translator of an earlier row may still answer.
        QTest::addColumn<QStringList>("files"); // fixturefiles notation
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("installed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("matching file")
            << QStringList { "app_en.qm=qm:app_en" } << "en" << 1 << "app_en";
        QTest::newRow("other language passed over") << QStringList { "app_en.qm=qm:app_en",
            "app_ru.qm=qm:app_ru" } << "ru" << 1 << "app_ru";
        QTest::newRow("pattern ignores letter case")
            << QStringList { "APP_EN.QM=qm:app_en" } << "en" << 1 << "app_en";
        // Both names match en, so the count of 1 shows that the text file was turned down for its
        // contents and did not keep the good one from loading.
        QTest::newRow("invalid contents skipped")
            << QStringList { "bad_en.qm=src:not-a-catalogue.txt", "app_en.qm=qm:app_en" } << "en"
            << 1 << "app_en";
        QTest::newRow("empty file skipped")
            << QStringList { "empty_en.qm=empty" } << "en" << 0 << "";
        QTest::newRow("directory named .qm not listed")
            << QStringList { "dir_en.qm/" } << "en" << 0 << "";
        QTest::newRow("hidden file not listed")
            << QStringList { ".hidden_en.qm=qm:app_en" } << "en" << 0 << "";
        QTest::newRow("other extension not listed")
            << QStringList { "app_en.ts=qm:app_en" } << "en" << 0 << "";
        QTest::newRow("spaces and several dots")
            << QStringList { "my app.v2_ru.qm=qm:app_ru" } << "ru" << 1 << "app_ru";
        QTest::newRow("non-ASCII name")
            << QStringList { "приложение_ru.qm=qm:app_ru" } << "ru" << 1 << "app_ru";
    }

    void scan()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, key);
        QFETCH(int, installed);
        const QString dir = makeDirectory(files);
        QVERIFY(!dir.isEmpty());
        DebugRecorder debug;
        m_lan->loadLanguage(key, dir);
        // The key becomes current even when no file was installed, as in the rows with 0.
        QCOMPARE(m_lan->getCurrentLanguage(), key);
        QCOMPARE(m_events->take(), installed);
        // What loadLanguage() installs stays installed; the newest translator answers first.
        if (installed > 0)
            QTEST(whoAnswers(), "answer");
        QCOMPARE(debug.entries.size(), 1);
        QCOMPARE(debug.entries.first().text, QStringLiteral("\"%1\"").arg(dir));
        QVERIFY(!debug.entries.first().hasContext);
    }

    // Newest first, name order among equal times: loadLanguage() installs in that order, so
    // the last file of the scan answers. An unknown key takes every file.
    void scanOrder_data()
    {
        QTest::addColumn<int>("ageOfA"); // seconds before b.qm's time
        QTest::addColumn<QString>("answer");
        QTest::newRow("newer first") << 3600 << "app_en";
        QTest::newRow("equal times in name order") << 0 << "app_pt";
        QTest::newRow("a second apart") << 1 << "app_en";
    }

    void scanOrder()
    {
        QFETCH(int, ageOfA);
        const QString dir = makeDirectory({ "a.qm=qm:app_en", "b.qm=qm:app_pt" });
        QVERIFY(!dir.isEmpty());
        // Both files get their times from this one value, so an age of 0 makes them exactly equal.
        // With 3600, a.qm is an hour older: b.qm is installed first, a.qm last, and app_en
        // answers. With 0 the names decide, b.qm comes last and app_pt answers.
        const QDateTime time = QDateTime::currentDateTimeUtc().addDays(-1);
        for (const auto &[name, when] :
            { std::pair { "a.qm", time.addSecs(-ageOfA) }, std::pair { "b.qm", time } }) {
            QFile file(dir + QLatin1Char('/') + QLatin1String(name));
            // Setting the time needs an open file. ReadWrite keeps the contents, where WriteOnly
            // alone would truncate the catalogue before it is loaded.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        }
        m_lan->loadLanguage("xx", dir);
        QCOMPARE(m_events->take(), 2);
        QTEST(whoAnswers(), "answer");
    }

    void missingDirectoryOnlyReportsItsPath()
    {
        const QString missing = m_root.filePath("missing");
        DebugRecorder debug;
        m_lan->loadLanguage("Ru", missing);
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("Ru"));
        QCOMPARE(m_events->take(), 0);
        QCOMPARE(debug.entries.size(), 1);
        QCOMPARE(debug.entries.first().text, QStringLiteral("\"%1\"").arg(missing));
    }

    void relativeDirectoryIsResolvedAgainstTheCurrentOne()
    {
        const QString dir = makeDirectory({ "app_pt.qm=qm:app_pt" });
        QVERIFY(!dir.isEmpty());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_root.path()));
        DebugRecorder debug;
        m_lan->loadLanguage("pt", QDir(m_root.path()).relativeFilePath(dir));
        // The current directory belongs to the whole process, so it is put back before the next
        // check: a failing QCOMPARE returns at once and would leave later tests in m_root.
        QDir::setCurrent(previous);
        QCOMPARE(m_events->take(), 1);
        QCOMPARE(whoAnswers(), QStringLiteral("app_pt"));
        QCOMPARE(debug.entries.size(), 1);
        QCOMPARE(debug.entries.first().text, QStringLiteral("\"%1\"").arg(dir));
    }

private:
    // A fresh directory under the root, holding files (fixturefiles notation), or an empty
    // string if they cannot be written.
    QString makeDirectory(const QStringList &files)
    {
        const QString dir = m_root.filePath(QStringLiteral("case%1").arg(++m_cases));
        // Failure goes out through the return value because QVERIFY leaves with a bare return,
        // which a function returning QString cannot do. Callers therefore check for an empty path.
        if (!QDir().mkpath(dir) || !fixturefiles::write(dir, files).isEmpty())
            return QString();
        return dir;
    }

    QTemporaryDir m_root;
    int m_cases = 0;
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
};

QTEST_GUILESS_MAIN(tst_DirectoryScan)
#include "tst_directoryscan.moc"
