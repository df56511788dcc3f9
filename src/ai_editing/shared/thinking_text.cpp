#include "ai_editing/shared/thinking_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace mofan {

namespace {

constexpr auto kThinkingPatternOptions =
    QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;

const QRegularExpression& completeThinkingBlock()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(<details[^>]*?>\s*<summary[^>]*?>\s*Thinking\.\.\.\s*</summary>(.*?)</details>)"),
        kThinkingPatternOptions);
    return pattern;
}

const QRegularExpression& thinkingOpening()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(<details[^>]*?>\s*<summary[^>]*?>\s*Thinking\.\.\.\s*</summary>)"), kThinkingPatternOptions);
    return pattern;
}

QString collapseBlankRuns(QString text)
{
    static const QRegularExpression blankRun(QStringLiteral("\n{3,}"));
    return text.replace(blankRun, QStringLiteral("\n\n"));
}

struct ThinkingMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    QString content; // the complete block's content
};

std::vector<ThinkingMatch> thinkingMatches(const QRegularExpression& pattern, const QString& text)
{
    std::vector<ThinkingMatch> found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        found.push_back({match.capturedStart(), match.capturedEnd(), match.captured(1)});
    }
    return found;
}

} // namespace

ThinkingSplit splitThinkingText(const QString& text)
{
    const std::vector<ThinkingMatch> blocks = thinkingMatches(completeThinkingBlock(), text);
    if (blocks.empty())
        return {collapseBlankRuns(text), {}};
    QString thinking;
    for (const ThinkingMatch& block : blocks) {
        const QString content = block.content.trimmed();
        if (!content.isEmpty())
            thinking += content;
    }
    QString answer = text;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        answer.remove(it->start, it->end - it->start);
    return {collapseBlankRuns(answer.trimmed()), thinking};
}

ThinkingSplit splitStreamingThinking(const QString& text)
{
    const std::vector<ThinkingMatch> blocks = thinkingMatches(completeThinkingBlock(), text);
    const std::vector<ThinkingMatch> openings = thinkingMatches(thinkingOpening(), text);

    // The last opening starts an unfinished part unless a complete one holds it.
    const ThinkingMatch* unfinished = openings.empty() ? nullptr : &openings.back();
    if (unfinished) {
        for (const ThinkingMatch& block : blocks) {
            if (block.start <= unfinished->start && block.end >= unfinished->end) {
                unfinished = nullptr;
                break;
            }
        }
    }

    QString answer;
    QStringList thinking;
    qsizetype cursor = 0;
    for (const ThinkingMatch& block : blocks) {
        if (block.start > cursor)
            answer += QStringView(text).mid(cursor, block.start - cursor);
        const QString content = block.content.trimmed();
        if (!content.isEmpty())
            thinking << content;
        cursor = block.end;
    }
    if (unfinished && unfinished->start >= cursor) {
        answer += QStringView(text).mid(cursor, unfinished->start - cursor);
        const QString rest = text.mid(unfinished->end).trimmed();
        if (!rest.isEmpty())
            thinking << rest;
        cursor = text.size();
    }
    answer += QStringView(text).mid(cursor);

    ThinkingSplit split{collapseBlankRuns(answer.trimmed()), {}};
    if (!thinking.isEmpty())
        split.thinking = thinking.join(QString());
    return split;
}

bool hasCompleteThinkingBlock(const QString& text)
{
    return completeThinkingBlock().match(text).hasMatch();
}

} // namespace mofan
