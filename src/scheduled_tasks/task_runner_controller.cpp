#include "scheduled_tasks/task_runner_controller.h"

#include <QDebug>

namespace mofan {

namespace {
std::shared_ptr<TaskRunnerController>& current()
{
    static std::shared_ptr<TaskRunnerController> controller;
    return controller;
}
} // namespace

std::shared_ptr<TaskRunnerController> TaskRunnerController::instance()
{
    auto& controller = current();
    if (!controller || controller->disposed_)
        controller = std::make_shared<TaskRunnerController>();
    return controller;
}

QCoro::Task<> TaskRunnerController::refreshTaskList(bool force)
{
    Q_UNUSED(force);
    co_return;
}

void TaskRunnerController::destroy()
{
    qDebug().noquote() << "TaskRunnerController destroy";
    disposed_ = true;
    if (current().get() == this)
        current().reset();
}

} // namespace mofan
