#pragma once
// Language models may put their reasoning in front of (or between parts of)
// the answer, wrapped in a details element whose summary reads "Thinking...".
// These functions take it apart from the answer for every screen that shows
// AI output. The patterns are case-sensitive; a reasoning part may span
// lines and ends at the first closing details tag. Runs of three or more line
// feeds in the answer become two.
#include "records/maybe.h"
#include "records/record.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace mofan {

struct ThinkingSplit {
    QString answer;
    // The reasoning parts, trimmed and joined without a separator; none when
    // the text has no reasoning part.
    Nullable<QString> thinking;
};
MOFAN_RECORD(ThinkingSplit, answer, thinking)

// For finished output. Without a reasoning part the answer keeps its outer
// blanks; with one, the answer (the text without its reasoning parts) is
// trimmed and the thinking is present even when every part was blank.
ThinkingSplit splitThinkingText(const QString& text);

// For output that may still be arriving: everything after the last opening
// that has no closing tag yet counts as thinking, the opening itself as
// neither. The answer is trimmed; blank parts give no thinking.
ThinkingSplit splitStreamingThinking(const QString& text);

// Whether the text holds at least one complete reasoning part.
bool hasCompleteThinkingBlock(const QString& text);

// Runs of three or more line feeds become two, as in the answers above.
QString collapseBlankRuns(QString text);

// Splits a text that arrives piece by piece the way splitStreamingThinking
// splits the whole text after every piece, at a cost per piece that follows
// the piece's length, not the length of what came before: complete reasoning
// parts are final once found, and only a new closing tag or an opening tag
// still arriving makes it look back. A long reply therefore costs linear time.
class StreamingThinkingSplitter {
public:
    void append(QStringView piece);

    const QString& text() const { return text_; }
    // The start of the answer, before trimming and collapsing line feeds, that
    // no later piece can change; it only grows.
    const QString& settledAnswer() const { return settledAnswer_; }
    // The rest of the answer as the text stands now; a later piece may turn it
    // into an opening tag and take it back.
    QStringView pendingAnswer() const;

    // splitStreamingThinking(text()).answer and .thinking.
    QString answer() const;
    Nullable<QString> thinking() const;

private:
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    void findCompleteParts(qsizetype newFrom);
    void findOpenings();
    void settle();
    // The last opening when it begins after the last complete part.
    std::optional<Span> unfinishedOpening() const;

    QString text_;
    qsizetype cursor_ = 0; // end of the last complete reasoning part
    QString settledAnswer_;
    qsizetype settledTo_ = 0; // text_ up to here is in settledAnswer_ or in a part
    QString partThinking_;    // the complete parts' contents, trimmed and joined
    qsizetype openingScan_ = 0;
    std::optional<Span> lastOpening_;
    std::vector<Span> tailOpenings_;          // openings that begin at or after cursor_
    std::optional<qsizetype> partialOpening_; // where an opening still arriving begins
};

} // namespace mofan
