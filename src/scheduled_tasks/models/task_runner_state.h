#pragma once
// What the task runner shows: today's tasks, the run under way and its step,
// the time the next-task timer aims at, and a message that lives for one
// state only.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/enum.h"
#include "records/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace mofan {

// The steps of one run. `creating` (import and publish) comes last in the
// enumeration although a run reaches it before it completes.
enum class TaskExecutionStep { none, starting, executing, completed, failed, timeout, creating };
MOFAN_ENUM(TaskExecutionStep, none, starting, executing, completed, failed, timeout, creating)

// Whether a run may move from `from` to `to` by a step change from outside.
bool isAllowedStepTransition(TaskExecutionStep from, TaskExecutionStep to);

struct TaskRunnerState {
    bool isExecuting = false;
    // Today's tasks as last fetched, with local status changes.
    QList<ScheduledTask> tasks;
    std::optional<ScheduledTask> currentTask;
    TaskExecutionStep step = TaskExecutionStep::none;
    std::optional<QString> message;
    int progress = 0; // per cent
    std::optional<QDateTime> startedAt;
    // The earliest scheduled task's time, where the next-task timer aims.
    std::optional<QDateTime> nextTaskTime;
    // The result of a completed run; compared by identity.
    std::shared_ptr<const Json> executionResult;
    QDateTime updatedAt;
    bool isLoading = false;

    // A copy made at `now`: the message, the next task time and the result
    // are dropped (each belongs to the state that carried it), the rest kept.
    TaskRunnerState next(const QDateTime& now) const;

    // Whether `other` changes nothing a listener shows: the run's flags,
    // step, progress and task id, today's tasks by id and status, the times,
    // the message, the result object and the loading flag.
    bool sameAs(const TaskRunnerState& other) const;
};

// The smallest scheduled time among the scheduled tasks, past ones included;
// none when no task is scheduled.
std::optional<QDateTime> earliestScheduledTime(const QList<ScheduledTask>& tasks);

} // namespace mofan
