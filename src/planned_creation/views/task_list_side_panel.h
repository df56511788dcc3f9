#pragma once
// The 280 px column left of the planned-creation calendar: an overview of the
// shown month's tasks with their count, a filter (today, this week, this
// month, completed, not completed) in a list that opens and closes, three
// tiles counting today's, upcoming and completed tasks, and the filtered
// tasks grouped by day. A tapped task is selected on the page and opens the
// task detail panel beside its row. The panel owns no tasks: the page hands
// it the month's list at every change and hears every action.
#include "planned_creation/models/task_list_filter.h"
#include "planned_creation/views/task_detail_panel.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class ClockAnimation;
class GeneralText;
class SvgIcon;
class TapArea;
class TaskListPill;

class TaskListSidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr qint64 kFilterListMs = 300;

    // Given by the page at every rebuild.
    struct Inputs {
        // The tasks of the month the calendar shows.
        QList<ScheduledTask> tasks;
        // The calendar shows the month that holds today.
        bool isCurrentMonth = true;
        // Handed on to the task detail panel.
        QList<VirtualHuman> virtualHumans;
        QList<PlatformEntity> accounts;
    };
    struct Actions {
        std::function<void(ScheduledTask)> onSelectTask {};
        std::function<void(ScheduledTask)> onUpdateTask {};
        std::function<void(ScheduledTask)> onDeleteTask {};
        // Brings up the runner panel; the runner controller's showPanel when none.
        std::function<void()> onShowRunnerPanel {};
        TaskEditorServices editor {};
    };

    TaskListSidePanel(Actions actions, Inputs inputs, QWidget* parent = nullptr);
    ~TaskListSidePanel() override;

    // New inputs keep the chosen filter, except that leaving the current
    // month for another turns today's and this week's filter into this
    // month's.
    void setInputs(Inputs inputs);
    // What the task editor opened from the list takes, once the page knows.
    void setEditorServices(TaskEditorServices editor) { actions_.editor = std::move(editor); }

    TaskListFilter filter() const { return filter_; }
    bool isFilterListOpen() const { return filterOpen_; }
    // How far the filter list stands open (0 to 1) while it moves.
    double filterListOpening() const;

    // What the user sees and taps.
    QString overviewCountText() const;
    TapArea* filterHeader() const { return filterHeader_; }
    QString filterPillText() const;
    TapArea* filterOption(TaskListFilter filter) const;
    // First "今日任务", second "即将到来", third "已完成".
    TapArea* tile(int index) const { return tiles_.at(index); }
    QString tileCountText(int index) const;
    bool isTileHighlighted(int index) const;
    QString listPillText() const;
    QStringList groupLabels() const;
    // The rows in the order shown, and what each row's second line reads.
    QList<TapArea*> taskRows() const { return rows_; }
    QString rowTimeText(int index) const;
    // "暂无" and the filter's name while nothing is listed, else empty.
    QString emptyText() const;
    QScrollArea* listArea() const { return list_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Tile;
    struct Option;
    QWidget* buildOverview();
    QWidget* buildFilter();
    void chooseFilter(TaskListFilter filter);
    void toggleFilterList();
    void render();
    void renderList(const QDateTime& now);
    void openTask(const ScheduledTask& task, QWidget* row);

    Actions actions_;
    Inputs inputs_;
    TaskListFilter filter_ = TaskListFilter::today;
    bool filterOpen_ = false;
    std::unique_ptr<ClockAnimation> filterAnimation_;

    TaskListPill* countPill_ = nullptr;
    TapArea* filterHeader_ = nullptr;
    TaskListPill* filterPillBox_ = nullptr;
    SvgIcon* filterChevron_ = nullptr;
    QWidget* filterOptions_ = nullptr;
    QList<Option*> options_;
    QList<TapArea*> tiles_;
    QList<Tile*> tileParts_;
    TaskListPill* listPill_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* listContent_ = nullptr;
    QStringList groupLabels_;
    QList<TapArea*> rows_;
    QStringList rowTimes_;
    QString emptyText_;
};

} // namespace mofan
