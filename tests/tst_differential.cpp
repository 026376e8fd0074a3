// SPDX-License-Identifier: BSD-3-Clause
// The library's translators against bare Qt's, on every catalogue of the Qt being built against
// and on crafted trees of dependencies: the library hands Qt every byte itself, and what a host
// observes must not change. Compared: whether the load succeeds, isEmpty(), language(), the
// language change that installing sends, and the translation of every message of every file
// of the tree, with other disambiguations, other contexts and other counts. When a later Qt
// changes its lookup, this is the test that says so.

#include "fixturefiles.h"
#include "loadplan_p.h"
#include "qmbytes.h"
#include "shippedtexts.h"
#include "testsupport.h"
#include "treetranslator_p.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVector>

#include <memory>

using namespace qmbytes;

namespace {

using Files = QList<QPair<QString, QByteArray>>; // name (without .qm) and bytes

// A catalogue as lrelease writes it, built message by message.
class Catalogue
{
public:
    Catalogue &message(const QByteArray &context, const QByteArray &source,
        const QByteArray &comment, const QStringList &forms)
    {
        // Each form is one plural variant, in the order the plural rules number them; a message
        // without a count has a single form. A null form is kept and written as a null
        // translation.
        m_messages.append({ context, source, comment, forms });
        return *this;
    }
    Catalogue &dependencies(const QStringList &names)
    {
        // Each call adds one list, which bytes() writes as a block of its own. Two calls therefore
        // give two blocks, not one longer one.
        m_dependencies.append(names);
        return *this;
    }
    Catalogue &language(const QByteArray &tag)
    {
        m_language = tag;
        return *this;
    }
    Catalogue &rules(const QByteArray &rules)
    {
        m_rules = rules;
        return *this;
    }
    Catalogue &withContexts() // the context table of lrelease -compress
    {
        m_contexts = true;
        return *this;
    }

    // Lays out the records first, because the hash table needs their offsets, and then joins the
    // blocks. A part that was never set gets no block at all, which is how a catalogue without
    // messages ends up without a hash table.
    QByteArray bytes() const
    {
        QByteArray records;
        QList<QPair<quint32, quint32>> entries;
        for (const Entry &m : m_messages) {
            // The hash covers the source text and the disambiguation but not the context: "Open"
            // with "verb" is hashed as "Openverb". The size of the records so far is the offset at
            // which this message starts, so it must be read before anything is appended.
            entries.append({ elfHash(m.source + m.comment), quint32(records.size()) });
            for (const QString &form : m.forms)
                records += form.isNull() ? char(3) + u32(0xFFFFFFFF) : record(3, utf16(form));
            records += record(8, m.comment) + record(6, m.source) + record(7, m.context) + char(1);
        }
        // Qt finds a hash by binary search, so the entries must be in ascending order. Messages
        // with equal hashes stay in the order they were added, since the offset is the second sort
        // key.
        std::sort(entries.begin(), entries.end());
        QByteArray table;
        for (const auto &entry : entries)
            table += u32(entry.first) + u32(entry.second);
        QByteArray out = magic();
        if (!m_language.isEmpty())
            out += block(0xA7, m_language);
        for (const QStringList &names : m_dependencies) {
            QByteArray list;
            // The length is in bytes, not characters, and UTF-16 takes two for each unit: "verb"
            // is written with length 8.
            for (const QString &name : names)
                list += u32(quint32(name.size() * 2)) + utf16(name);
            out += block(0x96, list);
        }
        if (!m_messages.isEmpty())
            out += block(0x42, table) + block(0x69, records);
        if (m_contexts)
            out += block(0x2F, contextTable());
        if (!m_rules.isEmpty())
            out += block(0x88, m_rules);
        return out;
    }

private:
    struct Entry
    {
        QByteArray context, source, comment;
        QStringList forms;
    };

