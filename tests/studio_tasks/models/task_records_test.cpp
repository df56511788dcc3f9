// Reading and writing the task records by the server's JSON rules.
#include "studio_tasks/models/task_records.h"

#include "core/clock/fake_clock.h"
#include "records/json_read.h"
#include "records/printed_form.h"
#include "records/text.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;

namespace {

// Puts a fake clock in place for each test and takes it out afterwards, so the time used for a
// missing creation date can be compared exactly.
class TaskRecordsTest : public ::testing::Test {
protected:
    TaskRecordsTest() { Clock::setInstance(clock_); }
    ~TaskRecordsTest() override { Clock::setInstance(nullptr); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

TEST_F(TaskRecordsTest, StatusesReadByExactWireValueAndFallBackToDraft)
{
    // The wire value in_progress must survive reading and writing. An unknown one such as
    // "running" is not an error but becomes draft, so writing that task back would not restore the
    // original text.
    const GlobalTask running = GlobalTask::fromJson(Json{{"status", "in_progress"}});
    EXPECT_EQ(running.status, GlobalTaskStatus::inProgress);
    EXPECT_EQ(running.toJson()["status"], "in_progress");
    EXPECT_EQ(GlobalTask::fromJson(Json{{"status", "running"}}).status, GlobalTaskStatus::draft);
    EXPECT_EQ(toString(GlobalTaskStatus::inProgress), "GlobalTaskStatus.inProgress");
}

TEST_F(TaskRecordsTest, AnEmptyTaskTakesItsDefaults)
{
    // The assignments are given as null here and left out altogether in the last check. Both must
    // read as an empty list.
    const GlobalTask task = GlobalTask::fromJson(Json{{"assignments", nullptr}});
    // A missing id becomes the four letters "null", not an empty text, so a test for emptiness
    // does not detect it.
    EXPECT_EQ(task.id, "null");
    EXPECT_EQ(task.createdAt, clock_->now()) << "the reading time";
    EXPECT_TRUE(task.assignments.empty());
    EXPECT_EQ(task.progressPercentage(), 0.0);
    EXPECT_FALSE(task.executingStudio());
    EXPECT_TRUE(GlobalTask::fromJson(Json::object()).assignments.empty());
}

TEST_F(TaskRecordsTest, TheFirstAssignmentGivesProgressAndStudio)
{
    // The studio has one member with no data. It still counts, because the member count here comes
    // from the length of the list.
    const Json studio{{"id", "s1"}, {"name", "写作室"}, {"members", Json::array({Json::object()})}};
    // The second assignment has a progress of 7 and no studio. Neither an average nor the last
    // entry would give the expected 42.
    const GlobalTask task = GlobalTask::fromJson(
        Json{{"assignments", Json::array({Json{{"progress_percentage", 42}, {"studio", studio}},
                                          Json{{"progress_percentage", 7}}})}});
    EXPECT_EQ(task.progressPercentage(), 42.0);
    // The studio is optional and is dereferenced below, so the test must stop here when there is
    // none.
    ASSERT_TRUE(task.executingStudio());
    EXPECT_EQ(task.executingStudio()->name, "写作室");
    EXPECT_EQ(task.executingStudio()->memberCount, 1);
    const AssignmentWorkingData& working = task.assignments.front().workingData;
    // The assignment has no working data, and its four fields are unset instead of holding empty
    // texts or default values.
    EXPECT_FALSE(working.statusMessage || working.statusUpdatedAt || working.executionStatus ||
                 working.collaborationMode);
}

TEST_F(TaskRecordsTest, AnArtifactWithoutVersionOrTypeIsATaskLog)
{
    const KnowledgeArtifact artifact = KnowledgeArtifact::fromJson(Json::object());
    EXPECT_EQ(artifact.version, 1);
    EXPECT_EQ(artifact.type, KnowledgeArtifactType::scratchpad);
    EXPECT_EQ(knowledgeArtifactTypeLabel(artifact.type), "任务日志");
    EXPECT_EQ(knowledgeArtifactTypeLabel(KnowledgeArtifactType::webSourceList), "网页来源列表");
    // The value is alpha, red, green and blue in that order, so the leading FF means fully opaque.
    EXPECT_EQ(knowledgeArtifactTypeColor(KnowledgeArtifactType::scratchpad).rgba(), 0xFFA4C7F6);
    EXPECT_EQ(globalTaskStatusColor(GlobalTaskStatus::cancelled).rgba(), 0xFFEF4444);
    EXPECT_EQ(globalTaskStatusIcon(GlobalTaskStatus::inProgress), 0xE4CC);
}

TEST_F(TaskRecordsTest, StatusCountsAndPageDefaults)
{
    // The counts are read leniently: the text "3" becomes 3, 2.9 is cut to 2 instead of rounded to
    // 3, and null becomes 0. Keys are kept even when their count is 0.
    const GlobalTaskPage page =
        GlobalTaskPage::fromJson(Json{{"status_counts", Json{{"draft", "3"}, {"failed", 2.9}, {"paused", nullptr}}}});
    EXPECT_EQ(page.statusCounts, (Json{{"draft", 3}, {"failed", 2}, {"paused", 0}}));
    EXPECT_EQ(page.page, 1);
    EXPECT_EQ(page.pageSize, 50);
    // An array in place of the map gives an empty map and does not fail the read, unlike the map
    // keys of a task tested below.
    EXPECT_EQ(GlobalTaskPage::fromJson(Json{{"status_counts", Json::array()}}).statusCounts, Json::object());
}

TEST_F(TaskRecordsTest, ATextUnderAMapKeyFailsTheRead)
{
    // The key is added to a failure message, since the three share one check.
    for (const char* key : {"configuration", "knowledge_core", "template_metadata"})
        EXPECT_THROW(GlobalTask::fromJson(Json{{key, "x"}}), JsonReadError) << key;
}

TEST_F(TaskRecordsTest, TasksDifferingOnlyInUpdateTimeAreUnequal)
{
    // Both times are given, so neither falls back to the clock and the update time is the only
    // field that differs after the copy is changed by one second.
    const GlobalTask a = GlobalTask::fromJson(Json{{"id", "t1"}, {"created_at", "2026-01-02T03:04:05Z"},
                                                   {"updated_at", "2026-01-02T03:04:05Z"}});
    GlobalTask b = a;
    EXPECT_EQ(a, b);
    b.updatedAt = b.updatedAt.addSecs(1);
    EXPECT_NE(a, b);
}

TEST_F(TaskRecordsTest, ACreationRequestWritesItsKeysInOrderWithTheTimeInUtc)
{
    CreateGlobalTaskRequest request;
    request.title = QStringLiteral("标题");
    // The zone is 3600 seconds ahead of UTC, so 05:06:07 must be written as 04:06:07 with a
    // closing Z.
    request.scheduledTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone(3600));
    const Json body = request.toJson();
    // The keys are collected by walking the body, which shows the order they were written in. The
    // expected order is not alphabetical, so it also needs a Json type that keeps insertion order.
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "description", "assigned_studio_id", "scheduled_time",
                                              "workflow_id", "type", "priority", "complexity", "execution_model",
                                              "is_primary_model", "configuration"}));
    const std::string time = body["scheduled_time"].get<std::string>();
    // The first 19 characters end at the seconds, so the check does not depend on how fractions of
    // a second are written.
    EXPECT_EQ(time.substr(0, 19), "2026-03-04T04:06:07");
    EXPECT_EQ(time.back(), 'Z');
    // Values that were not set are still sent, as null. Their keys must not be dropped from the
    // body.
    EXPECT_TRUE(body["workflow_id"].is_null());
    EXPECT_TRUE(body["execution_model"].is_null());
}

} // namespace
