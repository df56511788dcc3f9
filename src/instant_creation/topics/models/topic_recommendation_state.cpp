/*
 * Builds the JSON forms of a topic and an error, the ready-made error state, and the text key that
 * ties a state and its cache entry to the creation choices.
 */
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

Json recommendedTopicToJson(const RecommendedTopic& topic)
{
    Json json{{"content", jsonText(topic.content)}};
    // Without a description the member is left out, not written as null.
    if (topic.description)
        json["description"] = jsonText(*topic.description);
    return json;
}

Json topicRecommendationErrorToJson(const TopicRecommendationError& error)
{
    return Json{{"code", jsonText(error.code)}, {"message", jsonText(error.message)}};
}

TopicRecommendationState TopicRecommendationState::failed(const QString& message, Nullable<QString> requestKey)
{
    TopicRecommendationState state;
    state.status = TopicRecommendationStatus::error;
    state.error = TopicRecommendationError{TopicRecommendationError::kUnknownCode, message};
    state.requestKey = std::move(requestKey);
    return state;
}

QString topicRecommendationCacheKey(const QString& virtualHumanId, const QString& domainId,
                                    const Nullable<QString>& subDomainId, const Nullable<QString>& trackId,
                                    const Nullable<QString>& platformId)
{
    // The sub-domain keeps its place even when there is none: virtual human "7", domain "3", no
    // sub-domain, track "5" and platform "2" give "7:3::5:2".
    QString key = virtualHumanId + u':' + domainId + u':' + subDomainId.valueOr(QString());
    if (trackId)
        key += u':' + *trackId;
    if (platformId)
        key += u':' + *platformId;
    return key;
}

} // namespace mofan
