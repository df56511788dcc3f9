#include "platform/editor/convert/md4c_tables.h"

#include <QRegularExpression>
#include <QStringList>

namespace mofan {

namespace {

bool isMd4cTableDelimiterRow(const QString& line)
{
    static const QRegularExpression row(QStringLiteral(R"(^[ \t]*\|(?:[ \t]*:?-+:?[ \t]*\|)+[ \t]*$)"));
    return row.match(line).hasMatch();
}

// The fence a line opens or closes ("```" or "~~~" after at most three blanks), or empty.
QString md4cFenceOf(const QString& line)
{
    static const QRegularExpression fence(QStringLiteral(R"(^ {0,3}(`{3,}|~{3,}))"));
    const QRegularExpressionMatch match = fence.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString tablesReadableByMd4c(const QString& markdown)
{
    // Without a "|" there is no table row: the text stays as it is, and a
    // long text without tables is not gone through line by line.
    if (!markdown.contains(QLatin1Char('|')))
        return markdown;
    static const QRegularExpression shortDashes(QStringLiteral("(?<!-)-{1,2}(?!-)"));
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QStringList out;
    out.reserve(lines.size() + 4);
    QString openFence;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString fence = md4cFenceOf(line);
        if (!openFence.isEmpty()) {
            // A closing fence is at least as long as the opening one, of the same character.
            if (!fence.isEmpty() && fence[0] == openFence[0] && fence.size() >= openFence.size())
                openFence.clear();
            out << line;
            continue;
        }
        if (!fence.isEmpty()) {
            openFence = fence;
            out << line;
            continue;
        }
        const bool headerRow = line.trimmed().startsWith(QLatin1Char('|')) && i + 1 < lines.size()
            && isMd4cTableDelimiterRow(lines[i + 1]);
        if (!headerRow) {
            out << line;
            continue;
        }
        const bool atLineStart = line.startsWith(QLatin1Char('|'));
        if (atLineStart && !out.isEmpty() && !out.last().trimmed().isEmpty())
            out << QString();
        out << line << QString(lines[i + 1]).replace(shortDashes, QStringLiteral("---"));
        ++i;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace mofan
