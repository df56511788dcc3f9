#pragma once
// The one controller of the scheduled-task runner's view layer, made on first
// use; a destroyed one is replaced by a new one at the next use.
#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class TaskRunnerController {
public:
    static std::shared_ptr<TaskRunnerController> instance();

    // Prints "TaskRunnerController destroy", marks itself disposed and
    // forgets the instance.
    void destroy();
    bool isDisposed() const { return disposed_; }

    // Reloads the runner's tasks of today; `force` reloads them even when
    // they are fresh. A caller that does not wait hands the task to
    // runDetached and keeps the controller alive until it ends.
    QCoro::Task<> refreshTaskList(bool force = false);

private:
    bool disposed_ = false;
};

} // namespace mofan
