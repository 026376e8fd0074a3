// SPDX-License-Identifier: BSD-3-Clause
// Qt's catalogues read from Qt's directory at run time (QT_FROM_SYSTEM), here a directory of one
// qtbase_de.qm made by the build: present, it answers Qt's Save All; missing, or damaged so that
// the check refuses it, the language still loads, with the host's own texts, and Qt's text reads
// as its source text. The file is read when German is first chosen, not at loadAllLanguage().
// Each case runs in a child process, whose loadAllLanguage() is its first.

#include "qmbytes.h"
#include "testsupport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>

namespace {

const QString systemFile = QStringLiteral(QT_SYSTEM_DIR "/qtbase_de.qm");
const QString goodCopy = QStringLiteral(QT_SYSTEM_DIR "/../qtbase_de.qm.good");

int child(bool removeAfterLoad)
{
    QCorvessa::self()->loadAllLanguage();
    // Qt's file of a language is read when the language is first chosen, as a plain host
    // reads it.
    if (removeAfterLoad && !QFile::remove(systemFile))
        return 2;
    if (!corvessaSetLanguage(QStringLiteral("de")))
        return 1;
    std::printf("%s|%s\n", qPrintable(QCoreApplication::translate("QPlatformTheme", "Save All")),
        qPrintable(QCoreApplication::translate("Dictionary", "Look up")));
    return 0;
}

} // namespace

class tst_QtSystemDir : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(goodCopy))
            QVERIFY(QFile::copy(systemFile, goodCopy));
    }

    void cleanupTestCase() { restore(); }

    void withTheFileOfQts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("present") << "present"
                                 << "Alles sichern (aus dem Verzeichnis)|Nachschlagen";
        QTest::newRow("missing") << "missing"
                                 << "Save All|Nachschlagen";
        QTest::newRow("damaged") << "damaged"
                                 << "Save All|Nachschlagen";
        QTest::newRow("removed after loadAllLanguage()") << "removed"
                                                         << "Save All|Nachschlagen";
    }

    void withTheFileOfQts()
    {
        QFETCH(QString, state);
        restore();
        if (state == QLatin1String("missing"))
            QVERIFY(QFile::remove(systemFile));
        if (state == QLatin1String("damaged")) {
            // A hash entry past the end of the messages: Qt would load it and read past its
            // end at lookup; the check refuses it.
            QFile file(systemFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(qmbytes::file(
                { qmbytes::block(0x42, qmbytes::hashes({ { qmbytes::elfHash("Save All"), 4096 } })),
                    qmbytes::block(0x69,
                        qmbytes::message(
                            "QPlatformTheme", "Save All", QStringLiteral("kaputt"))) }));
        }
        QProcess process;
        QStringList arguments { QStringLiteral("--child") };
        if (state == QLatin1String("removed"))
            arguments << QStringLiteral("--remove-after-load");
        process.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QTEST(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "expected");
    }

private:
    static void restore()
    {
        QFile::remove(systemFile);
        QVERIFY(QFile::copy(goodCopy, systemFile));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0)
        return child(argc >= 3 && qstrcmp(argv[2], "--remove-after-load") == 0);
    tst_QtSystemDir test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qtsystemdir.moc"
