// SPDX-License-Identifier: BSD-3-Clause
// readme_snippets <repository>
//
// Every code block of the README, and of the reference's pages in docs/, that follows a line
// "<!-- snippet: <path> -->" must be that file of the repository, whole and exactly, but for
// the file's first line when it is the licence line. Those files are built and run by the
// examples and tests, so the documents' code cannot rot, and what they show compiles as shown.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <cstdio>

static QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: readme_snippets <repository>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    // The README and the pages of the reference beside it.
    QStringList documents { QStringLiteral("README.md") };
    for (const QString &page :
        QDir(root + QStringLiteral("docs")).entryList({ QStringLiteral("*.md") }, QDir::Files))
        documents.append(QStringLiteral("docs/") + page);
    const QString marker = QStringLiteral("<!-- snippet: ");
    int checked = 0;
    int failures = 0;
    for (const QString &document : qAsConst(documents)) {
        const QStringList readme = readLines(root + document);
        for (int i = 0; i < readme.size(); ++i) {
            if (!readme[i].startsWith(marker))
                continue;
            const QString path = readme[i].mid(marker.size()).chopped(4).trimmed();
            QStringList source = readLines(root + path);
            if (!source.isEmpty()
                && source.first().contains(QLatin1String("SPDX-License-Identifier")))
                source.removeFirst();
            if (source.isEmpty()) {
                std::printf("FAIL %s: cannot be read\n", qPrintable(path));
                ++failures;
                continue;
            }
            QStringList block;
            for (i += 2; i < readme.size() && !readme[i].startsWith(QLatin1String("```")); ++i)
                block.append(readme[i]);
            if (block != source) {
                std::printf("FAIL the block of %s differs from %s\n", qPrintable(document),
                    qPrintable(path));
                for (int line = 0; line < qMax(block.size(), source.size()); ++line) {
                    if (block.value(line) != source.value(line)) {
                        std::printf("  line %d: document \"%s\", file \"%s\"\n", line + 1,
                            block.value(line).toUtf8().constData(),
                            source.value(line).toUtf8().constData());
                        break;
                    }
                }
                ++failures;
            }
            ++checked;
        }
    }
    std::printf("%d snippets checked, %d failed\n", checked, failures);
    return checked > 0 && failures == 0 ? 0 : 1;
}
