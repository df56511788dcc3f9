// The planned-task record: reading the server's map, the time text the
// server gets, the request bodies and the log form.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/json_read.h"
#include "records/value.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mofan;

namespace {

// Starts from a small map that reads without error and lays extra over it. The text "<absent>"
// removes a key, while any other value, null included, replaces or adds one, so a test can tell a
// missing member from a null one. For example {"id", nullptr} keeps the key with null, and
// {"title", "<absent>"} drops the title.
Json taskMap(Json extra = Json::object())
{
    Json map{{"id", "t-1"}, {"title", "春季选题"}, {"scheduledTime", "2025-03-01T09:30:00.000+08:00"}};
    for (const auto& [key, value] : extra.items()) {
        if (value.is_string() && value.get<std::string>() == "<absent>")
            map.erase(key);
        else
            map[key] = value;
    }
    return map;
}

// Gives the keys in the object's own iteration order, so comparing the result with a vector checks
// the order of the members as well as their presence.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// One row of the reading table. The expectation is a function because the members under test
// differ in type; extra is laid over the map from taskMap.
struct ReadCase {
    const char* name;
    Json extra;
    std::function<void(const ScheduledTask&)> check;
};

TEST(ScheduledTaskRecord, ReadsEachMemberByItsRule)
{
    // Null or missing members fall back to a default: scheduled for the status, 0.0 for progress,
    // an empty object for the two creation maps. Status names match by exact case, so "InProgress"
    // falls back to scheduled while "inProgress" is read. The map members are accepted either as
    // an object or as JSON text holding one.
    const std::vector<ReadCase> cases = {
        {"no status", Json::object(), [](const ScheduledTask& t) { EXPECT_EQ(t.status, TaskStatus::scheduled); }},
        {"status InProgress", Json{{"status", "InProgress"}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.status, TaskStatus::scheduled); }},
        {"status inProgress", Json{{"status", "inProgress"}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.status, TaskStatus::inProgress); }},
        {"status null", Json{{"status", nullptr}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.status, TaskStatus::scheduled); }},
        {"progress 50", Json{{"progress", 50}}, [](const ScheduledTask& t) { EXPECT_EQ(t.progress, 50.0); }},
        {"progress 12.5", Json{{"progress", 12.5}}, [](const ScheduledTask& t) { EXPECT_EQ(t.progress, 12.5); }},
        {"progress null", Json{{"progress", nullptr}}, [](const ScheduledTask& t) { EXPECT_EQ(t.progress, 0.0); }},
        {"creationConfigs as text", Json{{"creationConfigs", R"({"a":"b"})"}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.creationConfigs, (Json{{"a", "b"}})); }},
        {"creationConfigs as object", Json{{"creationConfigs", Json{{"a", 1}}}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.creationConfigs, (Json{{"a", 1}})); }},
        {"creationConfigs null", Json{{"creationConfigs", nullptr}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.creationConfigs, Json::object()); }},
        {"creationCategories as text", Json{{"creationCategories", R"({"c":"d"})"}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.creationCategories, (Json{{"c", "d"}})); }},
        {"imageGenerationSettings null", Json{{"imageGenerationSettings", nullptr}},
         [](const ScheduledTask& t) { EXPECT_TRUE(t.imageGenerationSettings.isNull()); }},
        {"imageGenerationSettings as text", Json{{"imageGenerationSettings", R"({"size":"1024"})"}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.imageGenerationSettings.value(), (Json{{"size", "1024"}})); }},
        {"id and title null", Json{{"id", nullptr}, {"title", "<absent>"}},
         [](const ScheduledTask& t) {
             // The id is sent as null and the title is not sent at all; both must end as empty
             // text.
             EXPECT_EQ(t.id, "");
             EXPECT_EQ(t.title, "");
         }},
        {"lists and flags", Json{{"targetAccountIds", {"a1", "a2"}}, {"executionLogs", nullptr}, {"shouldPublish", true}},
         [](const ScheduledTask& t) {
             // The null executionLogs and the unsent targetPlatformIds both read as empty lists,
             // and the unsent webSearchEnabled reads as false.
             EXPECT_EQ(t.targetAccountIds, (QStringList{"a1", "a2"}));
             EXPECT_TRUE(t.targetPlatformIds.isEmpty());
             EXPECT_TRUE(t.executionLogs.isEmpty());
             EXPECT_TRUE(t.shouldPublish);
             EXPECT_FALSE(t.webSearchEnabled);
         }},
        {"nullable texts", Json{{"virtualHumanId", "vh-9"}, {"templateId", nullptr}},
         [](const ScheduledTask& t) {
             // Nullable members keep null apart from empty text: templateId is an explicit null,
             // memoryPrompt is not in the map, and both stay null.
             EXPECT_EQ(t.virtualHumanId.value(), "vh-9");
             EXPECT_TRUE(t.templateId.isNull());
             EXPECT_TRUE(t.memoryPrompt.isNull());
         }},
        {"execution result", Json{{"executionResult", Json{{"status", "success"}}}},
         [](const ScheduledTask& t) { EXPECT_EQ(t.executionResult.value(), (Json{{"status", "success"}})); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(ScheduledTask::fromJson(taskMap(c.extra)));
    }
}

