/*
 * Turns the month's tasks into what the list shows. No state is kept: the caller hands in the
 * tasks and now and gets a new list, a text or counts. filterTaskList picks tasks by local day,
 * week window or status, groupTasksByDayLabel sorts and gathers what it is given, and
 * countTaskList works on a list of its own. Days go through localDateOf, so filter, label and
 * count agree on where a day ends.
 */
#include "planned_creation/models/task_list_filter.h"

#include <algorithm>

namespace mofan {

namespace {

constexpr qint64 kTaskListDaySeconds = 24 * 3600;

QDate localDateOf(const QDateTime& time)
{
    // Converting first matters for a time kept in UTC: 23:30 UTC is 07:30 of the next day at
    // UTC+8, and the task belongs to that next day.
    return time.toLocalTime().date();
}

QString twoDigitTime(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString monthDayText(const QDate& date)
{
    return QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

} // namespace

QString taskListFilterName(TaskListFilter filter)
{
    switch (filter) {
    case TaskListFilter::today:
        return QStringLiteral("今日任务");
    case TaskListFilter::thisWeek:
        return QStringLiteral("本周任务");
    case TaskListFilter::thisMonth:
        return QStringLiteral("本月任务");
    case TaskListFilter::completed:
        return QStringLiteral("已完成");
    case TaskListFilter::notCompleted:
        return QStringLiteral("未完成");
    }
    // Reached only with a value outside the enum; the switch has no default, so a compiler can
    // warn when a new filter lacks a name.
    return QStringLiteral("本月任务");
}

bool taskListFilterNeedsCurrentMonth(TaskListFilter filter)
{
    return filter == TaskListFilter::today || filter == TaskListFilter::thisWeek;
}

bool isInTaskWeekWindow(const QDateTime& time, const QDateTime& now)
{
    // On a Wednesday at 10:00 dayOfWeek() is 3, so weekStart lies two days back, on Monday 10:00.
    // The window then runs from the Sunday 10:00 before it to the following Monday 10:00.
    const QDateTime local = now.toLocalTime();
    // By elapsed seconds, as the day counts are meant: across a change of
    // the clocks the bounds keep their distance from now.
    const QDateTime weekStart = local.addSecs(-(local.date().dayOfWeek() - 1) * kTaskListDaySeconds);
    const QDateTime weekEnd = weekStart.addSecs(6 * kTaskListDaySeconds);
    return time > weekStart.addSecs(-kTaskListDaySeconds) && time < weekEnd.addSecs(kTaskListDaySeconds);
}

bool isUnfinishedTask(const ScheduledTask& task)
{
    return task.status == TaskStatus::scheduled || task.status == TaskStatus::inProgress;
}

QList<ScheduledTask> filterTaskList(const QList<ScheduledTask>& tasks, TaskListFilter filter, const QDateTime& now)
{
    const QDate today = localDateOf(now);
    QList<ScheduledTask> kept;
    for (const ScheduledTask& task : tasks) {
        bool keep = false;
        switch (filter) {
        case TaskListFilter::today:
            keep = localDateOf(task.scheduledTime) == today;
            break;
        case TaskListFilter::thisWeek:
            keep = isInTaskWeekWindow(task.scheduledTime, now);
            break;
        case TaskListFilter::thisMonth:
            // No test of the month here: the caller must hand in the tasks of one month.
            keep = true;
            break;
        case TaskListFilter::completed:
            keep = task.status == TaskStatus::completed;
            break;
        case TaskListFilter::notCompleted:
            keep = isUnfinishedTask(task);
            break;
        }
        if (keep)
            kept.push_back(task);
    }
    return kept;
}

QString taskDayLabel(const QDate& date, const QDate& today)
{
    if (date == today)
        return QStringLiteral("今天");
    if (date == today.addDays(1))
        return QStringLiteral("明天");
    if (date == today.addDays(-1))
        return QStringLiteral("昨天");
    return monthDayText(date);
}

// Yesterday has no word here, unlike in taskDayLabel: such a task shows its month and day.
QString taskRowTimeText(const QDateTime& time, const QDateTime& now)
{
    const QDate date = localDateOf(time);
    const QDate today = localDateOf(now);
    if (date == today)
        return QStringLiteral("今天 ") + twoDigitTime(time);
    if (date == today.addDays(1))
        return QStringLiteral("明天 ") + twoDigitTime(time);
    return monthDayText(date) + QLatin1Char(' ') + twoDigitTime(time);
}

QList<TaskDayGroup> groupTasksByDayLabel(QList<ScheduledTask> tasks, const QDateTime& now)
{
    // tasks is this function's own copy, so the caller's list keeps its order; the stable sort
    // leaves tasks of equal time as they were given.
    std::stable_sort(tasks.begin(), tasks.end(), [](const ScheduledTask& a, const ScheduledTask& b) {
        return a.scheduledTime < b.scheduledTime;
    });
    const QDate today = localDateOf(now);
    QList<TaskDayGroup> groups;
    for (const ScheduledTask& task : tasks) {
        const QString label = taskDayLabel(localDateOf(task.scheduledTime), today);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&label](const TaskDayGroup& candidate) { return candidate.label == label; });
        if (group == groups.end()) {
            groups.push_back({label, {}});
            // push_back may move the elements and make the old iterator unusable, so it is taken
            // again.
            group = groups.end() - 1;
        }
        group->tasks.push_back(task);
    }
    return groups;
}

TaskListCounts countTaskList(const QList<ScheduledTask>& tasks, const QDateTime& now)
{
    const QDate today = localDateOf(now);
    TaskListCounts counts;
    // The three tests are independent: with now at 10:00, a scheduled task for today at 15:00
    // counts under both today and upcoming.
    for (const ScheduledTask& task : tasks) {
        if (localDateOf(task.scheduledTime) == today)
            ++counts.today;
        if (task.scheduledTime > now && isUnfinishedTask(task))
            ++counts.upcoming;
        if (task.status == TaskStatus::completed)
            ++counts.completed;
    }
    return counts;
}

} // namespace mofan
