#include "kit/dialogs/date_picker_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kDatePickerPadding = spaceStep::kXl;
constexpr int kDatePickerGap = spaceStep::kLg;
constexpr double kDatePickerRadius = 12;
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
    : QWidget(parent)
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDatePickerPadding, kDatePickerPadding, kDatePickerPadding, kDatePickerPadding);
    column->setSpacing(kDatePickerGap);

    calendar_ = new DatePickerCalendar;
    calendar_->setDateRange(first, last);
    calendar_->setSelectedDate(initial);
    calendar_->setFixedSize(kCalendarWidth, kCalendarHeight);
    column->addWidget(calendar_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(spaceStep::kSm);
    actions->addStretch(1);
    QPointer<DatePickerDialog> self(this);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [self] {
        if (self)
            closeModalDialog(self);
    };
    cancel_ = new GeneralButton(std::move(cancel));
    actions->addWidget(cancel_);
    GeneralButton::Params confirm;
    confirm.type = ButtonType::primary;
    confirm.text = QStringLiteral("确定");
    confirm.onPressed = [self, onConfirm = std::move(onConfirm)] {
        if (!self)
            return;
        if (onConfirm)
            onConfirm(self->calendar_->selectedDate());
        closeModalDialog(self);
    };
    confirm_ = new GeneralButton(std::move(confirm));
    actions->addWidget(confirm_);
    column->addLayout(actions);
}

void DatePickerDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeColorsOf(this).surface);
    p.drawRoundedRect(QRectF(rect()), kDatePickerRadius, kDatePickerRadius);
}

QCoro::Task<std::optional<QDate>> showDatePickerDialog(QWidget* context, QDate first, QDate last, QDate initial)
{
    auto confirmed = std::make_shared<std::optional<QDate>>();
    std::function<void(QDate)> onConfirm = [confirmed](QDate day) { *confirmed = day; };
    auto* dialog = new DatePickerDialog(first, last, initial, std::move(onConfirm));
    co_await showModalDialog(dialog, context);
    const std::optional<QDate> result = *confirmed;
    co_return result;
}

} // namespace mofan