TEST(ScheduledTaskRecord, AMemberOfTheWrongKindFailsTheWholeRead)
{
    // The fallbacks for null and unknown text do not stretch to a value of another JSON kind:
    // status "InProgress" falls back, but status 2 throws, and progress "50" is not converted to a
    // number. The planned time has no fallback, so a missing, null or impossible one, such as 30
    // February, throws as well.
    const std::vector<std::pair<const char*, Json>> cases = {
        {"no scheduledTime", Json{{"scheduledTime", "<absent>"}}},
        {"scheduledTime null", Json{{"scheduledTime", nullptr}}},
        {"scheduledTime not a date", Json{{"scheduledTime", "next Monday"}}},
        {"scheduledTime impossible", Json{{"scheduledTime", "2025-02-30T09:30:00"}}},
        {"scheduledTime a number", Json{{"scheduledTime", 1740792600}}},
        {"title true", Json{{"title", true}}},
        {"status a number", Json{{"status", 2}}},
        {"progress a text", Json{{"progress", "50"}}},
        {"executionLogs with a number", Json{{"executionLogs", {"ok", 3}}}},
        {"creationConfigs a list", Json{{"creationConfigs", Json::array()}}},
        {"creationConfigs text not an object", Json{{"creationConfigs", "[1]"}}},
        {"creationConfigs text not JSON", Json{{"creationConfigs", "{a:"}}},
        {"shouldPublish a text", Json{{"shouldPublish", "true"}}},
        {"executionResult a list", Json{{"executionResult", Json::array()}}},
    };
    for (const auto& [name, extra] : cases) {
        SCOPED_TRACE(name);
        // Any exception type passes, since the rows fail for different reasons: a bad date, broken
        // JSON text or a wrong kind.
        EXPECT_ANY_THROW(ScheduledTask::fromJson(taskMap(extra)));
    }
}

// One row of the time table: the machine's zone, the text from the server, the clock time the
// record must then hold, and the text a save must send.
struct ZoneCase {
    const char* zone;
    const char* serverText;
    QTime localTime;
    const char* sentBack;
};