    // A table size, a slot for each hash value, and chains of length-prefixed names, each
    // chain ended by a zero length, as lrelease -compress lays them out.
    QByteArray contextTable() const
    {
        const quint16 size = 151;
        QMap<int, QList<QByteArray>> slots;
        for (const Entry &m : m_messages) {
            // Contexts whose hashes leave the same remainder share a slot, so each slot holds a
            // chain of names. Many messages can have the same context, but its name goes into the
            // chain once.
            QList<QByteArray> &chain = slots[int(elfHash(m.context) % size)];
            if (!chain.contains(m.context))
                chain.append(m.context);
        }
        // The two leading bytes keep offset 0 free to mean an empty slot; the first chain starts
        // at offset 1.
        QByteArray pool(2, '\0');
        QByteArray table = u16(size);
        QVector<quint16> offsets(size, 0);
        for (auto it = slots.constBegin(); it != slots.constEnd(); ++it) {
            // Offsets count pairs of bytes, so each chain has to start at an even position. With
            // "C" alone, the pool grows from 2 bytes to 5 (length, letter, end mark) and is padded
            // to 6, and a next chain would get offset 3.
            offsets[it.key()] = quint16(pool.size() / 2);
            // The length is a single byte, so a context name here must stay below 256 bytes.
            for (const QByteArray &name : it.value())
                pool += char(name.size()) + name;
            pool += char(0);
            if (pool.size() % 2)
                pool += char(0);
        }
        for (quint16 offset : offsets)
            table += u16(offset);
        return table + pool;
    }

    QList<Entry> m_messages;
    QList<QStringList> m_dependencies;
    QByteArray m_language;
    QByteArray m_rules;
    bool m_contexts = false;
};

// A rule set picks a form by its position, so it has to suit the forms it is used with: here the
// three that the Russian plural catalogue lists.
const QByteArray russianRules = QByteArray::fromHex("1101FD290BFF140204FD2C0A13");
const QByteArray englishRules = QByteArray::fromHex("0101");

// The lookups made of every message: as it is, without its disambiguation, with another,
// in a context no file has, at several counts.
QList<Message> lookUps(const QList<Message> &messages)
{
    QList<Message> all;
    for (const Message &m : messages) {
        all.append(m);
        // The null disambiguation is handed on as a null pointer, while an empty one is handed on
        // as an empty string. Both ways of asking without one are thus tried.
        all.append({ m.context, m.source, QByteArray() });
        all.append({ m.context, m.source, QByteArray("other") });
        // The source text and its hash exist in the file, so only the check of the context can
        // turn this lookup down.
        all.append({ QByteArray("Nope"), m.source, m.comment });
    }
    return all;
}

// How a host sees one translator: installed alone, with the language changes counted.
struct Observed
{
    bool loaded = false;
    bool empty = false;
    QString language;
    int events = 0;
};

// Takes a null translator as long as loaded is false, because it returns before touching it.
// compare() relies on this when the library refuses a file.
Observed observe(QTranslator *translator, bool loaded, LanguageChangeCounter &events)
{
    Observed seen;
    seen.loaded = loaded;
    if (!loaded)
        return seen;
    seen.empty = translator->isEmpty();
    seen.language = translator->language();
    // Drops what was counted earlier, so that events holds only what installing this translator
    // sends. The call after the removal does the same for the next translator.
    events.take();
    QCoreApplication::installTranslator(translator);
    seen.events = events.take();
    QCoreApplication::removeTranslator(translator);
    events.take();
    return seen;
}

} // namespace

