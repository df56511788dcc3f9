#pragma once
// What the runner panel shows in its detail area while a task runs: the
// hand-off view under the run's own publishing (opened when the publish step
// first asks for it, and dropped, which closes its publish state holder, with
// the host or when a run of another task asks), so nothing here touches the
// publish page's own.
#include "scheduled_tasks/views/task_execution_parts.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class TaskHandoffView;
class TaskRunnerController;

class ExecutionAreaHost : public QWidget {
    Q_OBJECT
public:
    ExecutionAreaHost(std::shared_ptr<TaskRunnerController> controller, TaskExecutionParts parts,
                      std::function<void(const QString&)> onCompleted,
                      std::function<void(const QString& taskId, const QString& errorText)> onFailed,
                      QWidget* parent = nullptr);
    ~ExecutionAreaHost() override;

    TaskHandoffView* handoff() const { return handoff_; }
    // Whether the run's publishing has been opened.
    bool publishingOpened() const { return publishing_ != nullptr; }

private:
    TaskExecutionParts parts_;
    std::shared_ptr<TaskRunPublishing> publishing_;
    QString publishingTaskId_;
    TaskHandoffView* handoff_ = nullptr;
};

} // namespace mofan
