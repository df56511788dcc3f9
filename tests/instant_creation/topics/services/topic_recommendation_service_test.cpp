// Topic requests against the loopback server: the body, the states of the
// streamed reply, failures, and the cache by creation choices.
#include "instant_creation/topics/services/topic_recommendation_service.h"

#include "instant_creation/topics/topic_recommendation_test_env.h"

#include "records/json_read.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::kTopicThinkingOpen;
using mofan::test::kTopicWorkflowPath;
using mofan::test::pumpUntil;
using mofan::test::recommendedTopic;
using mofan::test::RecordedTopicStates;
using mofan::test::topicChunkBlock;
using mofan::test::topicFinishedBlock;
using mofan::test::topicStartedBlock;

namespace {

// Sends topic requests through the service to a scripted server and checks the states that come
// back. A test scripts the reply, calls start(), which records the states, and pumps events until
// the recording is done. The loading state comes first, followed by streaming, completed or error
// as blocks arrive, while parsed topics go into a cache keyed by the choices. When that cache
// holds topics for the choices, one completed state comes back and the server is not asked.
TopicRecommendationRequest topicRequest(const QString& domainId = "d1")
{
    TopicRecommendationRequest request;
    request.virtualHumanId = "vh1";
    request.domainId = domainId;
    request.model = "DeepSeek-V3";
    return request;
}

class TopicRecommendationServiceTest : public test::TopicRecommendationTestEnv {
protected:
    // Starts a request and follows its states.
    RecordedTopicStates& start(const TopicRecommendationRequest& request)
    {
        // Replaces the previous recording, so a reference returned by an earlier start() is dead
        // from here on. Check everything needed from it before starting again.
        recorded_ = std::make_unique<RecordedTopicStates>();
        // States can arrive during this call: the loading state, or the whole answer when it comes
        // from the cache.
        recorded_->follow(service_->recommendTopics(request));
        return *recorded_;
    }

    // A new service for each test instead of the shared instance(), so topics cached by one test
    // cannot answer another.
    std::shared_ptr<TopicRecommendationService> service_ = std::make_shared<TopicRecommendationService>();
    std::unique_ptr<RecordedTopicStates> recorded_;
};

} // namespace

TEST_F(TopicRecommendationServiceTest, BodyHoldsTheChoicesInTheServersOrder)
{
    TopicRecommendationRequest full = topicRequest();
    full.virtualHumanName = "小帆";
    full.domainName = "科技";
    full.subDomainId = "s1";
    full.subDomainName = "AI";
    full.trackId = "t1";
    full.trackName = "大模型";
    full.platformId = "zhihu";
    full.model = "DeepSeek-R1";
    full.additionalRequirements = "口语化, 面向新手";
    // The text is compared, so order matters: the two required ids, the count and the model, then
    // the optional ids, then the names and requirements. The count of 10 comes from the service,
    // as the request does not set it.
    EXPECT_EQ(jsonToText(TopicRecommendationService::requestBody(full)),
              R"({"virtual_human_id":"vh1","domain_id":"d1","count":10,"model":"DeepSeek-R1","sub_domain_id":"s1",)"
              R"("track_id":"t1","platform_id":"zhihu","virtual_human_name":"小帆","domain_name":"科技",)"
              R"("sub_domain_name":"AI","track_name":"大模型","additional_requirements":"口语化, 面向新手"})");

    // Empty optional values are left out like absent ones.
    TopicRecommendationRequest sparse = topicRequest();
    sparse.subDomainId = "";
    sparse.trackName = "";
    sparse.additionalRequirements = "";
    EXPECT_EQ(jsonToText(TopicRecommendationService::requestBody(sparse)),
              R"({"virtual_human_id":"vh1","domain_id":"d1","count":10,"model":"DeepSeek-V3"})");
}

