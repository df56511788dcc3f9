#pragma once
// What the topic assistant shows: the topics recommended for the current
// creation choices, how far their request has come, the model's reasoning,
// and the cache entry a finished request leaves behind.
#include "records/enum.h"
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

enum class TopicRecommendationStatus { initial, loading, streaming, completed, error };
MOFAN_ENUM(TopicRecommendationStatus, initial, loading, streaming, completed, error)

// One suggested topic: a title and, when the model gave one, a short
// explanation (never empty when present).
struct RecommendedTopic {
    QString content;
    Nullable<QString> description;
};
MOFAN_RECORD(RecommendedTopic, content, description)

// {"content": ..., "description": ...}, the description only when present.
Json recommendedTopicToJson(const RecommendedTopic& topic);

struct TopicRecommendationError {
    static inline const QString kUnknownCode = QStringLiteral("unknown_error");

    QString code = kUnknownCode;
    QString message;
};
MOFAN_RECORD(TopicRecommendationError, code, message)

// {"code": ..., "message": ...}
Json topicRecommendationErrorToJson(const TopicRecommendationError& error);

struct TopicRecommendationState {
    TopicRecommendationStatus status = TopicRecommendationStatus::initial;
    QList<RecommendedTopic> topics;
    Nullable<TopicRecommendationError> error;
    // The cache key of the request the state belongs to.
    Nullable<QString> requestKey;
    bool isFromCache = false;
    Nullable<QString> thinkingText;

    // An error state with no topics and the code "unknown_error".
    static TopicRecommendationState failed(const QString& message, Nullable<QString> requestKey = {});
};
MOFAN_RECORD(TopicRecommendationState, status, topics, error, requestKey, isFromCache, thinkingText)

// The cached outcome of one request.
struct TopicRecommendationResult {
    QList<RecommendedTopic> topics;
    Nullable<QString> thinkingText;
};
MOFAN_RECORD(TopicRecommendationResult, topics, thinkingText)

// The request key of five creation choices: virtual human, ":", domain, ":",
// sub-domain ("" when none), then ":" and the track and ":" and the platform,
// each only when present (an empty one counts as present). The model and the
// extra requirements are no part of it.
QString topicRecommendationCacheKey(const QString& virtualHumanId, const QString& domainId,
                                    const Nullable<QString>& subDomainId, const Nullable<QString>& trackId,
                                    const Nullable<QString>& platformId);

} // namespace mofan
