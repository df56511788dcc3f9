#pragma once
// The two views of the runner panel's detail area for a task still waiting
// for its time: the runner's next task with the remaining time in words
// (`NextTaskView`), and one previewed task that is not the next one with the
// remaining time in boxes (`UpcomingTaskCard`), which says when that time has
// passed. Both only start a run through the controller; each keeps its own
// countdown timer on the app clock.
#include "scheduled_tasks/models/scheduled_task.h"

#include "core/clock/timer_handle.h"
#include "kit/hover/tap_area.h"
#include "records/broadcast.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace mofan {

class GeneralText;
class SvgIcon;
class TaskRunnerController;

// The remaining time in words: "2天 3小时", "59分钟 59秒", "45秒"; a time
// already past reads as its negative seconds ("-30秒").
QString nextTaskCountdownText(qint64 remainingMs);

struct TaskCountdownBox {
    QString number; // at least two digits
    QString unit;
    bool operator==(const TaskCountdownBox&) const = default;
};
// Under one day hours, minutes and seconds; from one day on days, hours and
// minutes. The sign is dropped: a passed time counts up again.
QList<TaskCountdownBox> upcomingCountdownBoxes(qint64 remainingMs);

// A rounded button filled with one colour, a white glyph and a white text.
class TaskFilledButton : public TapArea {
    Q_OBJECT
public:
    TaskFilledButton(const QByteArray& glyphSvg, const QString& text, QColor fill, std::function<void()> onTap,
                     QWidget* parent = nullptr);
    QString text() const { return text_; }
    QColor fill() const { return fill_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor fill_;
    SvgIcon* glyph_ = nullptr;
};

class NextTaskView : public QWidget {
    Q_OBJECT
public:
    explicit NextTaskView(std::shared_ptr<TaskRunnerController> controller, QWidget* parent = nullptr);
    ~NextTaskView() override;

    // Nothing is shown: the runner has no next task time.
    bool isEmptyView() const;
    QString countdownText() const { return countdownText_; }
    QString titleText() const;
    QString plannedTimeText() const;
    TaskFilledButton* runButton() const { return run_; }

private:
    void refresh();
    void runNow();

    std::shared_ptr<TaskRunnerController> controller_;
    Subscription listening_;
    TimerHandle tickTimer_;
    QDateTime now_;
    QString countdownText_;
    QWidget* body_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* countdown_ = nullptr;
    GeneralText* planned_ = nullptr;
    TaskFilledButton* run_ = nullptr;
};

class UpcomingTaskCard : public QWidget {
    Q_OBJECT
public:
    UpcomingTaskCard(ScheduledTask task, std::shared_ptr<TaskRunnerController> controller, QWidget* parent = nullptr);
    ~UpcomingTaskCard() override;

    bool isOverdue() const { return overdue_; }
    // "距离任务开始还有", or "任务已超时" once the time has passed.
    QString stateText() const;
    QColor stateColor() const;
    // The boxes as read: number, a blank and the unit ("01 天").
    QStringList boxTexts() const;
    QString timeText() const;
    TaskFilledButton* runButton() const { return run_; }

private:
    void refresh();
    void runNow();

    ScheduledTask task_;
    std::shared_ptr<TaskRunnerController> controller_;
    TimerHandle refreshTimer_;
    qint64 remainingMs_ = 0;
    bool overdue_ = false;
    QList<TaskCountdownBox> boxes_;
    SvgIcon* stateIcon_ = nullptr;
    GeneralText* state_ = nullptr;
    GeneralText* time_ = nullptr;
    QWidget* boxRow_ = nullptr;
    TaskFilledButton* run_ = nullptr;
};

} // namespace mofan
