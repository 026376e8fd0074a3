// SPDX-License-Identifier: BSD-3-Clause
// A host whose catalogues are partial, as real ones are, and named by locale (the set in
// fixtures/sets, with Qt's qtbase catalogues), switches through its languages in an order that
// makes each earlier one a candidate to show through. Built twice: with the helper's completed
// catalogues every text reads in the current language or as its source text; built with
// FALL_THROUGH, an earlier language answers what the current one leaves open. The completed
// catalogues are also built compressed (COMPRESS), which Qt reads from copies on the heap, and
// with Qt's catalogues read from Qt's directory at run time (QT_FROM_SYSTEM).

#include "shippedtexts.h"
#include "testsupport.h"

#include <QtCore/QDirIterator>
#include <QtCore/QResource>

#ifndef COMPRESSED
#define COMPRESSED false
#endif
#ifndef FROM_SYSTEM
#define FROM_SYSTEM false
#endif

namespace {

const QList<shipped::Language> languages { { "cn", "shop_zh_CN.ts", "zh_CN" },
    { "ru", "shop_ru_RU.ts", "ru" }, { "en", "shop_en.ts", "" },
    { "pt", "shop_pt_BR.ts", "pt_BR" } };

// A few of Qt's own texts: standard buttons and a file dialog's.
const QList<shipped::Message> qtTexts { { "QPlatformTheme", "Cancel", "", false },
    { "QPlatformTheme", "Save All", "", false },
    { "QPlatformTheme", "Restore Defaults", "", false }, { "QFileDialog", "Look in:", "", false } };

} // namespace

class tst_Completion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(m_host.read(QStringLiteral(SETS_DIR), languages), QString());
        m_lan = QCorvessa::self();
        m_lan->loadAllLanguage();
    }

    // Stored as the call asked: uncompressed, so that Qt reads them in place, or compressed.
    void storedAsAsked()
    {
        int catalogues = 0;
        int compressed = 0;
        int qtEmbedded = 0;
        for (const QString &root : { QStringLiteral(":/qm"), QStringLiteral(":/corvessa") }) {
            QDirIterator it(
                root, { QStringLiteral("*.qm") }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QResource resource(path);
                ++catalogues;
                compressed += resource.compressionAlgorithm() != QResource::NoCompression;
                qtEmbedded += path.contains(QLatin1String("/qt/qtbase_"));
            }
        }
        // From the system, only Qt's source texts are embedded.
        QCOMPARE(qtEmbedded == 0, FROM_SYSTEM);
        QVERIFY(catalogues > 8);
        // rcc leaves a file as it is where compressing saves too little (the small ones).
        if (COMPRESSED)
            QVERIFY2(compressed > 0, "nothing is compressed");
        else
            QCOMPARE(compressed, 0);
    }

    void everyTextAfterEachSwitch_data()
    {
        QTest::addColumn<QString>("key");
        const QStringList order { "ru", "cn", "en", "pt", "ru", "en", "cn" };
        for (int i = 0; i < order.size(); ++i)
            QTest::addRow("%d: %s", i + 1, qPrintable(order.at(i))) << order.at(i);
    }

    void everyTextAfterEachSwitch()
    {
        QFETCH(QString, key);
        m_lan->setCurrentLanguage(key);
        QCOMPARE(m_lan->getCurrentLanguage(), key);
        m_order.removeAll(key);
        m_order.prepend(key);
        int checked = 0;
        for (const shipped::Message &message : m_host.messages()) {
            for (int n : message.numerus ? QList<int> { 1, 3, 5 } : QList<int> { -1 }) {
                const QByteArray context = message.context.toUtf8();
                const QByteArray source = message.source.toUtf8();
                const QByteArray comment = message.comment.toUtf8();
                const QString expected = expectedHostText(context, source, comment, n);
                QCOMPARE(QCoreApplication::translate(context, source, comment, n), expected);
                ++checked;
            }
        }
        // Qt looks up a disambiguation the host has not, then the message without one.
        QCOMPARE(QCoreApplication::translate("Shop", "Open", "noun"),
            expectedHostText("Shop", "Open", "noun", -1));
        for (const shipped::Message &text : qtTexts) {
            const QByteArray context = text.context.toUtf8();
            const QByteArray source = text.source.toUtf8();
            QCOMPARE(QCoreApplication::translate(context, source), expectedQtText(context, source));
            ++checked;
        }
        QVERIFY(checked > 10);
    }

private:
    // Completed: the current language's own text, else the source text. Falling through: the
    // text of the most recently chosen language that has one.
    QString expectedHostText(
        const char *context, const char *source, const char *comment, int n) const
    {
        if (COMPLETED)
            return m_host.text(m_order.first(), context, source, comment, n);
        for (const QString &key : m_order) {
            const QString text = m_host.lookUp(key, context, source, comment, n);
            if (!text.isNull())
                return text;
        }
        return shipped::Catalogue::withCount(QString::fromUtf8(source), n);
    }

    // Qt's catalogues the same way; English has one of Qt's source texts, built by the helper.
    QString expectedQtText(const char *context, const char *source) const
    {
        if (COMPLETED)
            return m_host.qtText(m_order.first(), context, source);
        for (const QString &key : m_order) {
            const QString text = m_host.qtLookUp(key, context, source);
            if (!text.isNull() || key == QLatin1String("en"))
                return text.isNull() ? QString::fromUtf8(source) : text;
        }
        return QString::fromUtf8(source);
    }

    QCorvessa *m_lan = nullptr;
    shipped::Host m_host;
    QStringList m_order; // the languages chosen, the most recent first
};

QTEST_GUILESS_MAIN(tst_Completion)
#include "tst_completion.moc"
