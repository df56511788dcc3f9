#pragma once
// One day's planned tasks as the calendar draws them: the chip of a task
// (a small box tinted and framed in its status colour with a dot and the
// title), the scrolling list of a day's chips that a cell and the day's
// pop-up hold, and the status dots under a cell with a "+N" badge for the
// tasks without a dot of their own. All are painted, so a month of many
// tasks costs no widget per task.
#include "planned_creation/models/planned_day_tasks.h"

#include "kit/hover/tap_area.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace mofan {

// The look of one task's chip.
class DayTaskChip {
public:
    // Narrower chips get a smaller gap and text.
    static constexpr double kNarrowWidth = 60;
    static constexpr double kDot = 5;
    // Room below each chip.
    static constexpr double kSpacing = 2;

    // The height of a chip this wide (the title's line and its padding).
    static double height(const QWidget* host, double width);
    // Paints the chip into `box` with the host's theme.
    static void paint(QPainter& painter, const QRectF& box, const ScheduledTask& task, const QWidget* host);
};

// A day's chips, top to bottom in the day's order, scrolled by the wheel when
// they are taller than the list. A tap on a chip and a long press on it go to
// the owner with that chip's task.
class DayTaskChipList : public TapArea {
    Q_OBJECT
public:
    using TaskAction = std::function<void(const Ref<ScheduledTask>&)>;

    DayTaskChipList(TaskAction onTap, TaskAction onLongPress, QWidget* parent = nullptr);

    void setTasks(PlannedTaskList tasks);
    const PlannedTaskList& tasks() const { return tasks_; }

    // The height all chips take at the list's width.
    int contentHeight() const;
    int contentHeightForWidth(int width) const;
    // Where chip `index` lies now (scrolled), in the list's coordinates.
    QRectF chipRect(int index) const;
    int scrollOffset() const { return offset_; }
    // The task of the chip under `pos`, or -1.
    int chipAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool startsTap(const QPoint& pos) const override;
    void tap() override;
    void longPress() override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pitch() const;
    void clampOffset();
    void actOnPressedChip(const TaskAction& action);

    PlannedTaskList tasks_;
    TaskAction onTap_;
    TaskAction onLongPress_;
    int offset_ = 0;
};

// The status dots of a day: one per task up to the number that fit the
// width, then a "+N" badge in the primary colour for the rest. A tap asks
// the owner to open the day's list.
class DayTaskMarkers : public TapArea {
    Q_OBJECT
public:
    static constexpr double kDot = 6;
    static constexpr double kGap = 2;
    static constexpr double kPadding = 2;
    static constexpr double kBadgeHeight = 12;

    explicit DayTaskMarkers(std::function<void(DayTaskMarkers*)> onOpen, QWidget* parent = nullptr);

    void setTasks(PlannedTaskList tasks);
    const PlannedTaskList& tasks() const { return tasks_; }

    // How many dots fit the width (at least 1).
    int capacity() const;
    // The colours of the dots drawn, in order.
    QList<QColor> dotColors() const;
    // "+2", or empty when every task has its dot.
    QString badgeText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void tap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        QRectF box;
        int task = -1; // -1: the badge
    };
    QList<Item> layoutItems(double width) const;
    double badgeWidth(int capacity) const;

    PlannedTaskList tasks_;
    std::function<void(DayTaskMarkers*)> onOpen_;
};

} // namespace mofan
