#pragma once
// What the task list beside the planned-creation calendar makes of the
// month's tasks: the five filters, the eight-day week window, the groups by
// day with their labels, the time text of a row and the counts of the
// overview tiles. "Now" is a local time handed in; dates compare by the local
// year, month and day.
#include "scheduled_tasks/models/scheduled_task.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mofan {

// In the order the filter list offers them.
enum class TaskListFilter { today, thisWeek, thisMonth, completed, notCompleted };
inline constexpr TaskListFilter kTaskListFilters[] = {TaskListFilter::today, TaskListFilter::thisWeek,
                                                      TaskListFilter::thisMonth, TaskListFilter::completed,
                                                      TaskListFilter::notCompleted};

// "今日任务", "本周任务", "本月任务", "已完成", "未完成".
QString taskListFilterName(TaskListFilter filter);
// Today's and this week's filters have no meaning on another month.
bool taskListFilterNeedsCurrentMonth(TaskListFilter filter);

// The week of "本周任务": from this week's Monday at now's time of day less
// one day to that Monday plus six days and one more, both ends excluded:
// eight days whose bounds fall at now's time of day, not at midnight.
bool isInTaskWeekWindow(const QDateTime& time, const QDateTime& now);

// Scheduled or in progress: neither finished, failed, paused, timed out nor
// cancelled.
bool isUnfinishedTask(const ScheduledTask& task);

// The tasks the filter lets through, in the order of the list.
QList<ScheduledTask> filterTaskList(const QList<ScheduledTask>& tasks, TaskListFilter filter, const QDateTime& now);

// "今天", "明天", "昨天", else "3月5日" (no leading zeros, no year).
QString taskDayLabel(const QDate& date, const QDate& today);
// A row's time: "今天 09:05", "明天 09:05", else "3月5日 09:05".
QString taskRowTimeText(const QDateTime& time, const QDateTime& now);

struct TaskDayGroup {
    QString label;
    QList<ScheduledTask> tasks;
};
// The tasks sorted by time, earliest first, then gathered under their day
// labels in the order the labels first occur.
QList<TaskDayGroup> groupTasksByDayLabel(QList<ScheduledTask> tasks, const QDateTime& now);

// The overview tiles' counts over the whole list, whatever the filter.
struct TaskListCounts {
    int today = 0;
    // Later than now and still to run.
    int upcoming = 0;
    int completed = 0;
};
TaskListCounts countTaskList(const QList<ScheduledTask>& tasks, const QDateTime& now);

} // namespace mofan
