/*
 * Shows one view at a time for the step the runner is in and carries the created article from the
 * creation step to the publish step. Each notification of the runner leads to rebuild(), which
 * picks the view, and show() replaces the old one only when its kind, task or detail has changed.
 * The run's content, title and images are kept in runContext_, filled when the creation answers
 * and read when the later views are made. A starting run is moved on to executing from here,
 * through two posted steps.
 */
#include "scheduled_tasks/views/task_handoff_view.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/theme/spacing_steps.h"
#include "records/json.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/task_execution_views.h"
#include "scheduled_tasks/views/task_publish_step_view.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kHandoffRunViewGap = spaceStep::kLg;

// Keep the controller for the whole report.
QCoro::Task<> finishCreatedTask(std::shared_ptr<TaskRunnerController> controller, Json result)
{
    // The result is held by value in the coroutine's frame, because the reference given to the
    // creation's callback need not live until the report is done.
    co_await controller->finishTaskWithResult(std::move(result));
}

QCoro::Task<> failCreatedTask(std::shared_ptr<TaskRunnerController> controller, QString errorText)
{
    co_await controller->failTaskWithError(std::move(errorText));
}

// The creation's outcome when the hand-off went before it came (its area was
// rebuilt): the runner still tells the server how the task ended. A task that
// publishes needs the publish step shown here, so its run is left to the
// runner's time-out.
void reportWithoutHandoff(const std::shared_ptr<TaskRunnerController>& controller, const QString& taskId,
                          const std::optional<Json>& result, const QString& errorText)
{
    if (controller->isDisposed())
        return;
    const std::optional<ScheduledTask> current = controller->runnerState().currentTask;
    // An answer for another task than the current one belongs to a run that has ended and is
    // dropped.
    if (!current || current->id != taskId)
        return;
    // No result means that the creation failed; errorText counts in this case alone.
    if (!result) {
        runDetached(failCreatedTask(controller, errorText));
        return;
    }
    if (current->shouldPublish) {
        qDebug().noquote() << QStringLiteral("执行区域已关闭，任务无法发布: ") + taskId;
        return;
    }
    runDetached(finishCreatedTask(controller, *result));
}

// A widget showing nothing; the area stays empty.
QWidget* emptyBox(QWidget* parent)
{
    return new QWidget(parent);
}

} // namespace

TaskHandoffView::TaskHandoffView(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // Nothing shown yet: the first rebuild always places a view.
    shownDetail_ = QStringLiteral("\x01");
    runContext_.createdAt = Clock::instance().now();
    if (inputs_.controller && !inputs_.controller->isDisposed()) {
        // The record is taken before listening and before the first rebuild, since the views made
        // there read it.
        takeCurrentTask();
        listening_ = inputs_.controller->listen([this] { rebuild(); });
    }
    rebuild();
}

TaskHandoffView::~TaskHandoffView() = default;

// Starts a new record when the task's id changes and keeps the present one otherwise, because it
// may already hold this run's content, title and images. Without a current task the last record
// stays. The controller must not be null.
void TaskHandoffView::takeCurrentTask()
{
    const std::optional<ScheduledTask> current = inputs_.controller->runnerState().currentTask;
    if (current && (!runContext_.task || runContext_.taskId() != current->id))
        runContext_ = TaskRunContext::forTask(*current, Clock::instance().now());
}

