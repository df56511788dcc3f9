#pragma once
// The task page's detail panel: the selected task's overview, execution
// status, executing studio ("查看工作室"), points statistics and history
// under the "任务详情" header. While the task it shows runs it fetches it
// through the page's GlobalTaskApi at once and then on every 3 s tick of the
// app clock (a tick does not wait for an earlier poll), shows each answer and
// hands it to the page's GlobalTaskCubit (replaceTask); an answer that no
// longer runs ends the polling and the pulse. It keeps its own copy of the
// task and takes the host's only when its id, status or progress changed (or,
// on a host update, its advanced-model flag); a take-over of a running task
// polls at once, but the host handing back what a poll brought is none. An
// answer after the panel is gone changes nothing.
#include "studio_tasks/models/task_records.h"

#include "core/clock/timer_handle.h"

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class ClockAnimation;
class GlobalTaskApi;
class GlobalTaskCubit;
class RepeatWhileShown;

struct TaskPreviewPanelParams {
    Nullable<GlobalTask> task {};
    std::function<void()> onClose {};
    // Only for a task with at least one artifact.
    std::function<void()> onOpenKnowledge {};
    std::shared_ptr<GlobalTaskApi> taskApi {};
    // Where each answer goes.
    std::weak_ptr<GlobalTaskCubit> taskCubit {};
};

class TaskPreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPollMs = 3000;
    static constexpr qint64 kPulseMs = 1500;
    static constexpr qint64 kSlideMs = 400;
    static constexpr qint64 kFadeMs = 300;

    explicit TaskPreviewPanel(TaskPreviewPanelParams params, QWidget* parent = nullptr);
    ~TaskPreviewPanel() override;

    // The host's new inputs.
    void setParams(TaskPreviewPanelParams params);

    // What the panel shows: its own copy, else the host's task.
    Nullable<GlobalTask> shownTask() const;
    bool isPolling() const { return pollTimer_.isActive(); }
    // The pulse runs (the shown task runs).
    bool isPulsing() const;
    double pulseValue() const;
    // Every text the panel shows now, top to bottom.
    QStringList shownTexts() const;
    QWidget* content() const { return content_; }

    void refreshPolling();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startPolling();
    void stopPolling();
    void stopPulse();
    QCoro::Task<> pollTask(QString taskId);
    void render();
    void placeCard();

    TaskPreviewPanelParams params_;
    Nullable<GlobalTask> currentTask_;
    TimerHandle pollTimer_;
    QWidget* card_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    std::unique_ptr<ClockAnimation> slide_;
    std::unique_ptr<ClockAnimation> fade_;
    std::unique_ptr<ClockAnimation> pulse_;
    std::unique_ptr<RepeatWhileShown> pulseShown_; // after the pulse: it goes first
    bool pulsing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace mofan
