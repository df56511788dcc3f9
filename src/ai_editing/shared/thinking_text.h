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

} // namespace mofan