TEST_F(TopicRecommendationServiceTest, StreamedReplyBecomesStatesAndIsCachedAtOnce)
{
    // An open stream lets the test push one block at a time and look at the states in between.
    auto reply = server_.openStream("POST", kTopicWorkflowPath);
    RecordedTopicStates& seen = start(topicRequest());
    // Nothing has been pumped yet, so loading must have been delivered by the time start()
    // returned.
    ASSERT_EQ(seen.statuses(), std::vector{TopicRecommendationStatus::loading});
    // The key ends in a colon because the empty sub-domain keeps its place.
    EXPECT_EQ(seen.states[0].requestKey, Nullable<QString>(QString("vh1:d1:")));

    reply->push(topicStartedBlock());
    ASSERT_TRUE(pumpUntil([&] { return seen.states.size() == 2; }));
    EXPECT_EQ(seen.states[1].status, TopicRecommendationStatus::streaming);
    EXPECT_TRUE(seen.states[1].topics.isEmpty());

    // The thinking section is still open, so its text shows up as thinking and yields no topic.
    reply->push(topicChunkBlock(kTopicThinkingOpen + "先看看热点"));
    ASSERT_TRUE(pumpUntil([&] { return seen.states.size() == 3; }));
    EXPECT_EQ(seen.states[2].thinkingText, Nullable<QString>(QString("先看看热点")));
    EXPECT_TRUE(seen.states[2].topics.isEmpty());

    // The closing tag ends the thinking and the answer follows. ":::" parts a title from its
    // description and "|||" parts topics, so this gives A with a description and B without one. B
    // counts although no separator follows it yet.
    reply->push(topicChunkBlock("</details>标题A:::说明A|||标题B"));
    ASSERT_TRUE(pumpUntil([&] { return seen.states.size() == 4; }));
    const QList<RecommendedTopic> both{recommendedTopic("标题A", "说明A"), recommendedTopic("标题B")};
    EXPECT_EQ(seen.states[3].status, TopicRecommendationStatus::streaming);
    EXPECT_EQ(seen.states[3].topics, both);
    EXPECT_EQ(seen.states[3].thinkingText, Nullable<QString>(QString("先看看热点")));
    // Cached while the reply is still open.
    const auto cached = service_->cachedTopicRecommendation("vh1", "d1", {}, {}, {});
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->topics, both);

    reply->push(topicFinishedBlock());
    // The finished block alone brings the completed state; the connection is still open and the
    // recording is not done yet.
    ASSERT_TRUE(pumpUntil([&] { return seen.states.size() == 5; }));
    EXPECT_EQ(seen.states[4].status, TopicRecommendationStatus::completed);
    EXPECT_EQ(seen.states[4].topics, both);
    EXPECT_FALSE(seen.states[4].isFromCache);

    reply->close();
    ASSERT_TRUE(pumpUntil([&] { return seen.done; }));
    // Read from the back, since closing may add a further state after the fifth.
    EXPECT_EQ(seen.states.back().status, TopicRecommendationStatus::completed);
    EXPECT_EQ(seen.states.back().topics, both);
    EXPECT_EQ(service_->runningRequestCount(), 0u);

    const test::RecordedRequest sent = server_.lastRequest();
    // The header carries the token of the signed-in user exactly as it is, with nothing put in
    // front.
    EXPECT_EQ(sent.header("Authorization"), kTopicToken);
    EXPECT_EQ(sent.json()["model"], "DeepSeek-V3");
}

TEST_F(TopicRecommendationServiceTest, FinishedBeforeAnyTopicThenTopicsAtTheEnd)
{
    // The finished block comes before any topic, so a completed state must not stop the service
    // from reading the chunk behind it.
    server_.streamChunks("POST", kTopicWorkflowPath,
                         {topicStartedBlock(), topicChunkBlock(kTopicThinkingOpen + "想</details>"),
                          topicFinishedBlock(), topicChunkBlock("标题A:::说明A|||标题B:::说明B")});
    RecordedTopicStates& seen = start(topicRequest());
    ASSERT_TRUE(pumpUntil([&] { return seen.done; }));

    // Finds the first completed state; the last one is checked separately below. The pointer stays
    // good because the recording is done and no more states are added.
    const TopicRecommendationState* finished = nullptr;
    for (const auto& state : seen.states) {
        if (state.status == TopicRecommendationStatus::completed) {
            finished = &state;
            break;
        }
    }
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->topics.isEmpty());
    EXPECT_EQ(finished->thinkingText, Nullable<QString>(QString("想")));
    EXPECT_EQ(seen.states.back().status, TopicRecommendationStatus::completed);
    EXPECT_EQ(seen.states.back().topics,
              (QList<RecommendedTopic>{recommendedTopic("标题A", "说明A"), recommendedTopic("标题B", "说明B")}));
}

