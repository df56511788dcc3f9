#pragma once
// Asks the server for article topics that fit the creation choices and
// follows its streamed answer as TopicRecommendationState values. One service
// for the whole process: its cache of answers, keyed by the five choices,
// outlives sign-outs and every rebuild of the service registry, so the same
// choices show their topics again without a new run. Several replies may be
// read at once; each writes only its own cache entry, also after nobody
// listens to it any more.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "records/json_fwd.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>

namespace mofan {

class ServiceRegistry;
class TopicRecommendationStream;
struct TopicRecommendationRun;

// What one request asks for: the choices as the creation input holds them
// (names are the display names) and the model.
struct TopicRecommendationRequest {
    QString virtualHumanId;
    Nullable<QString> virtualHumanName;
    QString domainId;
    Nullable<QString> domainName;
    Nullable<QString> subDomainId;
    Nullable<QString> subDomainName;
    Nullable<QString> trackId;
    Nullable<QString> trackName;
    Nullable<QString> platformId;
    QString model;
    // The extra requirements, joined.
    Nullable<QString> additionalRequirements;
};
MOFAN_RECORD(TopicRecommendationRequest, virtualHumanId, virtualHumanName, domainId, domainName, subDomainId,
             subDomainName, trackId, trackName, platformId, model, additionalRequirements)

class TopicRecommendationService : public std::enable_shared_from_this<TopicRecommendationService> {
public:
    static inline const QString kWorkflowPath = QStringLiteral("/api/v1/llm/ai-topic-recommendation-create-workflow");
    static inline const QString kNotSignedIn = QStringLiteral("用户未登录，无法获取话题推荐");
    static inline const QString kRequestFailedPrefix = QStringLiteral("获取话题推荐失败: ");
    // A reply that ended without topics, an error or the end of the workflow.
    static inline const QString kNoTopicsReceived = QStringLiteral("未收到推荐话题");

    // The process-wide service, made on first use.
    static std::shared_ptr<TopicRecommendationService> instance();

    TopicRecommendationService();
    ~TopicRecommendationService();
    TopicRecommendationService(const TopicRecommendationService&) = delete;
    TopicRecommendationService& operator=(const TopicRecommendationService&) = delete;

    // The request's states. A request key with cached topics gives one
    // `completed` state from the cache and no request; otherwise `loading`
    // with the key, then the states of the streamed reply.
    std::shared_ptr<TopicRecommendationStream> recommendTopics(const TopicRecommendationRequest& request);

    // The cache entry of these choices, if any.
    std::optional<TopicRecommendationResult> cachedTopicRecommendation(const QString& virtualHumanId,
                                                                       const QString& domainId,
                                                                       const Nullable<QString>& platformId,
                                                                       const Nullable<QString>& subDomainId,
                                                                       const Nullable<QString>& trackId) const;
    void removeCachedTopicRecommendation(const QString& requestKey);

    // Replies being read.
    std::size_t runningRequestCount() const { return running_.size(); }

    // The body of a request, keys in the order the server reads them.
    static Json requestBody(const TopicRecommendationRequest& request);

private:
    friend struct TopicRecommendationRun;

    static QCoro::Task<> streamTopicRecommendations(std::shared_ptr<TopicRecommendationService> self,
                                                    TopicRecommendationRequest request, QString requestKey,
                                                    std::shared_ptr<TopicRecommendationStream> states);
    void handleTopicRecommendationLine(TopicRecommendationRun& run, const QString& block);
    void handleTopicRecommendationData(TopicRecommendationRun& run, const QString& line);
    void handleTopicRecommendationStreamEnd(TopicRecommendationRun& run);
    void handleTopicRecommendationStreamError(TopicRecommendationRun& run, const QString& error);
    void deliver(TopicRecommendationRun& run, const TopicRecommendationState& state);
    void cacheTopics(const QString& requestKey, const QList<RecommendedTopic>& topics,
                     const Nullable<QString>& thinkingText);

    std::map<QString, TopicRecommendationResult> cache_;
    std::map<quint64, std::shared_ptr<TopicRecommendationRun>> running_;
    quint64 nextRunId_ = 0;
};

// Puts the process-wide service into the registry when it holds none, so a
// rebuilt registry gets the same service back with its cache.
void registerTopicRecommendationService(ServiceRegistry& registry);

} // namespace mofan
