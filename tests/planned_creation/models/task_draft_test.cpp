// The draft a task editor opens with, for a new task and from a stored task,
// and the task a saved draft becomes.
#include "planned_creation/models/task_draft.h"

#include "planned_creation/planned_creation_test_env.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedAccount;
using mofan::test::plannedDomain;
using mofan::test::plannedHuman;
using mofan::test::plannedSubDomain;
using mofan::test::plannedTrack;

namespace {

// The date is the day picked in the calendar. The current time is passed in as well, so the cases
// don't depend on the real clock.
struct NewTaskTimeCase {
    const char* name;
    QDateTime now;
    QDate date;
    QDateTime expected;
};

// The virtual human is vh2 so that a test can list another one before it and tell a match by id
// from the fallback to the first.
ScheduledTask storedPlannedTask()
{
    ScheduledTask task;
    task.id = QStringLiteral("task-9");
    task.title = QStringLiteral("早报");
    task.scheduledTime = QDateTime(QDate(2026, 3, 20), QTime(8, 30));
    task.virtualHumanId = QStringLiteral("vh2");
    task.shouldPublish = true;
    task.targetAccountIds = {QStringLiteral("a2")};
    task.targetPlatformIds = {QStringLiteral("xiaohongshu")};
    task.templateId = QStringLiteral("tpl-1");
    task.domainId = QStringLiteral("d1");
    task.subDomainId = QStringLiteral("s1");
    task.trackId = QStringLiteral("t2");
    task.creationConfigs = Json{{"model", "R1"}};
    // The number under "broken" is there to show that an entry without text is dropped when the
    // draft is opened.
    task.creationCategories = Json{{"platform", "社区"}, {"broken", 3}};
    task.webSearchEnabled = true;
    task.imageGenerationEnabled = false;
    task.imageGenerationSettings = Json{{"image_generation_mode", "main_image"}};
    task.memoryPrompt = QStringLiteral("记住读者");
    return task;
}

} // namespace

// The seconds are cut off first, and ten minutes are added only when the picked day is today. So
// 23:55:42 becomes 23:55 and then 00:05 on the next day, while another day takes 14:37:59 as
// 14:37. A past day is not moved forward.
TEST(TaskDraftTest, ANewTaskRunsAtNowsMinuteOnItsDayAndTenMinutesLaterToday)
{
    const QDate today(2026, 3, 13);
    const std::vector<NewTaskTimeCase> cases{
        {"today just before midnight carries into the next day", QDateTime(today, QTime(23, 55, 42)), today,
         QDateTime(QDate(2026, 3, 14), QTime(0, 5))},
        {"today in the afternoon", QDateTime(today, QTime(14, 37, 20)), today, QDateTime(today, QTime(14, 47))},
        {"another day keeps now's minute", QDateTime(today, QTime(14, 37, 59)), QDate(2026, 3, 20),
         QDateTime(QDate(2026, 3, 20), QTime(14, 37))},
        {"a day in the past is taken as it is", QDateTime(today, QTime(14, 37, 5)), QDate(2026, 3, 1),
         QDateTime(QDate(2026, 3, 1), QTime(14, 37))},
        {"the last minute of an hour today", QDateTime(today, QTime(9, 55)), today, QDateTime(today, QTime(10, 5))},
    };
    for (const NewTaskTimeCase& c : cases) {
        // A null task pointer asks for a new draft, and a pointer to a stored task asks for an
        // editing one.
        const TaskDraft draft = newTaskDraft({}, c.date, nullptr, {plannedHuman("vh1")}, QStringLiteral("标题"), c.now);
        EXPECT_EQ(draft.scheduledTime, c.expected) << c.name << ": " << draft.scheduledTime.toString().toStdString();
    }
}

TEST(TaskDraftTest, ANewTaskHasItsTitleAndAccountsAndNothingChosenYet)
{
    const QList<PlatformEntity> accounts{plannedAccount("a1", "toutiao")};
    const TaskDraft draft = newTaskDraft(accounts, QDate(2026, 3, 20), nullptr, {plannedHuman("vh1")},
                                         QStringLiteral("热点"), QDateTime(QDate(2026, 3, 13), QTime(10, 0)));
    TaskDraft expected;
    expected.title = QStringLiteral("热点");
    expected.scheduledTime = QDateTime(QDate(2026, 3, 20), QTime(10, 0));
    expected.accounts = accounts;
    // Comparing with a draft that is otherwise at its defaults makes the test fail if a new draft
    // starts to fill in one more field.
    EXPECT_EQ(draft, expected);
    // The one virtual human on offer is not chosen in advance, unlike for a stored task, which
    // falls back to the first in the list.
    EXPECT_TRUE(draft.virtualHuman.isNull());
    EXPECT_FALSE(draft.isEditing);
}

