#pragma once
// A dialog that picks one day between a first and a last day: a month
// calendar opened on the initial day, "取消" and "确定". Days outside the
// bounds cannot be picked.
#include "kit/dialogs/dialog_card.h"
#include "kit/dialogs/themed_calendar.h"

#include <QDate>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace mofan {

class GeneralButton;

class DatePickerCalendar : public ThemedCalendar {
    Q_OBJECT
public:
    explicit DatePickerCalendar(QWidget* parent = nullptr);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

class DatePickerDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kCalendarWidth = 360;
    static constexpr int kCalendarHeight = 300;

    DatePickerDialog(QDate first, QDate last, QDate initial, std::function<void(QDate)> onConfirm,
                     QWidget* parent = nullptr);

    DatePickerCalendar* calendar() const { return calendar_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }

private:
    DatePickerCalendar* calendar_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
};

// Opens the dialog over the window of `context`: the confirmed day, or none
// when it was cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showDatePickerDialog(QWidget* context, QDate first, QDate last, QDate initial);

} // namespace mofan