TEST_F(TopicRecommendationServiceTest, ServerErrorLineIsAStateAndLaterBlocksStillCount)
{
    // Capturing starts before the request so that the messages logged on the way are caught.
    test::ConsoleCapture console;
    // The error line is trimmed to "boom". The broken JSON is only logged and adds no state. The
    // "|||" at the end of the last chunk does not create a second, empty topic.
    server_.streamChunks("POST", kTopicWorkflowPath,
                         {topicStartedBlock(), "Err: boom \n\n", "data: {not json\n\n",
                          topicChunkBlock("标题A:::说明A|||")});
    RecordedTopicStates& seen = start(topicRequest());
    ASSERT_TRUE(pumpUntil([&] { return seen.done; }));

    // The started block gives streaming, the error line gives error, and the chunk returns to
    // streaming. The end of the reply then gives completed, though no finished block was sent,
    // because a topic had arrived.
    EXPECT_EQ(seen.statuses(),
              (std::vector{TopicRecommendationStatus::loading, TopicRecommendationStatus::streaming,
                           TopicRecommendationStatus::error, TopicRecommendationStatus::streaming,
                           TopicRecommendationStatus::completed}));
    EXPECT_EQ(seen.states[2].error, Nullable<TopicRecommendationError>(TopicRecommendationError{"unknown_error", "boom"}));
    EXPECT_EQ(seen.states[2].requestKey, Nullable<QString>(QString("vh1:d1:")));
    EXPECT_EQ(seen.states.back().topics, QList<RecommendedTopic>{recommendedTopic("标题A", "说明A")});
    EXPECT_TRUE(console.texts().join('\n').contains("话题推荐服务错误: boom"));
    EXPECT_TRUE(console.texts().join('\n').contains("解析话题推荐JSON数据失败: "));
    // The word appears twice because the logged line still has its own "data: " in front.
    EXPECT_TRUE(console.texts().join('\n').contains(", data: data: {not json"));
}