TEST(TaskDraftTest, AStoredTaskComesBackWithItsChoicesAndItsVirtualHuman)
{
    const ScheduledTask task = storedPlannedTask();
    const QList<PlatformEntity> accounts{plannedAccount("a2", "xiaohongshu")};
    // The day, the empty title and the invalid current time passed here must not show in the
    // draft, because the stored task's own values win. The time stays 20 March 08:30, not the
    // 13th.
    const TaskDraft draft = newTaskDraft(accounts, QDate(2026, 3, 13), &task,
                                         {plannedHuman("vh1"), plannedHuman("vh2")}, QString(), QDateTime());
    EXPECT_EQ(draft.id, "task-9");
    EXPECT_TRUE(draft.isEditing);
    EXPECT_EQ(draft.title, "早报");
    EXPECT_EQ(draft.scheduledTime, task.scheduledTime);
    ASSERT_TRUE(draft.virtualHuman);
    EXPECT_EQ(draft.virtualHuman->id, "vh2");
    EXPECT_TRUE(draft.shouldPublish);
    EXPECT_EQ(draft.targetAccountIds, QStringList{"a2"});
    EXPECT_EQ(draft.targetPlatformIds, QStringList{"xiaohongshu"});
    EXPECT_EQ(draft.accounts, accounts);
    EXPECT_EQ(draft.templateId, Nullable<QString>(QStringLiteral("tpl-1")));
    EXPECT_EQ(draft.trackId, Nullable<QString>(QStringLiteral("t2")));
    EXPECT_EQ(draft.creationConfigs, (Json{{"model", "R1"}}));
    // A category that is no text names no category.
    EXPECT_EQ(toString(draft.creationCategories), "{platform: 社区}");
    EXPECT_EQ(draft.webSearchEnabled, Nullable<bool>(true));
    EXPECT_EQ(draft.imageGenerationEnabled, Nullable<bool>(false));
    EXPECT_EQ(draft.memoryPrompt, Nullable<QString>(QStringLiteral("记住读者")));
    // Opening a task brings back only the ids of its choices. The objects stay empty, and
    // taskFromDraft then falls back to those ids.
    EXPECT_TRUE(draft.domain.isNull() && draft.subDomain.isNull() && draft.track.isNull() && !draft.template_);
}

TEST(TaskDraftTest, AStoredTaskWithAnUnknownVirtualHumanTakesTheFirstAndNoneWithoutAny)
{
    ScheduledTask task = storedPlannedTask();
    task.virtualHumanId = QStringLiteral("deleted");
    // The stored id is looked up first. If nobody in the list has it, the first virtual human is
    // taken, so saving this draft would store vh1 in place of the unknown id.
    const TaskDraft first =
        newTaskDraft({}, QDate(), &task, {plannedHuman("vh1"), plannedHuman("vh2")}, QString(), QDateTime());
    ASSERT_TRUE(first.virtualHuman);
    EXPECT_EQ(first.virtualHuman->id, "vh1");

    // A missing id goes the same way as an unknown one and takes the first.
    task.virtualHumanId = {};
    const TaskDraft withoutId = newTaskDraft({}, QDate(), &task, {plannedHuman("vh3")}, QString(), QDateTime());
    ASSERT_TRUE(withoutId.virtualHuman);
    EXPECT_EQ(withoutId.virtualHuman->id, "vh3");

    // With an empty list there is nothing to fall back to, so the draft must come back without a
    // virtual human.
    const TaskDraft none = newTaskDraft({}, QDate(), &task, {}, QString(), QDateTime());
    EXPECT_TRUE(none.virtualHuman.isNull());
}

TEST(TaskDraftTest, ASavedDraftBecomesAScheduledTaskWithTheChosenObjectsIds)
{
    const ScheduledTask stored = storedPlannedTask();
    TaskDraft draft = newTaskDraft({}, QDate(), &stored, {plannedHuman("vh2")}, QString(), QDateTime());
    auto chosen = std::make_shared<ArticleTemplate>();
    chosen->id = QStringLiteral("tpl-7");
    // The draft now holds both the stored id tpl-1 and a chosen object with tpl-7, and likewise t2
    // and t1 for the track. The object's id must win on saving.
    draft.template_ = Ref<ArticleTemplate>(chosen);
    draft.track = plannedTrack("t1");

    const ScheduledTask task = taskFromDraft(draft);
    EXPECT_EQ(task.templateId, Nullable<QString>(QStringLiteral("tpl-7")));
    EXPECT_EQ(task.trackId, Nullable<QString>(QStringLiteral("t1")));
    // Without objects the stored ids stay.
    EXPECT_EQ(task.domainId, Nullable<QString>(QStringLiteral("d1")));
    EXPECT_EQ(task.subDomainId, Nullable<QString>(QStringLiteral("s1")));
    EXPECT_EQ(task.id, "task-9");
    // A draft carries no record of earlier runs, so the saved task comes out as scheduled, with
    // zero progress, no last execution and no logs.
    EXPECT_EQ(task.status, TaskStatus::scheduled);
    EXPECT_EQ(task.progress, 0.0);
    EXPECT_EQ(task.virtualHumanId, Nullable<QString>(QStringLiteral("vh2")));
    EXPECT_TRUE(task.lastExecutionTime.isNull());
    EXPECT_TRUE(task.executionLogs.isEmpty());
    // The entry dropped on opening does not come back on saving, so the saved categories hold one
    // key less than the stored ones.
    EXPECT_EQ(task.creationCategories, (Json{{"platform", "社区"}}));
    EXPECT_EQ(task.memoryPrompt, Nullable<QString>(QStringLiteral("记住读者")));
}

TEST(TaskDraftTest, UnsetSwitchesAndNoVirtualHumanSaveAsOffAndNone)
{
    // This draft is built by hand, so its switches are still unset. Unset must come out as off in
    // the task.
    TaskDraft draft;
    draft.title = QStringLiteral("无开关");
    // The draft has no stored domain id, so d2 can only come from the chosen object.
    draft.domain = plannedDomain("d2", {plannedSubDomain("s3", {})});
    const ScheduledTask task = taskFromDraft(draft);
    EXPECT_FALSE(task.webSearchEnabled);
    EXPECT_FALSE(task.imageGenerationEnabled);
    EXPECT_TRUE(task.virtualHumanId.isNull());
    EXPECT_EQ(task.domainId, Nullable<QString>(QStringLiteral("d2")));
    EXPECT_TRUE(task.templateId.isNull());
}
