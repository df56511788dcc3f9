#pragma once
// The list of one day's tasks that the day's status dots open: a card beside
// the dots over a see-through layer that closes it when tapped, headed by the
// date, the number of tasks and a close button, over the day's chips. A chip
// closes the card first and then opens the task (a tap) or its actions (a
// long press).
#include "planned_creation/models/planned_day_tasks.h"

#include <QDate>
#include <QWidget>

#include <functional>

namespace mofan {

class DayTaskChipList;
class GeneralText;
class ScaleFadeIn;
class TooltipIconButton;

class DayTasksPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kEntranceMs = 250;
    static constexpr double kEntranceScale = 0.95;
    static inline const QString kCloseTip = QStringLiteral("关闭");

    struct Params {
        QDate date;
        PlannedTaskList tasks;
        std::function<void(const Ref<ScheduledTask>&)> onOpen {};
        std::function<void(const Ref<ScheduledTask>&)> onMenu {};
    };

    explicit DayTasksPopup(Params params, QWidget* parent = nullptr);

    QString dateText() const;
    QString countText() const;
    DayTaskChipList* chips() const { return chips_; }
    TooltipIconButton* closeButton() const { return close_; }
    ScaleFadeIn* entrance() const { return entrance_; }

    void closePopup();
    // Set by whoever shows the pop-up.
    void setCloser(std::function<void()> closer) { closer_ = std::move(closer); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
    std::function<void()> closer_;
    GeneralText* date_ = nullptr;
    GeneralText* count_ = nullptr;
    DayTaskChipList* chips_ = nullptr;
    TooltipIconButton* close_ = nullptr;
    ScaleFadeIn* entrance_ = nullptr;
};

// Shows the pop-up beside `anchor` (the day's markers row) at
// dayTasksPopupGeometry; nothing while the anchor has no laid-out box.
DayTasksPopup* showDayTasksPopup(QWidget* anchor, DayTasksPopup::Params params);

} // namespace mofan
