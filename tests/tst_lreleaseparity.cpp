// SPDX-License-Identifier: BSD-3-Clause
// The translations helper ships what lrelease ships: for every message of a set, in every
// catalogue and at every plural count, the helper's .qm answers what plain lrelease output
// answers, and the source text only where that answers nothing. Qt's catalogues likewise
// against Qt's own files. The sets: the examples', the tests' real-sized fixtures, and the
// disambiguations lrelease drops (fixtures/disambiguation). Both sides are asked through
// QTranslator, as Qt asks them.

#include "shippedtexts.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>

namespace {

struct ParitySet
{
    QString name;
    QString helperDir;
    QString plainDir;
    QStringList files;
};

QList<ParitySet> paritySets()
{
    QList<ParitySet> sets;
    const QString text = QString::fromUtf8(readAll(QStringLiteral(PARITY_SETS)));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 4)
            sets.append(
                { fields.at(0), fields.at(1), fields.at(2), fields.at(3).split(QLatin1Char('|')) });
    }
    return sets;
}

// "FILE -> KEY -> RESOURCE.qm" of the helper's plan for the set, with Qt's qtbase.
QList<QStringList> planOf(const ParitySet &set)
{
    QProcess tool;
    tool.start(QStringLiteral(CORVESSA_TSCOMPLETE),
        QStringList { QStringLiteral("--plan"), QStringLiteral("--qt-translations"),
            QStringLiteral(QT_TRANSLATIONS), QStringLiteral("--qt-catalogue"),
            QStringLiteral("qtbase") }
            + set.files);
    QList<QStringList> lines;
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        return lines;
    for (const QString &line : QString::fromUtf8(tool.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.append(line.split(QStringLiteral(" -> ")));
    return lines;
}

const QList<int> counts { 0, 1, 2, 3, 5, 11, 21, 101 };

} // namespace

class tst_LreleaseParity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLookup_data()
    {
        QTest::addColumn<QString>("helper"); // the helper's .qm
        QTest::addColumn<QString>("plain"); // lrelease's, Qt's own, or empty for source texts
        QTest::addColumn<QStringList>("sources"); // the .ts files whose messages are asked
        QTest::addColumn<QString>("key"); // the key the helper files the catalogue under
        const QList<ParitySet> sets = paritySets();
        QCOMPARE(sets.size(), 6);
        for (const ParitySet &set : sets) {
            const QList<QStringList> plan = planOf(set);
            QVERIFY2(!plan.isEmpty(), qPrintable(set.name));
            for (const QStringList &line : plan) {
                QCOMPARE(line.size(), 3);
                const QString helper = set.helperDir + QStringLiteral("/qm/") + line.at(2);
                // Qt's lines name Qt's file, or Qt's source texts.
                const bool qt = line.at(0).endsWith(QLatin1String(".qm"))
                    || line.at(0) == QLatin1String("(Qt's source texts)");
                QString plain;
                if (line.at(0).endsWith(QLatin1String(".ts"))) {
                    plain = set.plainDir + QLatin1Char('/') + line.at(0).chopped(3)
                        + QStringLiteral(".qm");
                } else if (line.at(0).endsWith(QLatin1String(".qm"))) {
                    plain = QStringLiteral(QT_TRANSLATIONS "/") + line.at(0);
                }
                // Qt's messages are those of the helper's catalogue of Qt's source texts.
                QStringList sources = set.files;
                if (qt)
                    sources
                        = QStringList { set.helperDir + QStringLiteral("/complete/qt-source.ts") };
                QTest::addRow("%s: %s in %s", qPrintable(set.name), qPrintable(line.at(0)),
                    qPrintable(line.at(2)))
                    << helper << plain << sources << line.at(1);
            }
        }
    }

    // What the helper embeds of each file is lrelease's output itself, byte for byte: with Qt 5
    // for sr@latin too. Qt 6's lrelease reads no plural rules in "sr@latin", so with Qt 6 both
    // sides compile that file with its language named sr_Latn.
    void lreleaseBytes_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("plain");
        const QList<ParitySet> sets = paritySets();
        for (const ParitySet &set : sets) {
            const QStringList shared = QDir(set.helperDir + QStringLiteral("/corvessa"))
                                           .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(shared.size(), 1);
            for (const QString &ts : set.files) {
                const QString stem = QFileInfo(ts).completeBaseName();
                QString name = stem;
                name.replace(QLatin1Char('@'), QLatin1Char('-'));
                QTest::addRow("%s", qPrintable(QFileInfo(ts).fileName()))
                    << set.helperDir + QStringLiteral("/corvessa/") + shared.first()
                        + QStringLiteral("/plain/") + name + QStringLiteral(".qm")
                    << set.plainDir + QLatin1Char('/') + stem + QStringLiteral(".qm");
            }
        }
    }

    void lreleaseBytes()
    {
        QFETCH(QString, helper);
        QFETCH(QString, plain);
        const QByteArray helped = readAll(helper);
        QVERIFY2(!helped.isEmpty(), qPrintable(helper));
        QCOMPARE(helped, readAll(plain));
    }

    void everyLookup()
    {
        QFETCH(QString, helper);
        QFETCH(QString, plain);
        QFETCH(QStringList, sources);
        QFETCH(QString, key);
        QTranslator helped;
        // By name and directory, as the library loads ":/qm": a catalogue's dependencies are
        // found from that directory.
        QVERIFY2(helped.load(QFileInfo(helper).fileName(), QFileInfo(helper).path()),
            qPrintable(helper));
        // The catalogue says the language of its key, as QTranslator::language() reads it.
        QCOMPARE(QLocale(helped.language()).language(), corvessaLocale(key).language());
        QTranslator shipped;
        if (!plain.isEmpty())
            QVERIFY2(shipped.load(plain), qPrintable(plain));
        QSet<QString> seen;
        int asked = 0;
        int answered = 0;
        for (const QString &ts : qAsConst(sources)) {
            for (const shipped::Message &message : shipped::Catalogue::read(ts).messages()) {
                const QByteArray context = message.context.toUtf8();
                const QByteArray source = message.source.toUtf8();
                const QByteArray comment = message.comment.toUtf8();
                if (message.obsolete
                    || seen.contains(
                        message.context + QChar(0) + message.source + QChar(0) + message.comment))
                    continue;
                seen.insert(
                    message.context + QChar(0) + message.source + QChar(0) + message.comment);
                for (int n : message.numerus ? counts : QList<int> { -1 }) {
                    const char *c = comment.isEmpty() ? nullptr : comment.constData();
                    const QString expected = plain.isEmpty()
                        ? QString()
                        : shipped.translate(context.constData(), source.constData(), c, n);
                    const QString got
                        = helped.translate(context.constData(), source.constData(), c, n);
                    if (expected.isNull()) {
                        QCOMPARE(got, message.source);
                    } else {
                        QCOMPARE(got, expected);
                        ++answered;
                    }
                    ++asked;
                }
            }
        }
        // What only old sources hold, lrelease ships nothing of, and no stand-in answers it.
        for (const QString &ts : qAsConst(sources)) {
            for (const shipped::Message &message : shipped::Catalogue::read(ts).messages()) {
                if (!message.obsolete
                    || seen.contains(
                        message.context + QChar(0) + message.source + QChar(0) + message.comment))
                    continue;
                const QByteArray context = message.context.toUtf8();
                const QByteArray source = message.source.toUtf8();
                QVERIFY2(helped.translate(context.constData(), source.constData()).isNull(),
                    qPrintable(message.source));
            }
        }
        QVERIFY(asked > 0);
        qDebug("%d lookups, %d answered as shipped", asked, answered);
    }
};

QTEST_GUILESS_MAIN(tst_LreleaseParity)
#include "tst_lreleaseparity.moc"
