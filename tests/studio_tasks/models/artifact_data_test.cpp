// The typed records read from an artifact's data object, the artifact list
// of the knowledge reply and the newest-first order.
#include "studio_tasks/models/artifact_data.h"

#include "core/clock/fake_clock.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mofan;

namespace {

// Puts a fake clock in the place of the shared one for the length of each test. The member is
// built before the constructor body runs, so the clock handed over exists, and the destructor
// takes it out again before the member lets go of it.
class ArtifactDataTest : public ::testing::Test {
protected:
    ArtifactDataTest() { Clock::setInstance(clock_); }
    ~ArtifactDataTest() override { Clock::setInstance(nullptr); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

TEST_F(ArtifactDataTest, AnEmptyObjectGivesEachRecordItsDefaults)
{
    const CollaborationPlanData plan = CollaborationPlanData::fromJson(Json::object());
    EXPECT_EQ(plan.strategy, "sequential");
    EXPECT_TRUE(plan.participants.isEmpty());
    EXPECT_EQ(plan.maxRounds, 0);
    // The three optional fields are joined by "or", so one of them being set is enough to fail.
    EXPECT_FALSE(plan.qualityGoal || plan.analysis || plan.summary);
    const ContentBriefData brief = ContentBriefData::fromJson(Json::object());
    EXPECT_EQ(brief.topic, "");
    EXPECT_TRUE(brief.keywords.isEmpty());
    EXPECT_EQ(ArticleDraftData::fromJson(Json::object()).draft, "");
    EXPECT_TRUE(TaskLogData::fromJson(Json::object()).workflowLog.isEmpty());
    // Comparing with an empty record checks every field that its equality covers at once.
    EXPECT_EQ(WebSearchData::fromJson(Json::object()), WebSearchData{});
    EXPECT_EQ(SourceSynthesisData::fromJson(Json{{"sources", nullptr}, {"objective", nullptr}}), SourceSynthesisData{})
        << "null reads as missing";
}

TEST_F(ArtifactDataTest, DraftParticipantsCountAListOrTakeAnInteger)
{
    // The field comes in two forms: a list counts its entries, so three names give 3, and an
    // integer is taken as it is. Without the field there is no value at all, which is not the same
    // as 0.
    EXPECT_EQ(ArticleDraftData::fromJson(Json{{"participants", Json::array({"a", "b", "c"})}}).participants, 3);
    EXPECT_EQ(ArticleDraftData::fromJson(Json{{"participants", 5}}).participants, 5);
    EXPECT_FALSE(ArticleDraftData::fromJson(Json::object()).participants);
}

TEST_F(ArtifactDataTest, AMemberIdTakesTheTextFormOfANumber)
{
    // An id sent as the number 42 is kept as the text "42", so ids can be compared as text
    // whichever form was sent. A missing id is an empty text.
    EXPECT_EQ(PlanParticipant::fromJson(Json{{"member_id", 42}}).memberId, "42");
    EXPECT_EQ(PlanParticipant::fromJson(Json::object()).memberId, "");
    const CollaborationPlanData plan =
        CollaborationPlanData::fromJson(Json{{"participants", Json::array({Json{{"member_id", "m1"}, {"round", 2}}})}});
    ASSERT_EQ(plan.participants.size(), 1);
    EXPECT_EQ(plan.participants[0].round, 2);
}

TEST_F(ArtifactDataTest, AValueOfAnotherKindFailsTheRecord)
{
    // Each read sits in its own function so that it throws inside EXPECT_THROW and not while the
    // table is built. The kinds are strict: 2.5 is not cut to 2 and "3" is not read as a number.
    // One bad entry fails the whole record and is not skipped, and null inside a list is such an
    // entry, although null for a field reads as missing.
    const struct {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        {"rounds 2.5", [] { ArticleDraftData::fromJson(Json{{"rounds", 2.5}}); }},
        {"draft a number", [] { ArticleDraftData::fromJson(Json{{"draft", 1}}); }},
        {"participants a text", [] { ArticleDraftData::fromJson(Json{{"participants", "3"}}); }},
        {"a keyword not a text", [] { ContentBriefData::fromJson(Json{{"keywords", Json::array({"a", 1})}}); }},
        {"a log entry not a text", [] { TaskLogData::fromJson(Json{{"workflow_log", Json::array({nullptr})}}); }},
        {"a result not an object", [] { WebSearchData::fromJson(Json{{"results", Json::array({"x"})}}); }},
        {"an analysis not an object", [] { CollaborationPlanData::fromJson(Json{{"analysis", "x"}}); }},
        {"a round a text", [] { PlanParticipant::fromJson(Json{{"round", "1"}}); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(), JsonReadError) << c.what;
}

TEST_F(ArtifactDataTest, ObjectMembersKeepTheServersOrder)
{
    // The keys are deliberately out of alphabetical order: an object type that sorts its keys
    // would begin with "a" and not "z".
    const Json data = Json::parse(R"({"analysis": {"z": 1, "a": 2, "m": 3}})");
    const CollaborationPlanData plan = CollaborationPlanData::fromJson(data);
    ASSERT_TRUE(plan.analysis);
    EXPECT_EQ(plan.analysis->begin().key(), "z");
}

TEST_F(ArtifactDataTest, AnUnknownTypeNameReadsAsTheTaskLogAndNovelOutlineHasItsLabel)
{
    const KnowledgeArtifact outline = KnowledgeArtifact::fromJson(Json{{"type", "novel_outline"}});
    EXPECT_EQ(outline.type, KnowledgeArtifactType::novelOutline);
    EXPECT_EQ(knowledgeArtifactTypeLabel(outline.type), "小说大纲");
    // An unknown name is not an error, unlike a value of the wrong kind; the artifact is kept and
    // gets the scratchpad type.
    EXPECT_EQ(KnowledgeArtifact::fromJson(Json{{"type", "poem"}}).type, KnowledgeArtifactType::scratchpad);
}

TEST_F(ArtifactDataTest, TheReplyMustBeAListOfObjects)
{
    // The first id is a number and becomes "1"; the second entry has no name and is still read.
    const Json list = Json::array({Json{{"id", 1}, {"name", "甲"}}, Json{{"id", "b"}}});
    const QList<KnowledgeArtifact> artifacts = knowledgeArtifactsFromJson(list);
    ASSERT_EQ(artifacts.size(), 2);
    EXPECT_EQ(artifacts[0].id, "1");
    EXPECT_EQ(artifacts[1].id, "b");
    // A null reply counts as an empty list, while an object, or a list with something other than
    // objects in it, throws.
    EXPECT_TRUE(knowledgeArtifactsFromJson(Json()).isEmpty());
    EXPECT_THROW(knowledgeArtifactsFromJson(Json::object()), JsonReadError);
    EXPECT_THROW(knowledgeArtifactsFromJson(Json::array({1})), JsonReadError);
}

TEST_F(ArtifactDataTest, NewestFirstKeepsEqualTimesInTheirOrder)
{
    auto at = [](const char* id, const char* created) {
        return KnowledgeArtifact::fromJson(Json{{"id", id}, {"created_at", created}});
    };
    // "b" and "d" are the same instant, as are "a" and "c", so each pair must keep the order given
    // here. Sorting by the written text would put "d" first, because 18:00 looks later than 10:00.
    const QList<KnowledgeArtifact> given{at("a", "2025-03-07T09:00:00Z"), at("b", "2025-03-07T10:00:00Z"),
                                         at("c", "2025-03-07T09:00:00Z"), at("d", "2025-03-07T18:00:00+08:00")};
    QStringList ids;
    for (const KnowledgeArtifact& artifact : newestFirst(given))
        ids << artifact.id;
    EXPECT_EQ(ids, (QStringList{"b", "d", "a", "c"})) << "18:00 at +08:00 is the instant of 10:00Z";
}

TEST_F(ArtifactDataTest, HumanizeKeyUpperCasesTheFirstCharacter)
{
    // The first character alone changes: the second word stays in lower case and the space is
    // kept. An empty key gives an empty text, and a character without an upper case form comes
    // back as it was.
    EXPECT_EQ(humanizeKey("tone detail"), "Tone detail");
    EXPECT_EQ(humanizeKey(""), "");
    EXPECT_EQ(humanizeKey("风格"), "风格");
}

} // namespace
