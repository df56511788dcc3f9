#pragma once
// The model answers with topics as title ":::" description, separated by
// "|||", with its reasoning in "Thinking..." details blocks beside them.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "ai_editing/shared/thinking_text.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace mofan {

// The topics of an answer: items split at "|||", blank items skipped, each
// split at ":::" into a trimmed title and description (further parts
// dropped); an item without a title is dropped, an empty description left
// out. A text shorter than 5 characters gives none.
QList<RecommendedTopic> parseTopicText(const QString& text);

// Follows a streamed answer piece by piece and gives, after each piece, what
// parseTopicText(splitStreamingThinking(text).answer) and the split's
// thinking give for the whole text so far, without parsing again the topics
// that a "|||" has closed: the work per piece follows the piece and the topic
// still being written, so a long reply costs linear time.
class StreamingTopicParser {
public:
    void append(QStringView piece);

    const QString& text() const { return splitter_.text(); }
    QList<RecommendedTopic> topics() const;
    Nullable<QString> thinking() const { return splitter_.thinking(); }

private:
    bool answerLongEnough() const;

    StreamingThinkingSplitter splitter_;
    QList<RecommendedTopic> closedTopics_; // from items a "|||" of the settled answer closed
    qsizetype openItemStart_ = 0;          // in the settled answer
    qsizetype separatorSearch_ = 0;
    qsizetype settledNonBlank_ = 0;
    qsizetype countedTo_ = 0;
};

} // namespace mofan
