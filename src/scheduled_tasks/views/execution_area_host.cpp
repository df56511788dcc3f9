/*
 * Sets up the hand-off view and supplies what it asks for through callbacks. The host keeps the
 * owning pointer to the publishing, while the view gets a weak one, so dropping it here is enough
 * to end it for both.
 */
#include "scheduled_tasks/views/execution_area_host.h"

#include "scheduled_tasks/views/task_handoff_view.h"

#include <QVBoxLayout>

namespace mofan {

ExecutionAreaHost::ExecutionAreaHost(std::shared_ptr<TaskRunnerController> controller, TaskExecutionParts parts,
                                     std::function<void(const QString&)> /*onCompleted*/,
                                     std::function<void(const QString& taskId, const QString& errorText)> onFailed,
                                     QWidget* parent)
    : QWidget(parent), parts_(std::move(parts))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TaskHandoffView::Inputs inputs;
    inputs.controller = std::move(controller);
    // Taken from parts_, as the parameter has already been moved from.
    inputs.creation = parts_.creation;
    inputs.publishing = [this](const QString& taskId) -> std::weak_ptr<TaskRunPublishing> {
        // Each run publishes on its own: a new run drops the last one's.
        if ((!publishing_ || publishingTaskId_ != taskId) && parts_.openPublishing) {
            // Released before the next one is opened, so the host does not hold two at once.
            publishing_.reset();
            publishing_ = parts_.openPublishing();
            publishingTaskId_ = taskId;
        }
        return publishing_;
    };
    inputs.onFailed = std::move(onFailed);
    handoff_ = new TaskHandoffView(std::move(inputs), this);
    layout->addWidget(handoff_);
}

// Child widgets would otherwise be deleted by the QWidget base, after publishing_ and the other
// members the callback uses are gone.
ExecutionAreaHost::~ExecutionAreaHost()
{
    // The views go first: nothing below may outlive the run's publishing.
    delete handoff_;
    handoff_ = nullptr;
    publishing_.reset();
}

} // namespace mofan
