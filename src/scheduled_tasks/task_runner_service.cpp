#include "scheduled_tasks/task_runner_service.h"

#include <QDebug>

namespace mofan {

TaskRunnerService::TaskRunnerService() = default;

TaskRunnerService::~TaskRunnerService() = default;

void TaskRunnerService::dispose()
{
    qDebug().noquote() << "TaskRunnerService dispose";
    disposed_ = true;
}

} // namespace mofan
