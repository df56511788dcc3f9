#pragma once
// The runner panel's left column: today's tasks grouped by day, one card per
// task with its time, status, title and virtual human, the marks of the
// running, previewed and overdue task, and the task's actions (quick run and
// a menu of run, cancel and delete). The column keeps no state: it is built
// again from the controller whenever the controller notifies.
#include "scheduled_tasks/models/scheduled_task.h"
#include "scheduled_tasks/models/task_view_sources.h"

#include "kit/hover/tap_area.h"
#include "kit/overlay/anchored_panel_entry.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace mofan {

class GeneralText;
class TaskRunnerController;
struct AppTheme;

// A scheduled task more than five minutes past its time.
bool isRunnerTaskOverdue(const ScheduledTask& task, const QDateTime& now);

// The tasks of one day, keyed "yyyy-MM-dd", in time order.
struct RunnerTaskDay {
    QString key;
    QList<ScheduledTask> tasks;
};
// Sorted by time and grouped by local day, the earlier day first.
QList<RunnerTaskDay> runnerTaskDays(const QList<ScheduledTask>& tasks);
// "2025-03-01" -> "2025年03月01日".
QString runnerDayHeaderText(const QString& key);

// The colour a card gives a stored status.
QColor runnerStatusColor(TaskStatus status, const AppTheme& theme);

enum class RunnerTaskAction { runNow, cancel, remove };
// The menu's items for a status, in their order.
QList<RunnerTaskAction> runnerMenuActionsOf(TaskStatus status);
QString runnerTaskActionText(RunnerTaskAction action);

class RunnerTaskCard : public TapArea {
    Q_OBJECT
public:
    RunnerTaskCard(ScheduledTask task, std::shared_ptr<TaskRunnerController> controller,
                   const QList<TaskVirtualHuman>& humans, const QDateTime& now, QWidget* parent = nullptr);
    ~RunnerTaskCard() override;

    const ScheduledTask& task() const { return task_; }
    bool isRunning() const { return running_; }
    bool isPreviewed() const { return previewed_; }
    bool isOverdue() const { return overdue_; }
    QString timeText() const;
    QColor timeColor() const;
    QString statusText() const;
    QColor statusColor() const { return statusColor_; }
    // The card's frame colour (invalid for the plain light grey frame).
    QColor accent() const { return accent_; }
    QString virtualHumanName() const;
    bool showsOverdueNote() const { return overdueNote_ != nullptr; }
    // Null when the task cannot be run from the card.
    QWidget* quickRunButton() const { return quickRun_; }
    QWidget* menuButton() const { return menuButton_; }

    // The quick-run button's action.
    void runQuickly();
    // Opens the menu at its button; the open menu, or null.
    AnchoredPanelEntry* openMenu();
    AnchoredPanelEntry* menu() const { return menu_; }
    // Runs a menu item as the menu does.
    void chooseAction(RunnerTaskAction action);

protected:
    bool startsTap(const QPoint& pos) const override;
    void tap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ScheduledTask task_;
    std::shared_ptr<TaskRunnerController> controller_;
    bool running_ = false;
    bool previewed_ = false;
    bool overdue_ = false;
    QColor statusColor_;
    QColor accent_;
    std::optional<TaskVirtualHuman> human_;
    GeneralText* time_ = nullptr;
    GeneralText* status_ = nullptr;
    QWidget* overdueNote_ = nullptr;
    QWidget* quickRun_ = nullptr;
    QWidget* menuButton_ = nullptr;
    QPointer<AnchoredPanelEntry> menu_;
};

class RunnerTaskList : public QWidget {
    Q_OBJECT
public:
    RunnerTaskList(std::shared_ptr<TaskRunnerController> controller, QWidget* parent = nullptr);

    // Builds the column again from the controller's state.
    void rebuild(const QList<TaskVirtualHuman>& humans);
    QList<RunnerTaskCard*> cards() const;
    RunnerTaskCard* cardOf(const QString& taskId) const;
    QStringList dayHeaders() const;

private:
    std::shared_ptr<TaskRunnerController> controller_;
    QWidget* content_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    // What the cards were built from.
    QStringList shown_;
    bool built_ = false;
};

} // namespace mofan
