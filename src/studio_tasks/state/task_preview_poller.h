#pragma once
// What the task detail panel shows and when it asks the server again. It
// keeps its own copy of the task (`currentTask`) and takes the host's only
// when its id, status or progress changed (on a host update also its
// advanced-model flag); the host handing back what a poll brought is no
// news. While the copy runs it fetches the task through its service at once
// and then on every 3 s tick of its clock (a tick does not wait for an
// earlier poll), takes each answer and hands it to the task list
// (replaceTask); an answer that no longer runs ends the polling. An answer
// asked before the copy last came from the host (another task, or the host's
// newer word on this one), or older than an answer already taken, changes
// nothing. A failed poll is logged and changes nothing. Once closed, answers
// change nothing.
#include "studio_tasks/models/task_records.h"

#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;
class GlobalTaskApi;
class GlobalTaskCubit;

class TaskPreviewPoller : public std::enable_shared_from_this<TaskPreviewPoller> {
public:
    static constexpr qint64 kPollMs = 3000;

    TaskPreviewPoller(std::shared_ptr<GlobalTaskApi> service, std::weak_ptr<GlobalTaskCubit> taskCubit, Clock& clock);
    ~TaskPreviewPoller();

    // Told after an answer was taken and after polling ended by an answer.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // The host's first task: taken as it is, polled at once when it runs.
    void start(Nullable<GlobalTask> task);
    // The host's task on a later update.
    void setHostTask(Nullable<GlobalTask> task);

    // Its own copy, else the host's task.
    Nullable<GlobalTask> shownTask() const;
    const Nullable<GlobalTask>& currentTask() const { return currentTask_; }
    bool isPolling() const { return pollTimer_.isActive(); }

    // Stops polling and, while the copy runs, polls at once and every 3 s.
    void refreshPolling();
    void stopPolling();
    // One poll; never fails towards the caller.
    QCoro::Task<> pollTask(QString taskId);
    // The panel is gone: no more polls, and answers on their way are dropped.
    void close();

private:
    void startPolling();
    void changed();
    // The host's task becomes the copy shown: the subject of the polls.
    void takeHostCopy(Nullable<GlobalTask> task);

    std::shared_ptr<GlobalTaskApi> service_;
    std::weak_ptr<GlobalTaskCubit> taskCubit_;
    Clock& clock_;
    std::function<void()> onChange_;
    Nullable<GlobalTask> hostTask_;
    Nullable<GlobalTask> currentTask_;
    TimerHandle pollTimer_;
    // One ticket per copy taken from the host; a poll answers the one it was asked under.
    RequestOrder subjectOrder_;
    RequestOrder::Ticket subject_;
    // Every poll's answer counts, unless a newer one landed first.
    RequestOrder pollOrder_;
    bool closed_ = false;
};

} // namespace mofan
