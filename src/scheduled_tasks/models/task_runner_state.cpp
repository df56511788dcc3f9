/*
 * Keeps the rules for a runner's changing state: which step may follow which, what a new state
 * starts without, and when two states count as the same. next() does not consult the step check,
 * so a caller that changes the step has to ask first.
 */
#include "scheduled_tasks/models/task_runner_state.h"

namespace mofan {

bool isAllowedStepTransition(TaskExecutionStep from, TaskExecutionStep to)
{
    using S = TaskExecutionStep;
    // Staying on a step is not a transition, so executing to executing is false. A run may go from
    // executing straight to completed without creating.
    switch (from) {
    case S::none:
        return to == S::starting;
    case S::starting:
        return to == S::executing || to == S::failed;
    case S::executing:
        return to == S::creating || to == S::completed || to == S::failed || to == S::timeout;
    case S::creating:
        return to == S::completed || to == S::failed || to == S::timeout;
    case S::completed:
    case S::failed:
    case S::timeout:
        return false;
    }
    return false;
}

TaskRunnerState TaskRunnerState::next(const QDateTime& now) const
{
    TaskRunnerState copy = *this;
    // These three describe a single state, so the caller sets them again on the copy if they still
    // apply.
    copy.message.reset();
    copy.nextTaskTime.reset();
    copy.executionResult.reset();
    copy.updatedAt = now;
    return copy;
}

namespace {

// Order counts, and a changed title or progress in a task goes unnoticed.
bool sameRunnerTaskList(const QList<ScheduledTask>& a, const QList<ScheduledTask>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].status != b[i].status)
            return false;
    }
    return true;
}

std::optional<QString> runnerTaskIdOf(const std::optional<ScheduledTask>& task)
{
    return task ? std::optional<QString>(task->id) : std::nullopt;
}

} // namespace

// The current task counts by its id alone. Since updatedAt takes part, states made at different
// times differ even when all else matches.
bool TaskRunnerState::sameAs(const TaskRunnerState& other) const
{
    return isExecuting == other.isExecuting && step == other.step && progress == other.progress
        && runnerTaskIdOf(currentTask) == runnerTaskIdOf(other.currentTask)
        && sameRunnerTaskList(tasks, other.tasks) && nextTaskTime == other.nextTaskTime
        && executionResult == other.executionResult && message == other.message && startedAt == other.startedAt
        && updatedAt == other.updatedAt && isLoading == other.isLoading;
}

std::optional<QDateTime> earliestScheduledTime(const QList<ScheduledTask>& tasks)
{
    std::optional<QDateTime> earliest;
    for (const ScheduledTask& task : tasks) {
        // Tasks in other statuses are passed over, but a planned time already past still counts.
        if (task.status != TaskStatus::scheduled)
            continue;
        if (!earliest || task.scheduledTime < *earliest)
            earliest = task.scheduledTime;
    }
    return earliest;
}

} // namespace mofan
