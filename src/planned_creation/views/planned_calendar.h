#pragma once
// The month calendar of the planned-creation page: the header (the month's
// title between the previous and next chevrons, "今天", and today's date) and
// the grid of six weeks from Sunday under the weekday letters, whose day
// cells list the day's tasks as chips with their status dots below. The
// calendar owns no tasks: the page body hands it the month, the selected day
// and the tasks by day, and hears every action.
#include "planned_creation/models/planned_calendar_month.h"
#include "planned_creation/models/planned_day_tasks.h"

#include "kit/hover/tap_area.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;

namespace mofan {

class ClockAnimation;
class DayTaskChipList;
class DayTaskMarkers;
class GeneralText;

// What the calendar asks of the page body.
struct CalendarActions {
    std::function<void(QDate)> changeMonth {};
    std::function<void()> goToToday {};
    std::function<void(QDate)> selectDay {};
    std::function<void(QDate)> handleDayTap {};
    std::function<void(QDate)> openTaskEditorForDay {};
    // The task detail panel beside `anchor` (a day cell or a markers row).
    std::function<void(const Ref<ScheduledTask>&, QWidget* anchor)> showTaskPopup {};
    std::function<void(const Ref<ScheduledTask>&)> showTaskActions {};
};

class CalendarHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTransitionMs = 300;
    static inline const QString kTodayText = QStringLiteral("今天");

    CalendarHeader(QDate focusedMonth, CalendarActions actions, QWidget* parent = nullptr);
    ~CalendarHeader() override;

    // A month other than the last one given fades and slides the title in;
    // the title shows the month of the moment the run ends.
    void setFocusedMonth(QDate month);

    QDate displayedMonth() const { return displayedMonth_; }
    bool isAnimating() const { return animating_; }
    QString titleText() const;
    QString todayLineText() const;
    QWidget* previousButton() const { return previous_; }
    QWidget* nextButton() const { return next_; }
    QWidget* todayButton() const { return today_; }
    // How far the title's entrance has run (0 to 1).
    double transition() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showTitle();
    void refreshToday();

    CalendarActions actions_;
    QDate input_;
    QDate displayedMonth_;
    bool animating_ = false;
    std::unique_ptr<ClockAnimation> transition_;
    QWidget* navigation_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* todayLine_ = nullptr;
    QWidget* previous_ = nullptr;
    QWidget* next_ = nullptr;
    QWidget* today_ = nullptr;
};

// "日" to "六", spread evenly; the weekend's letters in red.
class WeekdayRow : public QWidget {
    Q_OBJECT
public:
    explicit WeekdayRow(QWidget* parent = nullptr);
    static QStringList letters();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One day of the shown month: its number, its task chips and status dots,
// the highlight of the selected day and of today, and the pill that offers
// a new task while the pointer is over it. A tap selects the day and opens
// the editor when the day has no task; a double tap always opens it.
class CalendarDayCell : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kPillMs = 150;
    static constexpr int kPillMinWidth = 80;
    static constexpr int kPillTextMinWidth = 100;
    static inline const QString kAddText = QStringLiteral("添加任务");
    static inline const QString kDoubleTapText = QStringLiteral("双击添加");

    struct Look {
        bool selected = false;
        bool today = false;
        bool hovered = false;
    };

    CalendarDayCell(const CalendarActions* actions, std::function<void(QDate, bool)> onHover,
                    QWidget* parent = nullptr);
    ~CalendarDayCell() override;

    // An invalid date makes the cell empty: nothing drawn, nothing done.
    void setDay(QDate date, PlannedTaskList tasks, Look look);
    void setLook(Look look);

    QDate date() const { return date_; }
    bool isEmptyDay() const { return !date_.isValid(); }
    const Look& look() const { return look_; }
    const PlannedTaskList& tasks() const { return tasks_; }
    DayTaskChipList* chips() const { return chips_; }
    DayTaskMarkers* markers() const { return markers_; }
    // The pill's text ("" without text, or while no pill shows).
    QString pillText() const;
    bool showsPill() const;
    // How far the pill has grown in (0 to 1).
    double pillProgress() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hoverChanged(bool hovered) override;
    void changeEvent(QEvent* event) override;

private:
    class Pill;
    void selectThen(std::function<void(QDate)> CalendarActions::*then);
    void placeChildren();
    void openDayList(DayTaskMarkers* markers);
    QRectF dayNumberBox() const;

    const CalendarActions* actions_;
    std::function<void(QDate, bool)> onHover_;
    QDate date_;
    PlannedTaskList tasks_;
    Look look_;
    DayTaskChipList* chips_ = nullptr;
    DayTaskMarkers* markers_ = nullptr;
    Pill* pill_ = nullptr;
};

// The weekday letters over six rows of seven cells, 4 px apart, scrolling
// when the rows are taller than the room. A cell is as tall as its width
// (0.7 of it in windows narrower than 1106 px). The grid fades in at its
// creation and at every change of month.
class CalendarGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;
    static constexpr qint64 kFadeMs = 300;

    CalendarGrid(QDate focusedMonth, CalendarActions actions, QWidget* parent = nullptr);
    ~CalendarGrid() override;

    void setInputs(QDate focusedMonth, QDate selectedDate, const PlannedTasksByDay& tasksByDay);

    QDate focusedMonth() const { return month_; }
    CalendarViewType viewType() const { return CalendarViewType::month; }
    // All 42 cells in order, the empty ones included.
    const std::vector<CalendarDayCell*>& cells() const { return cells_; }
    // The cell of a day of the shown month (the key "y-m-d"), else null.
    CalendarDayCell* cellFor(QDate date) const;
    CalendarDayCell* cellByKey(const QString& key) const;
    QDate hoveredDate() const { return hovered_; }
    // Width over height of the cells at the window's width.
    double cellAspectRatio() const;
    QScrollArea* scrollArea() const { return scroll_; }
    double fadeOpacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutCells();
    void refreshLooks();
    void hover(QDate date, bool entered);

    CalendarActions actions_;
    QDate month_;
    QDate selected_;
    QDate hovered_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    std::vector<CalendarDayCell*> cells_;
    QHash<QString, QPointer<CalendarDayCell>> cellKeys_;
    std::unique_ptr<ClockAnimation> fade_;
};

} // namespace mofan
