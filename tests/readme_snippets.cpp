// SPDX-License-Identifier: BSD-3-Clause
// readme_snippets <repository>
//
// Every code block of the README that follows a line "<!-- snippet: <path> -->" must stand in
// that file of the repository, line by line and in order (leading and trailing blanks aside).
// Those files are built and run by the examples and tests, so the README's code cannot rot.

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <cstdio>

static QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        lines.append(line.trimmed());
    return lines;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: readme_snippets <repository>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QStringList readme = readLines(root + QStringLiteral("README.md"));
    const QString marker = QStringLiteral("<!-- snippet: ");
    int checked = 0;
    int failures = 0;
    for (int i = 0; i < readme.size(); ++i) {
        if (!readme[i].startsWith(marker))
            continue;
        const QString path = readme[i].mid(marker.size()).chopped(4).trimmed();
        const QStringList source = readLines(root + path);
        if (source.isEmpty()) {
            std::printf("FAIL %s: cannot be read\n", qPrintable(path));
            ++failures;
            continue;
        }
        int at = 0;
        for (i += 2; i < readme.size() && !readme[i].startsWith(QLatin1String("```")); ++i) {
            if (readme[i].isEmpty())
                continue;
            at = source.indexOf(readme[i], at);
            if (at < 0) {
                std::printf("FAIL %s lacks, in this order: %s\n", qPrintable(path),
                    readme[i].toUtf8().constData());
                ++failures;
                break;
            }
            ++at;
        }
        ++checked;
    }
    std::printf("%d snippets checked, %d failed\n", checked, failures);
    return checked > 0 && failures == 0 ? 0 : 1;
}
