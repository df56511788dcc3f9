#include "kit/dialogs/date_picker_dialog.h"

#include "core/clock/clock.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kDatePickerPadding = spaceStep::kXl;
constexpr int kDatePickerGap = spaceStep::kLg;
constexpr double kDatePickerRadius = 12;
constexpr int kDatePickerArrowSize = 20;
constexpr double kDatePickerDisabledOpacity = 0.5;
} // namespace

// ---- DatePickerCalendar ----

DatePickerCalendar::DatePickerCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("datePickerCalendar"));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(false);
    // Weekends look like the other days.
    QTextCharFormat plain;
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
    applyTheme();
}

void DatePickerCalendar::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    // The calendar sets its bar's colours itself; only a style sheet outweighs them.
    setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: %1; }"
                                 "QWidget#qt_calendar_navigationbar QToolButton"
                                 " { color: %2; background: transparent; border: none; padding: 2px 6px; }"
                                 "QAbstractItemView { alternate-background-color: %3; color: %2; }")
                      .arg(theme.colors.surface.name(QColor::HexArgb), theme.colors.text.name(QColor::HexArgb),
                           theme.colors.hoverBG3.name(QColor::HexArgb)));
    const std::pair<const char*, const char*> arrows[] = {{"qt_calendar_prevmonth", "assets/icons/24x/chevron_left.svg"},
                                                         {"qt_calendar_nextmonth", "assets/icons/24x/chevron_right.svg"}};
    for (const auto& [name, asset] : arrows) {
        if (auto* button = findChild<QToolButton*>(QLatin1String(name))) {
            SvgIcon picture(QString::fromLatin1(asset), QSize(kDatePickerArrowSize, kDatePickerArrowSize),
                            theme.colors.icon);
            QPixmap pixmap(picture.size());
            pixmap.fill(Qt::transparent);
            picture.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
            button->setIcon(QIcon(pixmap));
            button->setIconSize(QSize(kDatePickerArrowSize, kDatePickerArrowSize));
        }
    }
}

void DatePickerCalendar::showEvent(QShowEvent* event)
{
    // The theme is the window's only once the calendar is in it.
    QCalendarWidget::showEvent(event);
    applyTheme();
}

void DatePickerCalendar::changeEvent(QEvent* event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applyingTheme_) {
        applyingTheme_ = true;
        applyTheme();
        applyingTheme_ = false;
    }
}

void DatePickerCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, theme.colors.surface);
    const bool chosen = date == selectedDate();
    const int side = qMin(rect.width(), rect.height()) - 4;
    const QRectF mark(rect.center().x() - side / 2.0 + 1, rect.center().y() - side / 2.0 + 1, side, side);
    if (chosen) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(scheme.primary);
        painter->drawEllipse(mark);
    } else if (date == Clock::instance().now().date()) {
        painter->setPen(QPen(scheme.primary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(mark);
    }
    const bool shownMonth = date.month() == monthShown() && date.year() == yearShown();
    const bool pickable = date >= minimumDate() && date <= maximumDate();
    QColor text = chosen ? scheme.onPrimary : theme.colors.text;
    if (!chosen && (!shownMonth || !pickable))
        text = theme.colors.hint;
    if (!chosen && !pickable)
        text = withOpacity(text, kDatePickerDisabledOpacity);
    painter->setPen(text);
    QFont font = painter->font();
    font.setPixelSize(int(typeStep::kBody));
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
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
