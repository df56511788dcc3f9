#pragma once
// The scheduled-task runner of the signed-in user: made on its first lookup
// from the service registry (by the launch), disposed when the next launch
// starts. It keeps one timer to the earliest due task.
#include <QObject>

namespace mofan {

class TaskRunnerService {
public:
    TaskRunnerService();
    ~TaskRunnerService();
    TaskRunnerService(const TaskRunnerService&) = delete;
    TaskRunnerService& operator=(const TaskRunnerService&) = delete;

    // Prints "TaskRunnerService dispose", marks the service disposed and
    // cancels its timers.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    bool disposed_ = false;
};

} // namespace mofan
