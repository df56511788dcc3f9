/*
 * Shows a calendar in a card and hands the chosen day back to a coroutine. The confirm handler
 * passes the selected day to a callback and then closes the dialog. showDatePickerDialog supplies
 * a callback that stores the day in a shared optional, waits for the modal to end and returns what
 * is there, so closing without confirming gives an empty result.
 */
#include "kit/dialogs/date_picker_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/spacing_steps.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kDatePickerPadding = spaceStep::kXl;
constexpr int kDatePickerGap = spaceStep::kLg;
} // namespace

// ---- DatePickerCalendar ----

DatePickerCalendar::DatePickerCalendar(QWidget* parent) : ThemedCalendar(parent)
{
    setObjectName(QStringLiteral("datePickerCalendar"));
}

void DatePickerCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    paintDayCell(painter, rect, date, date == selectedDate(), false);
}

// ---- DatePickerDialog ----

DatePickerDialog::DatePickerDialog(QDate first, QDate last, QDate initial, std::function<void(QDate)> onConfirm,
                                   QWidget* parent)
    : DialogCard(parent)
{
    setObjectName(QStringLiteral("datePickerDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDatePickerPadding, kDatePickerPadding, kDatePickerPadding, kDatePickerPadding);
    column->setSpacing(kDatePickerGap);

    calendar_ = new DatePickerCalendar;
    calendar_->setDateRange(first, last);
    calendar_->setSelectedDate(initial);
    calendar_->setFixedSize(kCalendarWidth, kCalendarHeight);
    column->addWidget(calendar_);

    // The confirm handler holds the dialog through a guarded pointer, which becomes null when the
    // dialog is destroyed, and reads the calendar only after checking it.
    QPointer<DatePickerDialog> self(this);
    DialogActions actions = dialogActions(this, QStringLiteral("确定"), [self, onConfirm = std::move(onConfirm)] {
        if (!self)
            return;
        if (onConfirm)
            onConfirm(self->calendar_->selectedDate());
        closeModalDialog(self);
    });
    cancel_ = actions.cancel;
    confirm_ = actions.confirm;
    column->addLayout(actions.row);
}

QCoro::Task<std::optional<QDate>> showDatePickerDialog(QWidget* context, QDate first, QDate last, QDate initial)
{
    // Owned jointly by the callback and this coroutine, so the stored day does not depend on the
    // dialog still existing when it is read.
    auto confirmed = std::make_shared<std::optional<QDate>>();
    std::function<void(QDate)> onConfirm = [confirmed](QDate day) { *confirmed = day; };
    auto* dialog = new DatePickerDialog(first, last, initial, std::move(onConfirm));
    // The optional is read only after this wait; before the modal ends the user may not have
    // confirmed anything yet.
    co_await showModalDialog(dialog, context);
    const std::optional<QDate> result = *confirmed;
    co_return result;
}

} // namespace mofan
