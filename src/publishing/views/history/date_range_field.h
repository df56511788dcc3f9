#pragma once
// The date filter of the publish history: a box showing "start ~ end" that
// opens a dialog with a range calendar. It keeps its own copy of the range and
// tells its owner only of a confirmed range (either date may be missing) and
// of clearing (none, none). Cancelling or dismissing the dialog keeps the
// dates the field had.
#include "kit/dialogs/dialog_card.h"
#include "kit/dialogs/themed_calendar.h"

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;

namespace mofan {

class GeneralButton;
class GeneralText;
class SvgIcon;
class TapArea;

inline constexpr const char kDateRangeFormat[] = "yyyy-MM-dd";

struct DateRange {
    std::optional<QDate> start;
    std::optional<QDate> end;
    bool operator==(const DateRange&) const = default;
};

// "开始日期" / "结束日期" for a missing date, else "yyyy-MM-dd".
QString dateRangeStartText(const std::optional<QDate>& date);
QString dateRangeEndText(const std::optional<QDate>& date);

// A month calendar that picks one range of days up to today: the first pick
// starts a range, the second ends it (two picks in reverse order are
// swapped), a third starts anew. Days after today cannot be picked.
class DateRangeCalendar : public ThemedCalendar {
    Q_OBJECT
public:
    DateRangeCalendar(DateRange initial, std::function<void(const DateRange&)> onChanged,
                      QWidget* parent = nullptr);

    const DateRange& range() const { return range_; }
    // What a click on the day does; nothing for a day that cannot be picked.
    void pick(QDate day);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    DateRange range_;
    std::function<void(const DateRange&)> onChanged_;
};

// The range dialog: the picked dates in its title, the calendar, "取消" and
// "确定".
class DateRangeDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kCalendarWidth = 600;
    static constexpr int kCalendarHeight = 350;

    DateRangeDialog(DateRange initial, std::function<void(const DateRange&)> onConfirm, QWidget* parent = nullptr);

    DateRangeCalendar* calendar() const { return calendar_; }
    GeneralText* startText() const { return start_; }
    GeneralText* endText() const { return end_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }

private:
    void showRange(const DateRange& range);

    DateRangeCalendar* calendar_ = nullptr;
    GeneralText* start_ = nullptr;
    GeneralText* end_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
};

// Opens the range dialog over the window of `context`; the confirmed range,
// or none when it was cancelled or dismissed.
QCoro::Task<std::optional<DateRange>> showDateRangeDialog(QWidget* context, DateRange initial);

class DateRangeField : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<QDate> start, std::optional<QDate> end)>;

    explicit DateRangeField(OnChanged onChanged, QWidget* parent = nullptr);

    const DateRange& range() const { return range_; }
    GeneralText* startText() const { return start_; }
    GeneralText* endText() const { return end_; }
    // The plain icon while no date is set, else the clear button.
    SvgIcon* calendarIcon() const { return icon_; }
    QAbstractButton* clearButton() const;
    // The box a tap opens the dialog from.
    TapArea* box() const { return box_; }

    // The dialog's way in: opens it and applies what it gives.
    QCoro::Task<> openDialog();

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    void clear();

    OnChanged onChanged_;
    DateRange range_;
    TapArea* box_ = nullptr;
    GeneralText* start_ = nullptr;
    GeneralText* end_ = nullptr;
    SvgIcon* icon_ = nullptr;
    GeneralButton* clear_ = nullptr;
};

} // namespace mofan
