#pragma once
// The runner's button in the header: while idle the time until the next task
// and the number of today's tasks still waiting, while a task runs the step it
// has reached; hovering opens a tooltip with details (or the runner's message
// of the moment), and a click opens or closes the runner panel.
#include "scheduled_tasks/models/task_runner_state.h"
#include "scheduled_tasks/models/task_view_sources.h"
#include "scheduled_tasks/views/next_task_views.h"

#include "core/clock/timer_handle.h"
#include "kit/hover/tap_area.h"
#include "records/broadcast.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;

namespace mofan {

class ClockAnimation;
class SvgIcon;
class TaskRunnerController;

// The remaining time to the next task in units, and its short form in the
// button: "3d", "2:05", "04:09", or "即将" once the time has passed.
struct RunnerCountdown {
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    QString compactText;
    bool operator==(const RunnerCountdown&) const = default;
};
RunnerCountdown runnerCountdownOf(qint64 remainingMs);

// The tooltip's chips: days, hours and minutes from the largest unit that is
// not 0, seconds always (two digits).
QList<TaskCountdownBox> runnerTooltipChips(const RunnerCountdown& countdown);

// The tooltip's title for the runner's state, the number of tasks waiting and
// the name of the next task's virtual human (empty for none).
QString runnerTooltipTitle(const TaskRunnerState& state, int pendingCount, const QString& nextVirtualHumanName);

// The tooltip's bubble: white text on its background, chips below the title.
class RunnerIndicatorTooltip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 240;
    explicit RunnerIndicatorTooltip(QWidget* parent = nullptr);

    void setContent(const QString& text, const QList<TaskCountdownBox>& chips, const QColor& background);
    QString text() const;
    QStringList chipTexts() const;
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QWidget* chipRow_ = nullptr;
    QList<TaskCountdownBox> chips_;
    QColor background_;
};

class RunnerIndicator : public TapArea {
    Q_OBJECT
public:
    // `loadVirtualHumans` finds the next task's virtual human for the tooltip.
    RunnerIndicator(std::shared_ptr<TaskRunnerController> controller, TaskVirtualHumanLoader loadVirtualHumans,
                    QWidget* parent = nullptr);
    ~RunnerIndicator() override;

    // What the button shows now.
    QString compactText() const { return countdown_.compactText; }
    const RunnerCountdown& countdown() const { return countdown_; }
    // The badge's text; empty when no badge shows.
    QString badgeText() const;
    bool showsExecuting() const { return isExecuting_; }
    // The step label while executing, else empty.
    QString stepLabel() const;
    // The fill as painted once the change of look has ended.
    QColor targetFill() const;
    bool isCountdownRunning() const { return countdownTimer_.isActive(); }
    std::optional<QString> nextVirtualHumanName() const;
    // The open tooltip, or nullptr.
    RunnerIndicatorTooltip* tooltip() const { return tooltip_; }

    QSize sizeHint() const override;

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onControllerChanged();
    void startCountdown();
    void updateCountdown();
    void clearCountdown();
    void lookUpNextVirtualHuman();
    void rebuild();
    void placeIcons();
    void openTooltip();
    void closeTooltip();
    void refreshTooltip();
    QSize idleSize() const;
    QSize executingSize() const;

    std::shared_ptr<TaskRunnerController> controller_;
    TaskVirtualHumanLoader loadVirtualHumans_;
    Subscription listening_;
    RunnerCountdown countdown_;
    TimerHandle countdownTimer_;
    TimerHandle firstUpdate_;
    std::optional<TaskVirtualHuman> nextVirtualHuman_;
    bool loadingVirtualHuman_ = false;
    Subscription lookup_;
    QPointer<QWidget> tooltipEntry_;
    QPointer<RunnerIndicatorTooltip> tooltip_;
    bool isExecuting_ = false;
    TaskExecutionStep step_ = TaskExecutionStep::none;
    int pending_ = 0;
    std::optional<QDateTime> nextTaskTime_;
    std::unique_ptr<ClockAnimation> look_;
    SvgIcon* calendar_ = nullptr;
    SvgIcon* stepIcon_ = nullptr;
    TaskExecutionStep stepIconStep_ = TaskExecutionStep::none;
};

} // namespace mofan