// Posted, so that the step is not changed from inside the notification that called rebuild(). The
// flag stays set until the chain ends, which keeps further notifications in the starting step from
// posting a second move.
void TaskHandoffView::scheduleAdvance()
{
    advanceScheduled_ = true;
    QPointer<TaskHandoffView> self(this);
    // After the current step: a fresh record for the run, then, one posted
    // step later, the move to `executing`, unless the run has moved on.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            auto controller = self->inputs_.controller;
            const TaskRunnerState state = controller->runnerState();
            if (!state.isExecuting || !state.currentTask) {
                self->advanceScheduled_ = false;
                return;
            }
            // Replaced even when the id is the same: if a task runs twice in a row,
            // takeCurrentTask() sees no change of id and would keep the first run's article.
            self->runContext_ = TaskRunContext::forTask(*state.currentTask, Clock::instance().now());
            const QString taskId = state.currentTask->id;
            QMetaObject::invokeMethod(
                self,
                [self, taskId] {
                    if (!self)
                        return;
                    // Cleared before the step is changed, so a later run that enters starting can
                    // be scheduled again.
                    self->advanceScheduled_ = false;
                    auto c = self->inputs_.controller;
                    const TaskRunnerState now = c->runnerState();
                    // The run may have been stopped, replaced or moved on between the two posted
                    // steps; then its step is left alone.
                    if (now.isExecuting && now.currentTask && now.currentTask->id == taskId &&
                        now.step == TaskExecutionStep::starting)
                        c->setExecutionStep(TaskExecutionStep::executing, 20);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// Safe to repeat for the same state, as show() leaves a matching view in place. The record is
// brought up to date before a view is chosen, because some of the makers read it.
void TaskHandoffView::rebuild()
{
    auto controller = inputs_.controller;
    if (!controller || controller->isDisposed()) {
        show(Shown::nothing, {}, {}, [this] { return emptyBox(this); });
        return;
    }
    takeCurrentTask();
    const TaskRunnerState state = controller->runnerState();
    if (state.isExecuting && state.step == TaskExecutionStep::starting && !advanceScheduled_)
        scheduleAdvance();
    if (!state.isExecuting || !state.currentTask) {
        show(Shown::noRunningTask, {}, {}, [this] { return new NoRunningTaskView(this); });
        return;
    }
    const ScheduledTask task = *state.currentTask;
    switch (state.step) {
    case TaskExecutionStep::starting:
        show(Shown::starting, task.id, {}, [this, task] { return new TaskStartingView(task, this); });
        return;
    case TaskExecutionStep::executing:
        // Keyed by the task's id and not by progress, so progress notifications do not rebuild the
        // view and start the creation over.
        show(Shown::executing, task.id, {}, [this, task, controller] {
            // The creation may answer after this view is gone. The callbacks hold it weakly and
            // the controller strongly, so the outcome can still be reported then.
            QPointer<TaskHandoffView> self(this);
            TaskCreationCallbacks callbacks;
            callbacks.created = [self, controller](const QString& taskId, const Json& result,
                                                   const std::optional<QStringList>& images) {
                if (self)
                    self->onTaskContentCreated(taskId, result, images);
                else
                    reportWithoutHandoff(controller, taskId, result, QString());
            };
            callbacks.failed = [self, controller](const QString& taskId, const QString& errorText) {
                if (self)
                    self->onCreationError(taskId, errorText);
                else
                    reportWithoutHandoff(controller, taskId, std::nullopt, errorText);
            };
            return new TaskExecutingView(controller, task, inputs_.creation, std::move(callbacks), this);
        });
        return;
    case TaskExecutionStep::creating:
        // The record is read once, when the view is made, so the creation's content has to be
        // stored before the runner enters this step.
        show(Shown::publishStep, task.id, {}, [this, task, controller] {
            const TaskRunContext& context = runContext_;
            std::optional<QString> content;
            if (context.content)
                content = *context.content;
            std::optional<QString> title;
            if (context.title)
                title = *context.title;
            std::optional<QStringList> images;
            if (context.images)
                images = *context.images;
            // The publish step gets a weak reference, so it does not keep the run's publishing
            // open; without a source the reference is empty.
            std::weak_ptr<TaskRunPublishing> publishing =
                inputs_.publishing ? inputs_.publishing(task.id) : std::weak_ptr<TaskRunPublishing>();
            return new TaskPublishStepView(controller, task, content, title, images, publishing, this);
        });
        return;
    case TaskExecutionStep::completed:
        show(Shown::completed, task.id, {}, [this, task] {
            std::optional<QString> title;
            if (runContext_.title)
                title = *runContext_.title;
            return new TaskResultView(task, true, std::nullopt, title, this);
        });
        return;
    case TaskExecutionStep::failed: {
        const std::optional<QString> message = state.message;
        // The message lives for one state only; the box stays once shown.
        if (shown_ == Shown::failed && shownTaskId_ == task.id && !message)
            return;
        // The message is part of the key, so a different error for the same task replaces the box.
        // A missing one counts as an empty key, yet the view still receives it as missing and
        // shows no error box.
        show(Shown::failed, task.id, message.value_or(QString()),
             [this, task, message] { return new TaskResultView(task, false, message, std::nullopt, this); });
        return;
    }
    case TaskExecutionStep::none:
    case TaskExecutionStep::timeout:
        // Fills in the virtual human from the task only if the record has none; a value already
        // there is kept.
        if (!runContext_.virtualHumanId)
            runContext_ = runContext_.withVirtualHumanId(task.virtualHumanId);
        show(Shown::runView, task.id, {}, [this, task, controller] {
            auto* run = new QWidget(this);
            auto* column = new QVBoxLayout(run);
            column->setSpacing(kHandoffRunViewGap);
            column->addWidget(new TaskStepHeader(controller, task, run));
            column->addWidget(new TaskProgressView(controller, run));
            column->addWidget(new StopTaskButton(controller, run));
            column->addStretch(1);
            return run;
        });
        return;
    }
}

// Kind, task id and detail together identify what is shown. If all three match, make is not called
// and the view keeps its state.
void TaskHandoffView::show(Shown shown, const QString& taskId, const QString& detail,
                           const std::function<QWidget*()>& make)
{
    if (shown == shown_ && taskId == shownTaskId_ && detail == shownDetail_)
        return;
    // Stored before make() runs, so a rebuild for the same state during the making finds a match
    // and returns.
    shown_ = shown;
    shownTaskId_ = taskId;
    shownDetail_ = detail;
    if (view_) {
        // Later: the old view may be the one whose callback brought us here.
        view_->hide();
        view_->deleteLater();
    }
    // The old view may still be in the layout until it is deleted, but being hidden it takes no
    // space beside the new one.
    view_ = make();
    layout_->addWidget(view_, 1);
    // Qt does not show a child by itself when it is created under a parent already on screen.
    view_->show();
}

// Stores the creation's outcome, then either finishes the run or moves it to the publish step. An
// answer for a task that is no longer current changes nothing.
void TaskHandoffView::onTaskContentCreated(const QString& taskId, const Json& result,
                                           const std::optional<QStringList>& images)
{
    auto controller = inputs_.controller;
    const std::optional<ScheduledTask> current = controller->runnerState().currentTask;
    if (!current || current->id != taskId)
        return;
    takeCurrentTask();
    Nullable<QString> content;
    // The types are checked before reading, because get() throws on a value that is not a string.
    // A missing or odd content leaves it null.
    if (result.is_object() && result.contains("content") && result["content"].is_string())
        content = QString::fromStdString(result["content"].get<std::string>());
    // The task's own title is the fallback: a result with the number 5 as title keeps the task's
    // title.
    QString title = current->title;
    if (result.is_object() && result.contains("title") && result["title"].is_string())
        title = QString::fromStdString(result["title"].get<std::string>());
    Nullable<QStringList> imageList;
    if (images)
        imageList = *images;
    // This must come before the step changes below, since the publish view takes content, title
    // and images from the record and the success view takes the title.
    runContext_ = runContext_.withCreation(content, title, imageList);
    if (!current->shouldPublish) {
        runDetached(finishCreatedTask(controller, result));
        return;
    }
    controller->setExecutionStep(TaskExecutionStep::creating, 75);
}

// Records the error, tells the onFailed listener if there is one and then reports to the runner.
// As with a created article, a late error of another task is dropped.
void TaskHandoffView::onCreationError(const QString& taskId, const QString& errorText)
{
    auto controller = inputs_.controller;
    const std::optional<ScheduledTask> current = controller->runnerState().currentTask;
    if (!current || current->id != taskId)
        return;
    takeCurrentTask();
    runContext_ = runContext_.withMessage(errorText);
    if (inputs_.onFailed)
        inputs_.onFailed(taskId, errorText);
    runDetached(failCreatedTask(controller, errorText));
}

} // namespace mofan
