#pragma once
// Carries a run the runner has begun through the execution area: moves it on
// from `starting` one posted step after it sees it (never tied to painting,
// so it works with the panel hidden), lets instant creation write the article
// without the user, completes a task that does not publish with the
// creation's result, sends one that publishes to the publish step, and fails
// the task on a creation error. It shows the view the runner's step calls for.
#include "scheduled_tasks/models/task_run_context.h"
#include "scheduled_tasks/views/task_execution_parts.h"

#include "records/broadcast.h"
#include "records/json_fwd.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace mofan {

class TaskRunnerController;

class TaskHandoffView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, noRunningTask, starting, executing, publishStep, completed, failed, runView };

    struct Inputs {
        std::shared_ptr<TaskRunnerController> controller;
        std::shared_ptr<TaskCreationViewMaker> creation;
        // The run's publishing, held by the execution area.
        std::function<std::weak_ptr<TaskRunPublishing>(const QString& taskId)> publishing;
        std::function<void(const QString& taskId, const QString& errorText)> onFailed;
    };

    explicit TaskHandoffView(Inputs inputs, QWidget* parent = nullptr);
    ~TaskHandoffView() override;

    const TaskRunContext& runContext() const { return runContext_; }
    bool advanceScheduled() const { return advanceScheduled_; }
    Shown shown() const { return shown_; }
    QWidget* shownView() const { return view_; }

    // The creation's callbacks; an answer for a task other than the runner's
    // current one changes nothing.
    void onTaskContentCreated(const QString& taskId, const Json& result, const std::optional<QStringList>& images);
    void onCreationError(const QString& taskId, const QString& errorText);

private:
    void rebuild();
    void takeCurrentTask();
    void scheduleAdvance();
    void show(Shown shown, const QString& taskId, const QString& detail, const std::function<QWidget*()>& make);

    Inputs inputs_;
    Subscription listening_;
    TaskRunContext runContext_;
    bool advanceScheduled_ = false;
    Shown shown_ = Shown::nothing;
    QString shownTaskId_;
    QString shownDetail_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* view_ = nullptr;
};

} // namespace mofan
