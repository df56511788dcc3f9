// The store's state and events as values: printed forms in the field order
// of the state, and tasks compared by identity.
#include "scheduled_tasks/state/planned_creation_event.h"
#include "scheduled_tasks/state/planned_creation_state.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Each call parses the same JSON into a newly made task, so two results have equal fields but are
// different objects. The identity test depends on this: reuse one result where equality is wanted,
// call again where it is not.
Ref<ScheduledTask> plannedRecordTask()
{
    return makeRef<ScheduledTask>(ScheduledTask::fromJson(
        Json{{"id", "t-1"}, {"title", "标题"}, {"scheduledTime", "2025-03-01T09:30:00.000+08:00"}}));
}

TEST(PlannedCreationRecords, EventsPrintTheirVariantAndFields)
{
    const Ref<ScheduledTask> task = plannedRecordTask();
    // Each pair holds the text actually printed, then the text expected. Optional fields left
    // unset print as null, a task prints only as an instance of its type, and events without
    // fields keep their empty parentheses.
    const std::vector<std::pair<QString, const char*>> cases = {
        {toString(PlannedCreationEventRemoveTask{QStringLiteral("7")}), "PlannedCreationEvent.removeTask(taskId: 7)"},
        {toString(PlannedCreationEventLoadTasksByMonth{QStringLiteral("2025-03"), true, {}}),
         "PlannedCreationEvent.loadTasksByMonth(monthKey: 2025-03, forceRefresh: true, onlyRefreshTasksByMonth: null)"},
        {toString(PlannedCreationEventCreateTask{task}), "PlannedCreationEvent.createTask(task: Instance of 'ScheduledTask')"},
        {toString(PlannedCreationEventUpdateTask{task}), "PlannedCreationEvent.updateTask(task: Instance of 'ScheduledTask')"},
        {toString(PlannedCreationEventSelectTask{}), "PlannedCreationEvent.selectTask(taskId: null)"},
        {toString(PlannedCreationEventClearError{}), "PlannedCreationEvent.clearError()"},
        {toString(PlannedCreationEventClearCache{}), "PlannedCreationEvent.clearCache()"},
    };
    for (const auto& [printed, expected] : cases)
        EXPECT_EQ(printed, QString::fromUtf8(expected));
}

TEST(PlannedCreationRecords, TheStatePrintsItsFieldsInOrder)
{
    // A default state pins the starting values as well as the field order: empty containers, false
    // flags and null for both optional strings.
    EXPECT_EQ(toString(PlannedCreationState{}),
              "PlannedCreationState(isLoading: false, isLoadingTasks: false, tasks: [], tasksByMonth: {}, "
              "hasError: false, errorMessage: null, selectedTaskId: null)");
    PlannedCreationState state;
    state.tasks = {plannedRecordTask()};
    state.tasksByMonth.insert(QStringLiteral("2025-03"), state.tasks);
    // The message contains a colon and a space of its own, and it is expected verbatim, with no
    // quotes or escapes around it.
    state.errorMessage = QStringLiteral("加载任务失败: 服务繁忙");
    state.hasError = true;
    state.selectedTaskId = QStringLiteral("t-1");
    EXPECT_EQ(toString(state),
              "PlannedCreationState(isLoading: false, isLoadingTasks: false, tasks: [Instance of 'ScheduledTask'], "
              "tasksByMonth: {2025-03: [Instance of 'ScheduledTask']}, hasError: true, "
              "errorMessage: 加载任务失败: 服务繁忙, selectedTaskId: t-1)");
}

TEST(PlannedCreationRecords, TasksCompareByIdentity)
{
    const Ref<ScheduledTask> task = plannedRecordTask();
    PlannedCreationState a;
    a.tasks = {task};
    PlannedCreationState b;
    // Both lists hold the same reference, so the states are equal, and equal states must also hash
    // alike.
    b.tasks = {task};
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));

    PlannedCreationState reloaded;
    reloaded.tasks = {plannedRecordTask()};
    EXPECT_NE(a, reloaded) << "an equal-looking reload is a change";

    EXPECT_EQ(PlannedCreationEventCreateTask{task}, PlannedCreationEventCreateTask{task});
    // An event that carries a task follows the same identity rule, while one that carries only an
    // id compares by its text.
    EXPECT_NE(PlannedCreationEventCreateTask{task}, PlannedCreationEventCreateTask{plannedRecordTask()});
    EXPECT_EQ(PlannedCreationEventRemoveTask{QStringLiteral("7")}, PlannedCreationEventRemoveTask{QStringLiteral("7")});
}

} // namespace
