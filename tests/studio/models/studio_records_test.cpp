// The studio, capability and generation records against the server's JSON:
// defaults, what fails a read, the wire values of the enumerations and the
// keys the writers put out.
#include "studio/models/capability_records.h"
#include "studio/models/studio_generation.h"
#include "studio/models/studio_records.h"
#include "studio/models/studio_requests.h"

#include "studio/studio_test_env.h"

#include "records/json_parse.h"
#include "records/text.h"

#include <functional>

using namespace mofan;
using namespace mofan::test;

namespace {

class StudioRecordsTest : public StudioTestEnv {
protected:
    // Lists the keys in the order in which the object yields them, which lets the tests check
    // positions as well as presence.
    static QStringList keysOf(const Json& json)
    {
        QStringList keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        return keys;
    }
};

TEST_F(StudioRecordsTest, AStudioWithOnlyAnIdTakesEveryDefault)
{
    // The id arrives as a number and is kept as text.
    const AIStudio studio = AIStudio::fromJson(Json{{"id", 7}});
    EXPECT_EQ(studio.id, "7");
    EXPECT_EQ(studio.name, "");
    EXPECT_EQ(studio.description, "");
    // A missing creator id becomes the text "null" and not an empty string, so a test for
    // emptiness does not detect it.
    EXPECT_EQ(studio.creatorId, "null");
    EXPECT_EQ(studio.status, StudioStatus::active);
    EXPECT_EQ(studio.collaborationMode, CollaborationMode::intelligent);
    // The settings object is missing as a whole here, and its defaults are filled in just the
    // same.
    EXPECT_EQ(studio.settings, (StudioSettings{true, true, false, 10, Json::object()}));
    EXPECT_FALSE(studio.lastActiveAt);
    EXPECT_TRUE(studio.members.empty());
    EXPECT_EQ(studio.completedTasksCount, 0);
    EXPECT_TRUE(studio.systemCapabilityEnables.isEmpty());
    // A missing creation time is taken from the clock, so reading the same JSON later gives a
    // different record.
    EXPECT_EQ(studio.createdAt, clock_->now());
}

TEST_F(StudioRecordsTest, WritingAStudioAndReadingItBackKeepsAllButTheEnables)
{
    // The fields below are moved away from their defaults, for example 5 members at most in place
    // of 10, so that one lost in writing or reading shows up as a difference.
    AIStudio studio = AIStudio::fromJson(studioJson("s1", "写作室"));
    studio.description = "描述";
    studio.status = StudioStatus::paused;
    studio.coverImageUrl = QStringLiteral("https://img/1.png");
    studio.settings.maxMembers = 5;
    studio.settings.customSettings = Json{{"k", "v"}};
    studio.lastActiveAt = QDateTime::fromString("2026-02-03T04:05:06Z", Qt::ISODate);
    studio.members.push_back(AIStudioMember::fromJson(memberJson("m1", "vh1")));
    studio.completedTasksCount = 3;
    // Added on purpose to show that the writer leaves the enables out.
    studio.systemCapabilityEnables.append(StudioSystemCapability::fromJson(Json{{"id", "e1"}}));

    const Json written = studio.toJson();
    EXPECT_EQ(findMember(written, "system_capability_enables"), nullptr);
    // The enables are cleared in the expected copy, which makes them the one permitted difference
    // after the round trip.
    AIStudio expected = studio;
    expected.systemCapabilityEnables.clear();
    EXPECT_EQ(AIStudio::fromJson(written), expected);
}

TEST_F(StudioRecordsTest, AMemberWithoutCapabilityStatsWritesZeroCountsBeforeItsVirtualHuman)
{
    const AIStudioMember member = AIStudioMember::fromJson(Json{{"id", "m1"}});
    EXPECT_EQ(member.totalCapabilities, 0);
    EXPECT_EQ(member.mountedCapabilities, 0);
    EXPECT_EQ(member.status, AIStudioMemberStatus::offline);
    const Json written = member.toJson();
    const QStringList keys = keysOf(written);
    const qsizetype stats = keys.indexOf("capability_stats");
    // indexOf() gives -1 for a missing key and 0 for the first one; both would make the access to
    // the key before it invalid.
    ASSERT_GT(stats, 0);
    EXPECT_EQ(keys[stats - 1], "last_active_at");
    EXPECT_EQ(keys[stats + 1], "virtual_human");
    // The counts are written out as zeros although the JSON that was read had no such object.
    EXPECT_EQ(toUtf8(jsonToText(written["capability_stats"])), R"({"total_capabilities":0,"mounted_capabilities":0})");
    EXPECT_EQ(AIStudioMember::fromJson(written), member);
}

TEST_F(StudioRecordsTest, ValuesOfTheWrongKindFailTheRead)
{
    struct Case {
        const char* what;
        // Wrapped in a function so that the read throws inside EXPECT_THROW and not while the
        // table is being built.
        std::function<void()> read;
    };
    // A missing key mostly takes a default, but a value of the wrong kind throws. The first entry
    // includes a valid studio list so that page_size is the cause of its failure; the second shows
    // that the list itself is required.
    const Case cases[] = {
        {"page_size as text", [] { StudioListPage::fromJson(Json{{"studios", Json::array()}, {"page_size", "20"}}); }},
        {"no studios", [] { StudioListPage::fromJson(Json{{"total_count", 1}}); }},
        {"custom permission not a text",
         [] { AIStudioMember::fromJson(Json{{"permissions", Json{{"custom_permissions", Json{"a", 1}}}}}); }},
        {"number under name", [] { AIStudio::fromJson(Json{{"name", 5}}); }},
        {"text under completed_tasks_count", [] { AIStudio::fromJson(Json{{"completed_tasks_count", "3"}}); }},
        {"list under config", [] { SystemCapability::fromJson(Json{{"config", Json::array()}}); }},
        {"text under priority", [] { StudioSoftCapability::fromJson(Json{{"priority", "1"}}); }},
        {"date not ISO", [] { AIStudio::fromJson(Json{{"created_at", "yesterday"}}); }},
        {"settings not an object", [] { AIStudio::fromJson(Json{{"settings", "x"}}); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.read(), JsonReadError) << c.what;

    // The list, even an empty one, is enough for a page; the counts then start at zero.
    const StudioListPage empty = StudioListPage::fromJson(Json{{"studios", Json::array()}});
    EXPECT_TRUE(empty.studios.isEmpty());
    EXPECT_EQ(empty.totalCount, 0);
    EXPECT_EQ(empty.currentPage, 0);
    EXPECT_FALSE(empty.hasMore);
}

TEST_F(StudioRecordsTest, EnumerationsReadTheirWireValuesExactly)
{
    const auto type = [](const char* text) { return SystemCapability::fromJson(Json{{"type", text}}).type; };
    EXPECT_EQ(type("web_crawl"), SystemCapabilityType::webCrawl);
    // The spelling of the C++ enumerator is not a wire value. It falls back to webSearch just like
    // an unknown text and does not fail the read.
    EXPECT_EQ(type("webCrawl"), SystemCapabilityType::webSearch);
    EXPECT_EQ(type("crawl"), SystemCapabilityType::webSearch);
    // Writing uses the wire spelling with an underscore, also for a type that came from the
    // default.
    EXPECT_EQ(SystemCapability::fromJson(Json::object()).toJson()["type"], "web_search");

    const auto status = [](const char* text) { return SoftCapability::fromJson(Json{{"status", text}}).status; };
    EXPECT_EQ(status("inactive"), CapabilityStatus::inactive);
    // An unknown status reads as active, so a new server value such as "disabled" would not switch
    // a capability off here.
    EXPECT_EQ(status("disabled"), CapabilityStatus::active);

    const auto memberStatus = [](const char* text) { return AIStudioMember::fromJson(Json{{"status", text}}).status; };
    EXPECT_EQ(memberStatus("online"), AIStudioMemberStatus::online);
    // "all" is a value that can be read, whereas the unknown "busy" falls back to offline.
    EXPECT_EQ(memberStatus("all"), AIStudioMemberStatus::all);
    EXPECT_EQ(memberStatus("busy"), AIStudioMemberStatus::offline);
    EXPECT_EQ(AIStudio::fromJson(Json{{"status", "closed"}}).status, StudioStatus::active);
}

TEST_F(StudioRecordsTest, CapabilityDefaultsAndOptionalKeys)
{
    const SystemCapability system = SystemCapability::fromJson(Json{{"name", "search"}});
    EXPECT_EQ(system.id, "");
    EXPECT_EQ(system.version, "1.0.0");
    EXPECT_EQ(system.category, "general");
    EXPECT_FALSE(system.isBuiltIn);
    EXPECT_TRUE(system.tags.isEmpty());

    const StudioSystemCapability enable = StudioSystemCapability::fromJson(Json{{"id", 3}});
    // A capability counts as enabled unless the JSON says otherwise.
    EXPECT_TRUE(enable.isEnabled);
    EXPECT_EQ(enable.priority, 0);
    // An absent nested record is left out of the output, while an absent custom prompt below is
    // written as an explicit null.
    EXPECT_EQ(findMember(enable.toJson(), "system_capability"), nullptr);

    const Json soft = StudioSoftCapability::fromJson(Json{{"id", "c1"}}).toJson();
    EXPECT_EQ(findMember(soft, "soft_capability"), nullptr);
    // The key has to exist before the next line indexes it in a constant object.
    ASSERT_NE(findMember(soft, "custom_prompt"), nullptr);
    EXPECT_TRUE(soft["custom_prompt"].is_null());

    EXPECT_TRUE(SystemCapabilityCatalog::fromJson(Json::object()).capabilities.isEmpty());
}

TEST_F(StudioRecordsTest, RequestBodiesWriteTheirKeysInOrder)
{
    // Absent optional values are written as null in this request and keep their place; the
    // generation request below omits them instead.
    const AddStudioMemberRequest add{QStringLiteral("vh1"), QStringLiteral("小助手"), {}, {}};
    EXPECT_EQ(toUtf8(jsonToText(add.toJson())),
              R"({"virtual_human_id":"vh1","nickname":"小助手","custom_role":null,"permissions":null,"studio_config":null})");

    // The description is trimmed before it is written. The empty audience and the goal of blanks
    // count as not given, so neither key appears, while the member count of 4 does.
    AutoGenerateStudioRequest generate;
    generate.description = QStringLiteral("  科技写作  ");
    generate.targetAudience = QString();
    generate.primaryGoal = QStringLiteral("   ");
    generate.memberCount = 4;
    EXPECT_EQ(toUtf8(jsonToText(generate.toJson())),
              R"({"description":"科技写作","use_existing_virtual_humans":false,"preferred_collaboration_mode":"intelligent","member_count":4})");
    generate.targetAudience = QStringLiteral("学生");
    generate.systemCapabilityHints = QStringList{"web_search"};
    // The audience now appears between the collaboration mode and the member count, so the order
    // comes from the writer and not from when a field was set.
    EXPECT_EQ(keysOf(generate.toJson()), (QStringList{"description", "use_existing_virtual_humans",
                                                      "preferred_collaboration_mode", "target_audience",
                                                      "member_count", "system_capability_hints"}));

    UpdateStudioRequest update;
    update.name = QStringLiteral("新名");
    // The settings key is written even though nothing but the name was set.
    EXPECT_EQ(keysOf(update.toJson()), (QStringList{"name", "settings"}));
}

TEST_F(StudioRecordsTest, AGenerationResultReadsWithEmptyDefaults)
{
    // The smallest reply that can be read: a studio and a plan with an empty studio object. The
    // job id comes as a number and is kept as text.
    const Json reply{{"job_id", 42}, {"studio", studioJson("s9")}, {"plan", Json{{"studio", Json::object()}}}};
    const AutoGenerateStudioResult result = AutoGenerateStudioResult::fromJson(reply);
    EXPECT_EQ(result.jobId, "42");
    EXPECT_EQ(result.studio.id, "s9");
    EXPECT_TRUE(result.softCapabilities.isEmpty());
    EXPECT_TRUE(result.systemCapabilities.isEmpty());
    // An empty planned studio gets empty texts, but its collaboration mode defaults to
    // "intelligent".
    EXPECT_EQ(result.plan.studio, (PlannedStudio{"", "", "intelligent", {}}));
    EXPECT_TRUE(result.plan.members.isEmpty());

    // Returns the message of a StudioFormatError, or a null string if the read succeeds, which
    // then fails the comparison.
    const auto formatError = [](const Json& json) {
        try {
            AutoGenerateStudioResult::fromJson(json);
        } catch (const StudioFormatError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(formatError(Json{{"studio", studioJson("s9")}}), "plan is required and must be a map");
    // Both parts are missing here and the studio is the one reported, so it is checked before the
    // plan.
    EXPECT_EQ(formatError(Json::object()), "studio is required and must be a map");
    EXPECT_EQ(formatError(Json{{"studio", studioJson("s9")}, {"plan", Json{{"studio", 1}}}}),
              "plan.studio is required and must be a map");
    // The path in the message names a member of the plan without its position in the list.
    EXPECT_EQ(formatError(Json{{"studio", studioJson("s9")},
                               {"plan", Json{{"studio", Json::object()}, {"members", Json::array({Json::object()})}}}}),
              "plan.member.virtual_human is required and must be a map");
}

TEST_F(StudioRecordsTest, PlannedNamesAndVirtualHumans)
{
    // One form in which the planned capabilities may arrive, with the names to be taken from it.
    struct Case {
        Json value;
        QStringList names;
    };
    // Objects contribute their name, and the one without a name is skipped, so three entries give
    // "a" and "c". Plain texts are taken as they are, and an empty text or null gives an empty
    // list without failing.
    const Case cases[] = {
        {Json{Json{{"name", "a"}}, Json::object(), Json{{"name", "c"}}}, {"a", "c"}},
        {Json{"x", "y"}, {"x", "y"}},
        {Json::array(), {}},
        {Json(""), {}},
        {Json(), {}},
    };
    for (const Case& c : cases) {
        const PlannedMember member =
            PlannedMember::fromJson(Json{{"virtual_human", Json::object()}, {"soft_capabilities", c.value}});
        EXPECT_EQ(member.softCapabilities, c.names) << c.value.dump();
    }

    const PlannedVirtualHuman bare = PlannedVirtualHuman::fromJson(Json::object());
    EXPECT_EQ(bare.strategy, "create");
    EXPECT_FALSE(bare.profile);
    // A profile of the wrong kind is treated as absent and does not throw, unlike a text in place
    // of a studio's settings.
    EXPECT_FALSE(PlannedVirtualHuman::fromJson(Json{{"profile", "text"}}).profile);
    EXPECT_TRUE(PlannedVirtualHuman::fromJson(Json{{"profile", Json{{"a", 1}}}}).profile);
}

} // namespace
