/*
 * Answers a request for topics with a stream of states, taken from the cache or from a workflow
 * reply read block by block. recommendTopics returns the stream at once, while a detached
 * coroutine reads the user, posts the request and passes each block to the line handler. What a
 * run has found is kept in its TopicRecommendationRun, and the handlers send its states through
 * deliver(). Topics are cached as soon as they are parsed, so a later request with the same key
 * needs no new reply.
 */
#include "instant_creation/topics/services/topic_recommendation_service.h"

#include "instant_creation/topics/services/topic_recommendation_stream.h"
#include "instant_creation/topics/services/topic_text.h"

#include "ai_editing/shared/thinking_text.h"
#include "core/api/stream/streamed_post.h"
#include "core/api/stream/workflow_event.h"
#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "core/user/current_user.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QDebug>

#include <qcoro/qcoroasyncgenerator.h>

#include <exception>
#include <optional>

namespace mofan {

namespace {

const QString kTopicTokenReadFailed = QStringLiteral("获取用户Token失败，请重新登录");

// Reads the bytes as UTF-8, so Chinese messages survive.
QString topicErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

void printTopicLine(const QString& line)
{
    // noquote() keeps QDebug from putting the text in quotes and escaping the quotes inside the
    // JSON.
    qDebug().noquote() << line;
}

bool hasText(const Nullable<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace

// One reply being read: what it has found so far and where its states go.
struct TopicRecommendationRun {
    // The run's key in running_. It comes from a counter, so two runs for the same choices do not
    // replace each other there.
    quint64 id = 0;
    QString requestKey;
    std::shared_ptr<TopicRecommendationStream> states;
    // Gathers the text of the chunks; topics and reasoning are both read from it.
    StreamingTopicParser answer;
    QList<RecommendedTopic> topics; // found so far
    // Whether a state that ends a request (topics done, or an error) went out.
    bool deliveredFinal = false;
};

std::shared_ptr<TopicRecommendationService> TopicRecommendationService::instance()
{
    // Has to be owned by a shared_ptr, because recommendTopics calls shared_from_this(), which
    // throws std::bad_weak_ptr otherwise.
    static const std::shared_ptr<TopicRecommendationService> service = std::make_shared<TopicRecommendationService>();
    return service;
}

TopicRecommendationService::TopicRecommendationService() = default;
TopicRecommendationService::~TopicRecommendationService() = default;

void registerTopicRecommendationService(ServiceRegistry& registry)
{
    // Keeps a service that is already registered, so calling this again changes nothing.
    if (!registry.isRegistered<TopicRecommendationService>())
        registry.registerSingleton<TopicRecommendationService>(TopicRecommendationService::instance());
}

Json TopicRecommendationService::requestBody(const TopicRecommendationRequest& request)
{
    Json body{
        {"virtual_human_id", jsonText(request.virtualHumanId)},
        {"domain_id", jsonText(request.domainId)},
        {"count", 10},
        {"model", jsonText(request.model)},
    };
    // Leaves out null and "" alike, so an optional field that is sent has text in it.
    const auto addWhenGiven = [&body](const char* key, const Nullable<QString>& value) {
        if (hasText(value))
            body[key] = jsonText(*value);
    };
    addWhenGiven("sub_domain_id", request.subDomainId);
    addWhenGiven("track_id", request.trackId);
    addWhenGiven("platform_id", request.platformId);
    addWhenGiven("virtual_human_name", request.virtualHumanName);
    addWhenGiven("domain_name", request.domainName);
    addWhenGiven("sub_domain_name", request.subDomainName);
    addWhenGiven("track_name", request.trackName);
    addWhenGiven("additional_requirements", request.additionalRequirements);
    return body;
}

std::shared_ptr<TopicRecommendationStream>
TopicRecommendationService::recommendTopics(const TopicRecommendationRequest& request)
{
    auto states = std::make_shared<TopicRecommendationStream>();
    // A request that differs only in model or extra requirements finds the same entry. To get a
    // new answer, the caller first drops it with removeCachedTopicRecommendation.
    const QString key = topicRecommendationCacheKey(request.virtualHumanId, request.domainId, request.subDomainId,
                                                    request.trackId, request.platformId);
    // An entry without topics counts as a miss. Such entries exist, since a finish event caches
    // the run's list even when it is empty.
    if (auto cached = cache_.find(key); cached != cache_.end() && !cached->second.topics.isEmpty()) {
        TopicRecommendationState state;
        state.status = TopicRecommendationStatus::completed;
        state.topics = cached->second.topics;
        state.requestKey = key;
        state.isFromCache = true;
        state.thinkingText = cached->second.thinkingText;
        states->add(state);
        states->close();
        return states;
    }
    TopicRecommendationState loading;
    loading.status = TopicRecommendationStatus::loading;
    loading.requestKey = key;
    // Added before the coroutine starts, which may run up to its first suspension inside the call
    // below. This keeps loading the first state in the stream.
    states->add(loading);
    // The coroutine gets a shared_ptr to the service, so the service outlives the request.
    runDetached(streamTopicRecommendations(shared_from_this(), request, key, states));
    return states;
}

std::optional<TopicRecommendationResult>
TopicRecommendationService::cachedTopicRecommendation(const QString& virtualHumanId, const QString& domainId,
                                                      const Nullable<QString>& platformId,
                                                      const Nullable<QString>& subDomainId,
                                                      const Nullable<QString>& trackId) const
{
    // The platform comes before the sub-domain in this method's parameters but last in the key.
    // All three optional ids have the same type, so the compiler would not notice a swap.
    const auto found = cache_.find(topicRecommendationCacheKey(virtualHumanId, domainId, subDomainId, trackId, platformId));
    if (found == cache_.end())
        return std::nullopt;
    return found->second;
}

void TopicRecommendationService::removeCachedTopicRecommendation(const QString& requestKey)
{
    // An unknown key does nothing. A run still in progress under this key stores the entry again
    // with its next topics.
    cache_.erase(requestKey);
}

// Takes its arguments by value: the coroutine goes on after recommendTopics has returned, when
// references to the caller's objects could dangle.
QCoro::Task<> TopicRecommendationService::streamTopicRecommendations(
    std::shared_ptr<TopicRecommendationService> self, TopicRecommendationRequest request, QString requestKey,
    std::shared_ptr<TopicRecommendationStream> states)
{
    Ref<UserInfo> user;
    std::optional<QString> userFailure;
    try {
        user = co_await readCurrentUser();
    } catch (const std::exception& e) {
        userFailure = topicErrorText(e);
    }
    // This failure and the missing token below end the request before a run exists, so they write
    // to the stream directly and close it themselves.
    if (userFailure) {
        logError(QStringLiteral("获取用户Token失败: ") + *userFailure);
        states->add(TopicRecommendationState::failed(kTopicTokenReadFailed));
        states->close();
        co_return;
    }
    // No user and a user without a token both count as not signed in.
    const QString token = user ? user->tokenText() : QString();
    if (token.isEmpty()) {
        states->add(TopicRecommendationState::failed(kNotSignedIn));
        states->close();
        co_return;
    }

    auto run = std::make_shared<TopicRecommendationRun>();
    run->id = ++self->nextRunId_;
    run->requestKey = requestKey;
    run->states = states;
    self->running_[run->id] = run;

    std::optional<QString> failure;
    bool started = false;
    try {
        TokenApiClient client = co_await createTokenApiClient(token);
        const Json body = requestBody(request);
        printTopicLine(QStringLiteral("请求推荐话题，参数: ") + jsonToText(body));
        StreamedPostOptions options;
        options.raiseFailures = true;
        QCoro::AsyncGenerator<QString> blocks = client.postStream(kWorkflowPath, body, std::move(options));
        // Separates the two kinds of failure. An exception from creating the client or building
        // the body is a failed start; one from begin() or a later step is a stream error.
        started = true;
        auto it = co_await blocks.begin();
        while (it != blocks.end()) {
            // Handles the block completely before the iterator moves on, so the reference to it is
            // not used after the next step.
            self->handleTopicRecommendationLine(*run, *it);
            co_await ++it;
        }
    } catch (const std::exception& e) {
        failure = topicErrorText(e);
    }
    // One of three endings runs, and each leaves the stream closed. The run is taken out of
    // running_ after all of them.
    if (!failure)
        self->handleTopicRecommendationStreamEnd(*run);
    else if (started)
        self->handleTopicRecommendationStreamError(*run, *failure);
    else {
        logError(QStringLiteral("启动话题推荐请求失败: ") + *failure);
        self->deliver(*run, TopicRecommendationState::failed(kRequestFailedPrefix + *failure, requestKey));
        states->close();
    }
    self->running_.erase(run->id);
}

// Sorts a block by its prefix and ignores the rest. Exceptions stop here, so one bad block is
// logged and the reading goes on with the next.
void TopicRecommendationService::handleTopicRecommendationLine(TopicRecommendationRun& run, const QString& block)
{
    try {
        const QString line = block.trimmed();
        if (line.startsWith(u"Err:")) {
            // Skips the four characters of the prefix: "Err: busy" gives "busy". The stream stays
            // open, and the error marks the run as having delivered a final state, so its end adds
            // no second error.
            const QString message = line.mid(4).trimmed();
            printTopicLine(QStringLiteral("话题推荐服务错误: ") + message);
            deliver(run, TopicRecommendationState::failed(message, run.requestKey));
        } else if (line.startsWith(u"data:")) {
            handleTopicRecommendationData(run, line);
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("解析话题推荐响应失败: ") + topicErrorText(e) + QStringLiteral(", data: ") + block);
    }
}

void TopicRecommendationService::handleTopicRecommendationData(TopicRecommendationRun& run, const QString& line)
{
    std::optional<ParsedWorkflowEvent> parsed;
    try {
        // Skips the five characters of "data:" and parses the rest.
        parsed = parseWorkflowEventText(QStringView(line).mid(5).trimmed());
    } catch (const std::exception& e) {
        logError(QStringLiteral("解析话题推荐JSON数据失败: ") + topicErrorText(e) + QStringLiteral(", data: ") + line);
        return;
    }
    // parsed holds a value here, since a parse failure has already returned. Results other than a
    // WorkflowEvent are passed over.
    const auto* event = std::get_if<WorkflowEvent>(&*parsed);
    if (!event)
        return;
    if (std::holds_alternative<WorkflowStartedEvent>(*event)) {
        TopicRecommendationState state;
        state.status = TopicRecommendationStatus::streaming;
        state.requestKey = run.requestKey;
        deliver(run, state);
    } else if (const auto* chunk = std::get_if<TextChunkEvent>(event)) {
        run.answer.append(chunk->data.text);
        TopicRecommendationState state;
        state.status = TopicRecommendationStatus::streaming;
        // The parser's list is taken whole, so each state carries the topics found so far and not
        // just the new ones.
        state.topics = run.answer.topics();
        state.requestKey = run.requestKey;
        state.thinkingText = run.answer.thinking();
        // A chunk that leaves both reasoning and topics empty sends nothing, as the listener would
        // have nothing new to show.
        if (state.thinkingText || !state.topics.isEmpty())
            deliver(run, state);
        if (!state.topics.isEmpty()) {
            // Replaced only by a list with topics in it, so an empty parse cannot wipe out what
            // was found before. Caching here also keeps these topics if the stream fails later.
            run.topics = state.topics;
            cacheTopics(run.requestKey, state.topics, state.thinkingText);
        }
    } else if (std::holds_alternative<WorkflowFinishedEvent>(*event)) {
        TopicRecommendationState state;
        state.status = TopicRecommendationStatus::completed;
        // The topics come from the chunks read before; the finish event's own content is not used.
        // With none found, the list is empty here and the stream's end tries the whole text once
        // more.
        state.topics = run.topics;
        state.requestKey = run.requestKey;
        state.thinkingText = splitThinkingText(run.answer.text()).thinking;
        deliver(run, state);
        cacheTopics(run.requestKey, state.topics, state.thinkingText);
    }
}

// Runs after the last block, whether or not a finish event came. If the run has topics, they go
// out as completed even after a finish event did the same, so a listener must accept that state
// twice.
void TopicRecommendationService::handleTopicRecommendationStreamEnd(TopicRecommendationRun& run)
{
    if (run.states->isClosed())
        return;
    const ThinkingSplit split = splitStreamingThinking(run.answer.text());
    QList<RecommendedTopic> topics = run.topics;
    // Second try for an answer in which no topics were found during streaming: the text without
    // its reasoning is parsed as a whole.
    if (topics.isEmpty())
        topics = parseTopicText(split.answer);
    if (!topics.isEmpty()) {
        TopicRecommendationState state;
        state.status = TopicRecommendationStatus::completed;
        state.topics = topics;
        state.requestKey = run.requestKey;
        state.thinkingText = split.thinking;
        deliver(run, state);
        cacheTopics(run.requestKey, topics, split.thinking);
    } else if (!run.deliveredFinal) {
        // Nothing would ever end the request otherwise (a refused request
        // ends this way): say so instead of loading for ever.
        deliver(run, TopicRecommendationState::failed(kRequestFailedPrefix + kNoTopicsReceived, run.requestKey));
    }
    run.states->close();
}

// The error state carries no topics, even if some were already shown. Those stay in the cache and
// answer the next request with this key.
void TopicRecommendationService::handleTopicRecommendationStreamError(TopicRecommendationRun& run,
                                                                      const QString& error)
{
    logError(QStringLiteral("话题推荐请求出错: ") + error);
    deliver(run, TopicRecommendationState::failed(kRequestFailedPrefix + error, run.requestKey));
    run.states->close();
}

// States of a run must go through here and not straight to the stream: otherwise deliveredFinal
// stays false and the stream's end could add an error after a final state.
void TopicRecommendationService::deliver(TopicRecommendationRun& run, const TopicRecommendationState& state)
{
    if (state.status == TopicRecommendationStatus::completed || state.status == TopicRecommendationStatus::error)
        run.deliveredFinal = true;
    run.states->add(state);
}

void TopicRecommendationService::cacheTopics(const QString& requestKey, const QList<RecommendedTopic>& topics,
                                             const Nullable<QString>& thinkingText)
{
    // Overwrites the earlier entry. Chunks that bring the list to 1, 2 and then 3 topics leave one
    // entry with 3.
    cache_[requestKey] = TopicRecommendationResult{topics, thinkingText};
}

} // namespace mofan
