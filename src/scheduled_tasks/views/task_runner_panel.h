#pragma once
// The runner panel over the main window: today's tasks by day on the left,
// and on the right the running task under a veil, the next task, a previewed
// task or a hint. `TaskRunnerRoot` is the frame's topmost layer: it holds the
// panel (zero-sized while the controller keeps it hidden, so the page beneath
// keeps the pointer) and the runner's message banner, which shows even then.
#include "scheduled_tasks/models/scheduled_task.h"
#include "scheduled_tasks/models/task_view_sources.h"
#include "scheduled_tasks/views/task_execution_parts.h"

#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QVBoxLayout;

namespace mofan {

class ClockAnimation;
class GeneralText;
class RunnerTaskList;
class TaskRunnerController;

struct TaskRunnerPanelSources {
    TaskVirtualHumanLoader virtualHumans;
    TaskPublishAccountLoader accounts;
    TaskExecutionParts execution;
    // Opens a page with its route extras (goToPage in the app).
    std::function<void(const QString& path, const QVariantMap& extra)> navigate;
};

// A runner message that tells of a failure: it names an error or a failure.
bool isRunnerFailureMessage(const QString& text);

class RunnerMessageBanner : public QWidget {
    Q_OBJECT
public:
    explicit RunnerMessageBanner(QWidget* parent = nullptr);
    void setMessage(const QString& text);
    QString text() const;
    bool isFailure() const { return failure_; }
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool failure_ = false;
    GeneralText* text_ = nullptr;
    QWidget* icon_ = nullptr;
};

class TaskRunnerPanel : public QWidget {
    Q_OBJECT
public:
    enum class Detail { none, execution, nextTask, placeholder, upcoming, preview };
    static constexpr qint64 kDateCheckMs = 180 * 1000;
    static constexpr qint64 kCreateDelayMs = 50;
    static constexpr int kListWidth = 260;

    TaskRunnerPanel(std::shared_ptr<TaskRunnerController> controller, TaskRunnerPanelSources sources,
                    QWidget* parent = nullptr);
    ~TaskRunnerPanel() override;

    QString titleText() const;
    QString countText() const;
    bool showsExecutingChip() const;
    // "N个待执行", empty while no task is scheduled.
    QString pendingText() const;
    bool isEmptyState() const;
    RunnerTaskList* taskList() const { return list_; }
    Detail detail() const { return detail_; }
    QWidget* detailView() const { return detailView_; }
    // The task the detail area shows (preview or countdown card).
    std::optional<ScheduledTask> detailTask() const { return detailTask_; }
    QWidget* executionVeil() const { return veil_; }

    const QList<TaskVirtualHuman>& virtualHumans() const { return virtualHumans_; }
    const QList<TaskPublishAccount>& platformAccounts() const { return platformAccounts_; }
    QDateTime lastCheckedDate() const { return lastCheckedDate_; }
    bool isLoadingData() const { return isLoadingData_; }

    // The header's and the empty state's buttons.
    void createTask();
    void refreshTasks();
    void closePanel();

private:
    void rebuild();
    void rebuildHeader();
    void rebuildBody();
    void showDetail(Detail detail, const std::optional<ScheduledTask>& task, const QString& key);
    void onVisibilityChanged(bool visible);
    void checkDateChangeOnTick();
    void checkDateChangeOnShow();
    void loadPanelData();

    std::shared_ptr<TaskRunnerController> controller_;
    TaskRunnerPanelSources sources_;
    Subscription listening_;
    Subscription humansLoad_;
    Subscription accountsLoad_;
    TimerHandle dateCheckTimer_;
    TimerHandle createTimer_;
    QList<TaskVirtualHuman> virtualHumans_;
    QList<TaskPublishAccount> platformAccounts_;
    bool isLoadingData_ = false;
    QDateTime lastCheckedDate_;

    GeneralText* title_ = nullptr;
    GeneralText* count_ = nullptr;
    QWidget* executingChip_ = nullptr;
    QWidget* pendingChip_ = nullptr;
    GeneralText* pending_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* columns_ = nullptr;
    RunnerTaskList* list_ = nullptr;
    QWidget* detailArea_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QWidget* detailView_ = nullptr;
    QWidget* veil_ = nullptr;
    Detail detail_ = Detail::none;
    QString detailKey_;
    std::optional<ScheduledTask> detailTask_;
};

class TaskRunnerRoot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBannerTop = 70;
    static constexpr qint64 kEntranceMs = 300;
    static constexpr int kEntranceRise = 80;

    TaskRunnerRoot(std::shared_ptr<TaskRunnerController> controller, TaskRunnerPanelSources sources,
                   QWidget* parent = nullptr);
    ~TaskRunnerRoot() override;

    TaskRunnerPanel* panel() const { return panel_; }
    RunnerMessageBanner* banner() const { return banner_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::shared_ptr<TaskRunnerController> controller_;
    Subscription listening_;
    TaskRunnerPanel* panel_ = nullptr;
    RunnerMessageBanner* banner_ = nullptr;
    std::unique_ptr<ClockAnimation> entrance_;
    QGraphicsOpacityEffect* panelFade_ = nullptr;
    QGraphicsOpacityEffect* bannerFade_ = nullptr;
};

} // namespace mofan
