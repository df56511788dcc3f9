/*
 * Separates a model's reasoning from its answer, either over a whole text at once or piece by
 * piece as it arrives. The whole-text functions collect regular expression matches, cut them out
 * and tidy the rest. The incremental splitter keeps offsets into its growing text: append first
 * finds completed parts, then openings, then settles the answer text that can no longer change.
 * Its answer and thinking combine that settled state with the still open tail.
 */
#include "ai_editing/shared/thinking_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace mofan {

namespace {

// The dot has to match line feeds for a part to span lines, and the Unicode option widens \s to
// blanks beyond ASCII.
constexpr auto kThinkingPatternOptions =
    QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;

const QRegularExpression& completeThinkingBlock()
{
    // The lazy group stops at the first closing tag; a greedy one would swallow the answer between
    // two parts.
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

// Offsets are half-open: end is the position just after the match.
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
        // The opening pattern has no group, so its content is empty.
        found.push_back({match.capturedStart(), match.capturedEnd(), match.captured(1)});
    }
    return found;
}

} // namespace

QString collapseBlankRuns(QString text)
{
    if (!text.contains(QStringLiteral("\n\n\n")))
        return text;
    static const QRegularExpression blankRun(QStringLiteral("\n{3,}"));
    return text.replace(blankRun, QStringLiteral("\n\n"));
}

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
    // Removing from the back keeps the offsets of earlier blocks valid: with blocks at 0–10 and
    // 20–30, cutting the second leaves the first in place.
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
        // An opening inside a complete block is part of that block's content. Openings are matched
        // separately from blocks, so a nested one shows up here even though its block is closed.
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
    // For A, a closed part b, C, then an opening followed by d, the answer becomes AC and the
    // thinking bd. Moving the cursor to the end keeps d out of the answer.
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

void StreamingThinkingSplitter::append(QStringView piece)
{
    if (piece.isEmpty())
        return;
    const qsizetype oldSize = text_.size();
    text_ += piece;
    // The order matters: completing a part moves cursor_, which decides which openings still
    // count, and settle needs both results.
    findCompleteParts(oldSize);
    findOpenings();
    settle();
}

void StreamingThinkingSplitter::findCompleteParts(qsizetype newFrom)
{
    // A part ends at the first closing tag after its opening, so only a
    // closing tag that ends in the new piece can complete one.
    static const QString closing = QStringLiteral("</details>");
    // The closing tag has 10 characters, so up to 9 may have come earlier. With 50 characters
    // already held, the search starts at 41, or at cursor_ if that is later. This plain search
    // spares the regular expression for most pieces.
    const qsizetype from = std::max(cursor_, newFrom - (closing.size() - 1));
    if (text_.indexOf(closing, from) < 0)
        return;
    // Matched in a view of the unsettled rest, so the subject check and the
    // search cover only that.
    const QStringView rest = QStringView(text_).mid(cursor_);
    const qsizetype base = cursor_;
    qsizetype offset = 0;
    while (true) {
        const QRegularExpressionMatch match = completeThinkingBlock().match(rest, offset);
        if (!match.hasMatch())
            break;
        const qsizetype start = base + match.capturedStart();
        if (start > settledTo_) {
            settledAnswer_ += QStringView(text_).mid(settledTo_, start - settledTo_);
        }
        const QString content = match.captured(1).trimmed();
        if (!content.isEmpty())
            partThinking_ += content;
        offset = match.capturedEnd();
        cursor_ = base + offset;
        settledTo_ = std::max(settledTo_, cursor_);
    }
    // Openings that fell inside the completed part must no longer hold back the answer.
    std::erase_if(tailOpenings_, [this](const Span& opening) { return opening.start < cursor_; });
    if (partialOpening_ && *partialOpening_ < cursor_)
        partialOpening_.reset();
}

void StreamingThinkingSplitter::findOpenings()
{
    // The openings of the whole text in the order a global match finds them;
    // the search resumes after the last one, or where one is still arriving.
    partialOpening_.reset();
    const QStringView rest = QStringView(text_).mid(openingScan_);
    const qsizetype base = openingScan_;
    qsizetype offset = 0;
    while (offset <= rest.size()) {
        // Partial matching also reports an opening cut off by the end of the text, such as a
        // trailing "<det".
        const QRegularExpressionMatch match =
            thinkingOpening().match(rest, offset, QRegularExpression::PartialPreferFirstMatch);
        if (match.hasMatch()) {
            const Span opening{base + match.capturedStart(), base + match.capturedEnd()};
            lastOpening_ = opening;
            // An opening that arrived together with its closing tag already lies before cursor_
            // and is not kept as open.
            if (opening.start >= cursor_)
                tailOpenings_.push_back(opening);
            offset = match.capturedEnd();
            continue;
        }
        if (match.hasPartialMatch()) {
            partialOpening_ = base + match.capturedStart();
            // The next piece may finish this tag, so the scan resumes at its first character.
            openingScan_ = *partialOpening_;
            return;
        }
        break;
    }
    // Neither a match nor the start of one: no opening can begin before the
    // end, whatever follows.
    openingScan_ = text_.size();
}

void StreamingThinkingSplitter::settle()
{
    // Up to the first opening after the last complete part (or one still
    // arriving) the text is answer whatever comes next.
    qsizetype bound = text_.size();
    // The first open tag is the limit, not the last, because a later closing tag would complete a
    // part from the first one on. For "Hi <det" the partial tag begins at 3, so "Hi " is settled
    // and "<det" stays pending.
    if (!tailOpenings_.empty())
        bound = std::min(bound, tailOpenings_.front().start);
    if (partialOpening_ && *partialOpening_ >= cursor_)
        bound = std::min(bound, *partialOpening_);
    if (bound > settledTo_) {
        settledAnswer_ += QStringView(text_).mid(settledTo_, bound - settledTo_);
        settledTo_ = bound;
    }
}

std::optional<StreamingThinkingSplitter::Span> StreamingThinkingSplitter::unfinishedOpening() const
{
    // lastOpening_ is not cleared when a part completes, so comparing it with cursor_ tells
    // whether it is still open.
    if (lastOpening_ && lastOpening_->start >= cursor_)
        return lastOpening_;
    return std::nullopt;
}

QStringView StreamingThinkingSplitter::pendingAnswer() const
{
    // With two openings and no closing tag, the text from the first up to the last is pending
    // answer, and only what follows the last is thinking.
    qsizetype end = text_.size();
    if (const auto opening = unfinishedOpening())
        end = opening->start;
    if (end <= settledTo_)
        return {};
    return QStringView(text_).mid(settledTo_, end - settledTo_);
}

QString StreamingThinkingSplitter::answer() const
{
    QString answer = settledAnswer_;
    answer += pendingAnswer();
    // Trimming and collapsing work on a copy, since a later piece may still follow the blanks at
    // the end.
    return collapseBlankRuns(answer.trimmed());
}

Nullable<QString> StreamingThinkingSplitter::thinking() const
{
    QString thinking = partThinking_;
    // The open part is trimmed afresh on each call and never stored, because it can still grow or
    // be closed.
    if (const auto opening = unfinishedOpening())
        thinking += QStringView(text_).mid(opening->end).trimmed();
    if (thinking.isEmpty())
        return {};
    return thinking;
}

} // namespace mofan