TEST_F(TopicRecommendationServiceTest, FailuresEndInAnErrorState)
{
    struct FailureCase {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    // The first two cases fail for want of a user or a token. The last one receives only a started
    // block, so it ends with neither topics nor a completed state, and that counts as a failure.
    const std::vector<FailureCase> cases = {
        {"nobody signed in", [] { test::runTask(PreferencesKeyValueStore().remove(QString::fromLatin1(kStoredUserKey))); },
         "用户未登录，无法获取话题推荐"},
        {"a user without a token", [this] { signIn(Json{{"uuid", "u-1"}, {"token", ""}}); },
         "用户未登录，无法获取话题推荐"},
        {"a failing reply",
         [this] { server_.reply("POST", kTopicWorkflowPath, test::Reply::text("nope", 500)); },
         "获取话题推荐失败: Failed to load data"},
        {"a reply without any final state",
         [this] { server_.streamChunks("POST", kTopicWorkflowPath, {topicStartedBlock()}); },
         "获取话题推荐失败: 未收到推荐话题"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing in again for each case undoes what the earlier ones did to the stored user;
        // arrange() must come after it, or its change would be overwritten.
        signIn(Json{{"uuid", "u-1"}, {"token", kTopicToken}});
        c.arrange();
        // The case name serves as domain id, which gives each case its own cache key.
        RecordedTopicStates& seen = start(topicRequest(QString::fromUtf8(c.name)));
        ASSERT_TRUE(pumpUntil([&] { return seen.done; }));
        ASSERT_FALSE(seen.states.empty());
        const TopicRecommendationState& last = seen.states.back();
        EXPECT_EQ(last.status, TopicRecommendationStatus::error);
        EXPECT_EQ(last.error->message, c.message);
        EXPECT_EQ(last.error->code, "unknown_error");
        EXPECT_TRUE(last.topics.isEmpty());
        // A failure leaves no entry behind, so the same choices can be requested again.
        EXPECT_FALSE(service_->cachedTopicRecommendation("vh1", QString::fromUtf8(c.name), {}, {}, {}));
    }
}

TEST_F(TopicRecommendationServiceTest, CachedChoicesAnswerAtOnceWhateverTheModel)
{
    // This script answers both requests that reach the server in this test.
    server_.streamChunks("POST", kTopicWorkflowPath, {topicChunkBlock("标题A:::说明A|||标题B"), topicFinishedBlock()});
    TopicRecommendationRequest request = topicRequest();
    request.trackId = "t1";
    RecordedTopicStates& first = start(request);
    ASSERT_TRUE(pumpUntil([&] { return first.done; }));
    ASSERT_EQ(server_.requestCount(kTopicWorkflowPath), 1u);

    // None of these three is part of the key, which stays "vh1:d1::t1", so the topics cached for
    // the first model are returned.
    request.model = "DeepSeek-R1";
    request.additionalRequirements = "别的要求";
    request.trackName = "另一个名字";
    RecordedTopicStates& again = start(request);
    // Delivered as the listener came, without a request.
    ASSERT_TRUE(again.done);
    ASSERT_EQ(again.states.size(), 1u);
    EXPECT_EQ(again.states[0].status, TopicRecommendationStatus::completed);
    EXPECT_TRUE(again.states[0].isFromCache);
    EXPECT_EQ(again.states[0].requestKey, Nullable<QString>(QString("vh1:d1::t1")));
    EXPECT_EQ(again.states[0].topics,
              (QList<RecommendedTopic>{recommendedTopic("标题A", "说明A"), recommendedTopic("标题B")}));
    EXPECT_EQ(server_.requestCount(kTopicWorkflowPath), 1u);

    // Takes the finished key text, not the separate choices. With the entry gone, the same request
    // goes to the server a second time.
    service_->removeCachedTopicRecommendation("vh1:d1::t1");
    RecordedTopicStates& refreshed = start(request);
    ASSERT_TRUE(pumpUntil([&] { return refreshed.done; }));
    EXPECT_EQ(server_.requestCount(kTopicWorkflowPath), 2u);
    EXPECT_FALSE(refreshed.states.back().isFromCache);
}

TEST_F(TopicRecommendationServiceTest, AnEmptyCachedListIsAMiss)
{
    // Finishing without topics is still a completed reply, and its empty list is stored.
    server_.streamChunks("POST", kTopicWorkflowPath, {topicStartedBlock(), topicFinishedBlock()});
    RecordedTopicStates& first = start(topicRequest());
    ASSERT_TRUE(pumpUntil([&] { return first.done; }));
    EXPECT_EQ(first.states.back().status, TopicRecommendationStatus::completed);
    ASSERT_TRUE(service_->cachedTopicRecommendation("vh1", "d1", {}, {}, {}));
    EXPECT_TRUE(service_->cachedTopicRecommendation("vh1", "d1", {}, {}, {})->topics.isEmpty());

    // The stored empty list does not count as an answer: the request starts with loading and
    // reaches the server again.
    RecordedTopicStates& again = start(topicRequest());
    ASSERT_TRUE(pumpUntil([&] { return again.done; }));
    EXPECT_EQ(server_.requestCount(kTopicWorkflowPath), 2u);
    EXPECT_EQ(again.states.front().status, TopicRecommendationStatus::loading);
}

TEST_F(TopicRecommendationServiceTest, RegisteredOnceAndKeptAcrossRegistryResets)
{
    registerTopicRecommendationService(*registry_);
    const auto registered = (*registry_).get<TopicRecommendationService>();
    EXPECT_EQ(registered, TopicRecommendationService::instance());
    registerTopicRecommendationService(*registry_); // no second registration
    // The reset is a task, so it is run to its end before the registry is looked at.
    test::runTask((*registry_).reset());
    EXPECT_FALSE((*registry_).isRegistered<TopicRecommendationService>());
    registerTopicRecommendationService(*registry_);
    // The same object as before, because the service lives in instance() and not in the registry.
    // Its cache therefore outlasts a reset.
    EXPECT_EQ((*registry_).get<TopicRecommendationService>(), registered);
}