TEST(ScheduledTaskRecord, PlannedTimesAreReadAsLocalTimeAndSentAsTheInstantAtUtcPlusEight)
{
    // Text with an offset or Z names an instant and is converted to local time; text without one
    // is taken as local clock time. In Lagos, at UTC+1, 09:30+08:00 is 01:30 UTC and so 02:30
    // local, and goes back as 09:30+08:00. A bare 09:30 there is 08:30 UTC, which is sent as
    // 16:30+08:00.
    const std::vector<ZoneCase> cases = {
        {"Asia/Shanghai", "2025-03-01T09:30:00.000+08:00", QTime(9, 30), "2025-03-01T09:30:00.000+08:00"},
        {"Asia/Shanghai", "2025-03-01T01:30:00Z", QTime(9, 30), "2025-03-01T09:30:00.000+08:00"},
        {"Asia/Shanghai", "2025-03-01T09:30:00", QTime(9, 30), "2025-03-01T09:30:00.000+08:00"},
        // Outside UTC+8 an unchanged save keeps the instant.
        {"Africa/Lagos", "2025-03-01T09:30:00.000+08:00", QTime(2, 30), "2025-03-01T09:30:00.000+08:00"},
        {"Africa/Lagos", "2025-03-01T09:30:00", QTime(9, 30), "2025-03-01T16:30:00.000+08:00"},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.serverText);
        // The zone must be in place before the read and stay until the texts are made, because
        // both directions of the conversion depend on it.
        test::ScopedTimeZone zone(c.zone);
        const ScheduledTask task = ScheduledTask::fromJson(taskMap(Json{{"scheduledTime", c.serverText}}));
        EXPECT_EQ(task.scheduledTime.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(task.scheduledTime.time(), c.localTime);
        // None of the conversions crosses midnight, so one date holds for the whole table.
        EXPECT_EQ(task.scheduledTime.date(), QDate(2025, 3, 1));
        EXPECT_EQ(plannedTimeText(task.scheduledTime), QString::fromLatin1(c.sentBack));
        // The request body must carry the same text as plannedTimeText, not the local form used in
        // the log.
        EXPECT_EQ(createTaskBody(task)["scheduledTime"], c.sentBack);
    }
}

TEST(ScheduledTaskRecord, MonthKeysAreTheLocalYearAndTwoDigitMonth)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    // The two local times sit on the edges of their months, the last minute of March and the first
    // of November. Month 3 is padded to "03", and month 11 stays as it is.
    EXPECT_EQ(monthKeyOf(QDateTime(QDate(2025, 3, 31), QTime(23, 59))), "2025-03");
    EXPECT_EQ(monthKeyOf(QDateTime(QDate(2025, 11, 1), QTime(0, 0))), "2025-11");
    // 16:30 UTC on the last of March is already April in UTC+8.
    EXPECT_EQ(monthKeyOf(QDateTime(QDate(2025, 3, 31), QTime(16, 30), Qt::UTC)), "2025-04");
}

TEST(ScheduledTaskRecord, WithStatusChangesTheStatusAlone)
{
    // The list, the map and the progress are given values other than their defaults, so a copy
    // that loses one of them would differ from the original.
    const ScheduledTask task = ScheduledTask::fromJson(
        taskMap(Json{{"targetAccountIds", {"a1"}}, {"creationConfigs", Json{{"k", "v"}}}, {"progress", 40}}));
    const ScheduledTask done = task.withStatus(TaskStatus::completed);
    EXPECT_EQ(done.status, TaskStatus::completed);
    // withStatus returns a changed copy; the record it is called on keeps its own status.
    EXPECT_EQ(task.status, TaskStatus::scheduled);
    EXPECT_EQ(done.id, task.id);
    EXPECT_EQ(done.scheduledTime, task.scheduledTime);
    EXPECT_EQ(done.targetAccountIds, task.targetAccountIds);
    EXPECT_EQ(done.creationConfigs, task.creationConfigs);
    // Progress is not tied to the status: a task at 40 that becomes completed stays at 40.
    EXPECT_EQ(done.progress, task.progress);
    // Comparing the log texts also covers the printed members that are not compared one by one
    // above: with the status text swapped, the two must be equal.
    EXPECT_EQ(toString(done.toJson()), toString(task.toJson()).replace("TaskStatus.scheduled", "TaskStatus.completed"));
}

