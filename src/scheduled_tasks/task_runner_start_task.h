#pragma once
// Launch task: makes the scheduled-task runner of the run (which loads the
// user's tasks). Disposal destroys the runner's controller and disposes the
// runner.
#include "core/launch/launch_task.h"

namespace mofan {

class ServiceRegistry;

class TaskRunnerStartTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("TaskRunnerStartTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

private:
    ServiceRegistry* registry_ = nullptr;
};

} // namespace mofan
