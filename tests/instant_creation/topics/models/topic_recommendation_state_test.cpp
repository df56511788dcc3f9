// The request key of the creation choices, the remembered-choice keys, and
// the records of a recommendation with their JSON and printed forms.
#include "instant_creation/topics/models/remembered_choice_keys.h"
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "records/json.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mofan;

namespace {

// Compares plain values with fixed texts, without a server or a fixture. The key table feeds
// combinations of optional choices to topicRecommendationCacheKey, and the remaining tests pin the
// storage key names, the JSON text, the printed form and equality. Because whole strings are
// compared, a change in the order or spelling of a part fails here.
struct TopicKeyCase {
    const char* name;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
    Nullable<QString> platformId;
    QString key;
};

} // namespace

TEST(TopicRecommendationKey, JoinsTheChoicesThatArePresent)
{
    const Nullable<QString> none;
    // The sub-domain slot is kept even when empty, while track and platform add a colon and their
    // value only when present. So a lone track gives "v:d:" + "" + ":t" = "v:d::t", and an empty
    // track still adds its colon.
    const std::vector<TopicKeyCase> cases = {
        {"only virtual human and domain", none, none, none, "v:d:"},
        {"a track without a sub-domain", none, QString("t"), none, "v:d::t"},
        {"all five", QString("s"), QString("t"), QString("p"), "v:d:s:t:p"},
        {"a platform without a track", QString("s"), none, QString("p"), "v:d:s:p"},
        {"an empty track counts as present", none, QString(""), none, "v:d::"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(topicRecommendationCacheKey("v", "d", c.subDomainId, c.trackId, c.platformId), c.key) << c.name;
}

TEST(RememberedChoiceKeys, NameTheVirtualHumanAndTheLevel)
{
    // STREQ compares the characters; EQ on two C strings would compare addresses.
    EXPECT_STREQ(kLastChooseVirtualHumanKey, "lastChooseVirtualHuman");
    EXPECT_EQ(lastDomainKey("vh1"), "tdwtopicvh_vh1_lastDomain");
    EXPECT_EQ(lastSubDomainKey("vh1"), "tdwtopicvh_vh1_lastSubDomain");
    EXPECT_EQ(lastTrackKey("vh1"), "tdwtopicvh_vh1_lastTrack");
    EXPECT_EQ(lastTemplateKey("vh1"), "tdwtopicvh_vh1_lastTemplate");
}

TEST(TopicRecommendationRecords, JsonFormsWriteTheDescriptionOnlyWhenPresent)
{
    // The dumped text is compared, so the member order counts as well: content comes before
    // description.
    EXPECT_EQ(recommendedTopicToJson(RecommendedTopic{"标题", QString("说明")}).dump(),
              R"({"content":"标题","description":"说明"})");
    EXPECT_EQ(recommendedTopicToJson(RecommendedTopic{"标题", {}}).dump(), R"({"content":"标题"})");
    EXPECT_EQ(topicRecommendationErrorToJson(TopicRecommendationError{"unknown_error", "失败"}).dump(),
              R"({"code":"unknown_error","message":"失败"})");
}

TEST(TopicRecommendationRecords, StatesCompareByValueAndPrintTheirFields)
{
    const TopicRecommendationState initial;
    EXPECT_EQ(initial, TopicRecommendationState{});
    EXPECT_EQ(toString(initial),
              "TopicRecommendationState(status: TopicRecommendationStatus.initial, topics: [], error: null, "
              "requestKey: null, isFromCache: false, thinkingText: null)");

    // Only a message and a key are passed; failed() fills in the code "unknown_error" itself.
    const TopicRecommendationState failed = TopicRecommendationState::failed("坏了", QString("v:d:"));
    EXPECT_EQ(failed.status, TopicRecommendationStatus::error);
    EXPECT_EQ(failed.error, Nullable<TopicRecommendationError>(TopicRecommendationError{"unknown_error", "坏了"}));
    EXPECT_TRUE(failed.topics.isEmpty());
    EXPECT_NE(failed, initial);

    EXPECT_EQ(toString(RecommendedTopic{"A", QString("a")}), "RecommendedTopic(content: A, description: a)");
    EXPECT_EQ(RecommendedTopic({"A", QString("a")}), RecommendedTopic({"A", QString("a")}));
    // The description is part of equality: the same title without one is a different topic.
    EXPECT_NE(RecommendedTopic({"A", QString("a")}), RecommendedTopic({"A", {}}));
}