TEST(ScheduledTaskRecord, BodiesCarryTheirKeysInTheProtocolOrder)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    // The bare task has none of the optional members. Its create body leaves out templateId,
    // domainId, subDomainId, trackId and imageGenerationSettings, but still sends virtualHumanId
    // as an explicit null.
    const ScheduledTask bare = ScheduledTask::fromJson(taskMap());
    const Json create = createTaskBody(bare);
    EXPECT_EQ(keysOf(create),
              (std::vector<std::string>{"title", "scheduledTime", "virtualHumanId", "shouldPublish", "targetPlatformIds",
                                        "targetAccountIds", "creationConfigs", "creationCategories", "webSearchEnabled",
                                        "imageGenerationEnabled"}));
    EXPECT_TRUE(create["virtualHumanId"].is_null());
    EXPECT_EQ(create["scheduledTime"], "2025-03-01T09:30:00.000+08:00");

    // An update is the create body with the id in front, so here it has 11 keys against 10. A
    // memoryPrompt would add one more at the end.
    const Json update = updateTaskBody(bare);
    EXPECT_EQ(keysOf(update).front(), "id");
    EXPECT_EQ(keysOf(update).size(), keysOf(create).size() + 1) << "no memoryPrompt when none";

    // With the optional members set they take fixed places: the four ids go before creationConfigs
    // and the image settings come last. The create body still has no memoryPrompt, although the
    // task has one.
    const ScheduledTask full = ScheduledTask::fromJson(taskMap(Json{{"templateId", "tp"},
                                                                    {"domainId", "d"},
                                                                    {"subDomainId", "sd"},
                                                                    {"trackId", "tr"},
                                                                    {"imageGenerationSettings", Json{{"n", 2}}},
                                                                    {"memoryPrompt", "记住风格"},
                                                                    {"status", "completed"}}));
    EXPECT_EQ(keysOf(createTaskBody(full)),
              (std::vector<std::string>{"title", "scheduledTime", "virtualHumanId", "shouldPublish", "targetPlatformIds",
                                        "targetAccountIds", "templateId", "domainId", "subDomainId", "trackId",
                                        "creationConfigs", "creationCategories", "webSearchEnabled",
                                        "imageGenerationEnabled", "imageGenerationSettings"}));
    const Json fullUpdate = updateTaskBody(full);
    EXPECT_EQ(keysOf(fullUpdate).front(), "id");
    EXPECT_EQ(keysOf(fullUpdate).back(), "memoryPrompt");
    EXPECT_EQ(fullUpdate["memoryPrompt"], "记住风格");
    // The task is completed, yet an update does not carry the status; that is sent by the separate
    // updateTaskStatus call.
    EXPECT_FALSE(fullUpdate.contains("status"));
}

TEST(ScheduledTaskRecord, TheLogFormPrintsTheStatusAndLocalTimes)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    const ScheduledTask task = ScheduledTask::fromJson(taskMap(
        Json{{"status", "completed"}, {"lastExecutionTime", "2025-03-01T02:00:00Z"}, {"memoryPrompt", "记住"}}));
    const Json log = task.toJson();
    // The log form has its own order and its own rule for null: virtualHumanId and executionResult
    // are printed as null, while unset members such as templateId are left out.
    EXPECT_EQ(keysOf(log), (std::vector<std::string>{"id", "title", "scheduledTime", "status", "progress",
                                                     "virtualHumanId", "lastExecutionTime", "executionLogs",
                                                     "executionResult", "shouldPublish", "targetPlatformIds",
                                                     "targetAccountIds", "creationConfigs", "creationCategories",
                                                     "webSearchEnabled", "imageGenerationEnabled", "memoryPrompt"}));
    EXPECT_EQ(log["status"], "TaskStatus.completed");
    // Times in the log are local and carry no offset, unlike the +08:00 text in the request
    // bodies. The last execution at 02:00 UTC therefore prints as 10:00 in Shanghai.
    EXPECT_EQ(log["scheduledTime"], "2025-03-01T09:30:00.000");
    EXPECT_EQ(log["lastExecutionTime"], "2025-03-01T10:00:00.000");
    EXPECT_TRUE(log["virtualHumanId"].is_null());
    EXPECT_TRUE(log["executionResult"].is_null());
    // Progress is held as a floating-point number, so the default prints as "0.0" and not "0".
    EXPECT_EQ(toString(log["progress"]), "0.0");
    // A status has two texts: toString gives the prefixed one for the log, and enumName the bare
    // one, which is the form used in the status request.
    EXPECT_EQ(toString(TaskStatus::completed), "TaskStatus.completed");
    EXPECT_EQ(enumName(TaskStatus::completed), "completed");
}

} // namespace