class tst_Differential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCorvessa::self(); // the library's resources, which a tree may name
        // Created after the first self() call, so the language changes sent while the instance is
        // built are not counted.
        m_events.reset(new LanguageChangeCounter);
    }

    void craftedTrees_data()
    {
        QTest::addColumn<Files>("files"); // the first is loaded
        const auto with = [](Catalogue catalogue, const QStringList &dependencies) {
            return catalogue.dependencies(dependencies).bytes();
        };
        Catalogue verbOnly;
        verbOnly.message("C", "Open", "verb", { "Öffnen" }).message("C", "Save", "", { "Sichern" });
        Catalogue plain;
        plain.message("C", "Open", "", { "Открыть" }).message("D", "Close", "", { "Закрыть" });
        Catalogue plural;
        plural.language("ru")
            .rules(russianRules)
            .message("C", "%n file(s)", "", { "%n файл", "%n файла", "%n файлов" });
        Catalogue englishPlural;
        englishPlural.language("en")
            .rules(englishRules)
            .message("C", "%n file(s)", "", { "%n file", "%n files" });
        Catalogue compressed;
        compressed.withContexts().message("C", "Open", "", { "Ouvrir" });
        Catalogue otherContext;
        otherContext.withContexts().message("E", "Edit", "", { "Éditer" });
        Catalogue nulls;
        nulls.message("C", "Open", "verb", { QString() }).message("C", "Save", "", { "Salvar" });
        Catalogue parent;
        parent.language("de").message("C", "Quit", "", { "Beenden" });

        // A meta catalogue has no hash table: its dependencies are asked as asked.
        QTest::newRow("meta catalogue asks with the disambiguation")
            << Files { { "meta", with(Catalogue().language("de"), { "verb" }) },
                   { "verb", verbOnly.bytes() } };
        // With a hash table of its own, the dependencies are asked without it.
        QTest::newRow("catalogue with messages asks without the disambiguation")
            << Files { { "top", with(parent, { "verb" }) }, { "verb", verbOnly.bytes() } };
        QTest::newRow("several, in order") << Files { { "top", with(parent, { "plain", "verb" }) },
            { "plain", plain.bytes() }, { "verb", verbOnly.bytes() } };
        QTest::newRow("a file named twice, and one named once in between")
            << Files { { "top", with(parent, { "verb", "plain", "verb" }) },
                   { "plain", plain.bytes() }, { "verb", verbOnly.bytes() } };
        QTest::newRow("two Dependencies blocks add up") << Files {
            { "top", Catalogue(parent).dependencies({ "plain" }).dependencies({ "verb" }).bytes() },
            { "plain", plain.bytes() }, { "verb", verbOnly.bytes() }
        };
        QTest::newRow("grandchildren")
            << Files { { "top", with(Catalogue().language("pt"), { "middle" }) },
                   { "middle", with(plain, { "verb" }) }, { "verb", verbOnly.bytes() } };
        // Catalogues of dependencies alone above one another, as a language of the
        // translations helper above its part of Qt's catalogues in the system.
        QTest::newRow("dependencies alone above dependencies alone")
            << Files { { "top", with(Catalogue().language("pt"), { "plain", "middle" }) },
                   { "middle", with(Catalogue().language("pt"), { "verb" }) },
                   { "verb", verbOnly.bytes() }, { "plain", plain.bytes() } };
        QTest::newRow("diamond") << Files { { "top", with(parent, { "left", "right" }) },
            { "left", with(Catalogue().language("x"), { "verb" }) },
            { "right", with(plain, { "verb" }) }, { "verb", verbOnly.bytes() } };
        // A context table that lacks the context: no dependency is asked.
        QTest::newRow("context table without the context")
            << Files { { "top", with(otherContext, { "plain" }) }, { "plain", plain.bytes() } };
        QTest::newRow("context table with the context")
            << Files { { "top", with(compressed, { "plain", "verb" }) }, { "plain", plain.bytes() },
                   { "verb", verbOnly.bytes() } };
        QTest::newRow("plural rules of each file")
            << Files { { "top", with(englishPlural, { "plural" }) }, { "plural", plural.bytes() } };
        QTest::newRow("plural in a dependency of a file without rules")
            << Files { { "top", with(parent, { "plural" }) }, { "plural", plural.bytes() } };
        QTest::newRow("null translations fall through")
            << Files { { "top", with(nulls, { "verb", "plain" }) }, { "plain", plain.bytes() },
                   { "verb", verbOnly.bytes() } };
        QTest::newRow("dependencies alone, and an empty one")
            << Files { { "top", with(Catalogue(), { "empty", "plain" }) }, { "empty", magic() },
                   { "plain", plain.bytes() } };
        QTest::newRow("only an empty dependency")
            << Files { { "top", with(Catalogue(), { "empty" }) }, { "empty", magic() } };
        QTest::newRow("no dependency, no message") << Files { { "top", magic() } };
        QTest::newRow("a dependency in the resources")
            << Files { { "top", with(parent, { ":/qm/corvessa_zh_CN" }) } };
        QTest::newRow("a dependency that is missing")
            << Files { { "top", with(parent, { "plain", "gone" }) }, { "plain", plain.bytes() } };
    }

    void craftedTrees()
    {
        QFETCH(Files, files);
        QTemporaryDir dir;
        QList<Message> messages;
        for (const auto &file : files) {
            QVERIFY(writeFile(dir.filePath(file.first + QStringLiteral(".qm")), file.second));
            messages += messagesOf(reinterpret_cast<const uchar *>(file.second.constData()),
                size_t(file.second.size()));
        }
        // The catalogue in the resources is not among the files, so its messages are not collected
        // above. This one is added by hand to reach it.
        messages += Message { "QObject", "STR_ENGLISH", "" };
        compare(dir.path(), files.first().first + QStringLiteral(".qm"), lookUps(messages));
    }

    // Every catalogue of the Qt being built against, meta catalogues with their dependencies.
    void qtCatalogues()
    {
        const QString dir = qtTranslationsPath();
        const QStringList names = QDir(dir).entryList({ QStringLiteral("*.qm") }, QDir::Files);
        if (names.isEmpty())
            QSKIP("Qt's translations (qttranslations5-l10n or qt6-translations-l10n) are not "
                  "installed");
        int compared = 0;
        for (const QString &name : names) {
            QList<Message> messages;
            QStringList tree { name };
            for (int i = 0; i < tree.size() && i < 16; ++i) {
                const QByteArray bytes = readAll(dir + QLatin1Char('/') + tree.at(i));
                const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
                messages += messagesOf(data, size_t(bytes.size()));
                for (const QString &dependency : dependenciesOf(data, size_t(bytes.size())))
                    tree.append(dependency + QStringLiteral(".qm"));
            }
            // Each message in full, the other lookups on a sample.
            QList<Message> all = lookUps(messages.mid(0, 200));
            all += messages.mid(200);
            compare(dir, name, all);
            if (QTest::currentTestFailed())
                return;
            compared += all.size();
        }
        QVERIFY(compared > 100000);
    }

