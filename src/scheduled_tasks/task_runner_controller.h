#pragma once
// The one controller of the scheduled-task runner's view layer, made on first
// use; a destroyed one is replaced by a new one at the next use.
#include <memory>

namespace mofan {

class TaskRunnerController {
public:
    static std::shared_ptr<TaskRunnerController> instance();

    // Prints "TaskRunnerController destroy", marks itself disposed and
    // forgets the instance.
    void destroy();
    bool isDisposed() const { return disposed_; }

private:
    bool disposed_ = false;
};

} // namespace mofan