private:
    // Loads name from dir the library's way and bare Qt's, and compares what a host sees.
    void compare(const QString &dir, const QString &name, const QList<Message> &lookUps)
    {
        const corvessa::LoadPlan plan = corvessa::planLoad(dir, name);
        int index = -1;
        for (int i = 0; i < plan.files.size(); ++i) {
            if (plan.files.at(i).fileName == name)
                index = i;
        }
        QVERIFY2(index >= 0, qPrintable(name));
        corvessa::PlanTranslators translators(plan);
        std::unique_ptr<QTranslator> lib;
        if (plan.files.at(index).verdict == corvessa::PlannedFile::Install)
            lib.reset(translators.make(index));
        QTranslator bare;
        const bool bareLoaded = bare.load(name, dir);
        const Observed byLibrary = observe(lib.get(), bool(lib), *m_events);
        const Observed byQt = observe(&bare, bareLoaded, *m_events);
        QVERIFY2(byLibrary.loaded == byQt.loaded,
            qPrintable(name + QStringLiteral(": ") + plan.files.at(index).refusal.text()));
        if (!byQt.loaded)
            return;
        QCOMPARE(byLibrary.empty, byQt.empty);
        QCOMPARE(byLibrary.language, byQt.language);
        QCOMPARE(byLibrary.events, byQt.events);
        for (const Message &m : lookUps) {
            for (int n : { -1, 1, 2, 5, 21 }) {
                const char *comment = m.comment.isNull() ? nullptr : m.comment.constData();
                const QString expected = bare.translate(m.context, m.source, comment, n);
                const QString found = lib->translate(m.context, m.source, comment, n);
                if (found != expected || found.isNull() != expected.isNull())
                    QFAIL(qPrintable(
                        QStringLiteral("%1: %2/%3/%4/%5: library \"%6\", Qt \"%7\"")
                            .arg(name, QString::fromUtf8(m.context), QString::fromUtf8(m.source),
                                QString::fromUtf8(m.comment))
                            .arg(n)
                            .arg(found, expected)));
            }
        }
    }

    // One counter serves every comparison, which is why observe() clears it before and after each
    // use.
    std::unique_ptr<LanguageChangeCounter> m_events;
};

QTEST_GUILESS_MAIN(tst_Differential)
#include "tst_differential.moc"
