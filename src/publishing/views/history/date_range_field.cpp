/*
 * Lets a reader filter by a span of days, from a box with two dates to a modal calendar and back.
 * A press on the box runs openDialog, which awaits showDateRangeDialog; the dialog passes on the
 * calendar's range only when 确定 is pressed. Until then picks change just the calendar's own copy
 * and the dialog's title, so the field's range stays as it was. Callbacks and the coroutine hold a
 * QPointer to their widget, because it may be destroyed while the dialog is open.
 */
#include "publishing/views/history/date_range_field.h"

#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace mofan {

namespace {
constexpr int kDateRangeFieldHeight = 40;
constexpr double kDateRangeFieldRadius = 8;
constexpr int kDateRangeFieldPadding = spaceStep::kMd;
constexpr int kDateRangeFieldGap = spaceStep::kSm;
constexpr double kDateRangeFieldFontSize = typeStep::kBody;
constexpr int kDateRangeFieldIconSize = 20;
constexpr int kDateRangeTitleSideWidth = 150;
constexpr int kDateRangeTitleMiddleWidth = 50;
constexpr double kDateRangeTitleFontSize = typeStep::kSubtitle;
constexpr int kDateRangeDialogPadding = spaceStep::kXl;
constexpr int kDateRangeDialogGap = spaceStep::kLg;
constexpr int kDateRangeDaysShownBefore = 30; // the calendar opens on the month of this many days ago
const QString kDateRangeCalendarIcon = QStringLiteral("assets/icons/24x/calendar.svg");

// Takes the day from the shared Clock, so the last day that can be picked and the opening month
// rest on the same source of time.
QDate dateRangeToday()
{
    return Clock::instance().now().date();
}

// Serves the log line in pick, where a missing date reads "null" instead of the hint the user
// sees.
QString dateRangeText(const std::optional<QDate>& date)
{
    return date ? date->toString(QString::fromLatin1(kDateRangeFormat)) : QStringLiteral("null");
}

// The field's outlined box; a press on it (not on the clear button) opens the dialog.
class DateRangeBox : public TapArea {
public:
    explicit DateRangeBox(std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("dateRangeBox"));
        setFixedHeight(kDateRangeFieldHeight);
    }

protected:
    void hoverChanged(bool hovered) override
    {
        // The outline colour depends on isHovered, so a hover change has to ask for a repaint.
        TapArea::hoverChanged(hovered);
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        const ColorScheme scheme = theme.colorScheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moving the edges in by half a pixel centres the 1 px pen inside the widget; on the bare
        // rect half of the stroke would be clipped.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(isHovered() ? scheme.primary : scheme.outline, 1));
        p.setBrush(theme.colors.input);
        p.drawRoundedRect(box, kDateRangeFieldRadius, kDateRangeFieldRadius);
    }
};

} // namespace

// Used by both the dialog's title and the field, so a date or its hint reads the same in the two
// places.
QString dateRangeStartText(const std::optional<QDate>& date)
{
    return date ? date->toString(QString::fromLatin1(kDateRangeFormat)) : QStringLiteral("开始日期");
}

QString dateRangeEndText(const std::optional<QDate>& date)
{
    return date ? date->toString(QString::fromLatin1(kDateRangeFormat)) : QStringLiteral("结束日期");
}

// ---- DateRangeCalendar ----

DateRangeCalendar::DateRangeCalendar(DateRange initial, std::function<void(const DateRange&)> onChanged,
                                     QWidget* parent)
    : ThemedCalendar(parent), range_(std::move(initial)), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("dateRangeCalendar"));
    const QDate today = dateRangeToday();
    setMaximumDate(today);
    // Opens on an earlier page so that recent past days are in view: on 15 March of a common year,
    // 30 days back is 13 February and the February page shows; on 31 March it is 1 March and March
    // itself shows.
    const QDate opening = today.addDays(-kDateRangeDaysShownBefore);
    setCurrentPage(opening.year(), opening.month());
    // clicked fires again for a day that is already selected, which selectionChanged would not; a
    // range of one day needs that second click.
    connect(this, &QCalendarWidget::clicked, this, [this](QDate day) { pick(day); });
}

void DateRangeCalendar::pick(QDate day)
{
    // The bounds are tested here as well because pick is public and can be called without a click
    // on the calendar.
    if (!day.isValid() || day > maximumDate() || day < minimumDate())
        return;
    // A range without a start or with an end already set begins anew, so the first pick on a
    // complete initial range drops both of its dates.
    if (!range_.start || range_.end) {
        range_ = {day, std::nullopt};
    } else if (day < *range_.start) {
        // The earlier day becomes the start: 10 May and then 3 May gives 3 May to 10 May. The same
        // day twice takes the branch below and gives a range with equal ends.
        range_ = {day, range_.start};
    } else {
        range_.end = day;
    }
    logDebug(QStringLiteral("选择的日期范围: ") + dateRangeText(range_.start) + QStringLiteral(" ~ ")
             + dateRangeText(range_.end));
    // The days between the ends change their look too, and the calendar widget knows nothing of
    // range_, so the whole grid is repainted rather than the clicked cell alone.
    if (auto* view = findChild<QTableView*>())
        view->viewport()->update();
    if (onChanged_)
        onChanged_(range_);
}

void DateRangeCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    // With only a start picked, that one day is drawn as an end and nothing counts as inside. The
    // inner test is strict at both sides, so a day is never both.
    const bool isEnd = (range_.start && date == *range_.start) || (range_.end && date == *range_.end);
    const bool inside = range_.start && range_.end && date > *range_.start && date < *range_.end;
    paintDayCell(painter, rect, date, isEnd, inside);
}

// ---- DateRangeDialog ----

DateRangeDialog::DateRangeDialog(DateRange initial, std::function<void(const DateRange&)> onConfirm,
                                 QWidget* parent)
    : DialogCard(parent)
{
    setObjectName(QStringLiteral("dateRangeDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDateRangeDialogPadding, kDateRangeDialogPadding, kDateRangeDialogPadding,
                               kDateRangeDialogPadding);
    column->setSpacing(kDateRangeDialogGap);

    auto* title = new QHBoxLayout;
    title->setSpacing(0);
    // Fixed widths (150 + 50 + 150) between two equal stretches keep the title centred and the "~"
    // in place when a hint gives way to a date.
    auto titleBox = [](GeneralText* text, int width) {
        text->setFixedWidth(width);
        return text;
    };
    start_ = titleBox(new GeneralText({.fontSize = kDateRangeTitleFontSize, .textAlign = Qt::AlignCenter,
                                       .maxLines = 1}),
                      kDateRangeTitleSideWidth);
    end_ = titleBox(new GeneralText({.fontSize = kDateRangeTitleFontSize, .textAlign = Qt::AlignCenter,
                                     .maxLines = 1}),
                    kDateRangeTitleSideWidth);
    title->addStretch(1);
    title->addWidget(start_);
    title->addWidget(titleBox(new GeneralText({.text = QStringLiteral("~"), .fontSize = kDateRangeTitleFontSize,
                                               .textAlign = Qt::AlignCenter, .maxLines = 1}),
                              kDateRangeTitleMiddleWidth));
    title->addWidget(end_);
    title->addStretch(1);
    column->addLayout(title);

    QPointer<DateRangeDialog> self(this);
    calendar_ = new DateRangeCalendar(initial, [self](const DateRange& range) {
        if (self)
            self->showRange(range);
    });
    calendar_->setFixedSize(kCalendarWidth, kCalendarHeight);
    column->addWidget(calendar_);

    // Confirming reads the range from the calendar itself. It may be half picked or empty, and is
    // handed on as it stands.
    DialogActions actions = dialogActions(this, QStringLiteral("确定"), [self, onConfirm = std::move(onConfirm)] {
        if (!self)
            return;
        // Must come before closing: showDateRangeDialog looks at the stored result once the dialog
        // has ended.
        if (onConfirm)
            onConfirm(self->calendar_->range());
        closeModalDialog(self);
    });
    cancel_ = actions.cancel;
    confirm_ = actions.confirm;
    column->addLayout(actions.row);
    // The calendar reports only picks, so the initial range has to be put in the title here.
    showRange(initial);
}

void DateRangeDialog::showRange(const DateRange& range)
{
    start_->setText(dateRangeStartText(range.start));
    end_->setText(dateRangeEndText(range.end));
}

QCoro::Task<std::optional<DateRange>> showDateRangeDialog(QWidget* context, DateRange initial)
{
    // The outer optional tells whether 确定 was pressed, the dates inside what was picked: a
    // confirmed range without dates is still a result, while a cancelled dialog leaves none. It is
    // shared with the callback, which the dialog holds.
    auto confirmed = std::make_shared<std::optional<DateRange>>();
    std::function<void(const DateRange&)> onConfirm = [confirmed](const DateRange& range) { *confirmed = range; };
    auto* dialog = new DateRangeDialog(initial, std::move(onConfirm));
    co_await showModalDialog(dialog, context);
    const std::optional<DateRange> result = *confirmed;
    co_return result;
}

// ---- DateRangeField ----

DateRangeField::DateRangeField(OnChanged onChanged, QWidget* parent) : QWidget(parent), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("dateRangeField"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QPointer<DateRangeField> self(this);
    // A tap handler cannot await, so the coroutine is started detached; openDialog then guards
    // against the field's end by itself.
    box_ = new DateRangeBox([self] {
        if (self)
            runDetached(self->openDialog());
    });
    outer->addWidget(box_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(kDateRangeFieldPadding, 0, kDateRangeFieldPadding, 0);
    row->setSpacing(kDateRangeFieldGap);
    const auto text = [](const QString& shown) {
        return new GeneralText({.text = shown, .fontSize = kDateRangeFieldFontSize, .textAlign = Qt::AlignCenter,
                                .maxLines = 1});
    };
    start_ = text(QString());
    end_ = text(QString());
    // Each half keeps room for a whole date or its hint, so a narrow window
    // squeezes the fields beside it rather than cutting "结束日期".
    QFont halfFont = start_->font();
    // The widths below hold only if measured at the size the texts are drawn with.
    halfFont.setPixelSize(kDateRangeFieldFontSize);
    const QFontMetrics halfMetrics(halfFont);
    const int halfWidth = std::max({halfMetrics.horizontalAdvance(QStringLiteral("0000-00-00")),
                                    halfMetrics.horizontalAdvance(QStringLiteral("开始日期")),
                                    halfMetrics.horizontalAdvance(QStringLiteral("结束日期"))})
                          + 2;
    start_->setMinimumWidth(halfWidth);
    end_->setMinimumWidth(halfWidth);
    row->addWidget(start_, 1, Qt::AlignVCenter);
    GeneralText* tilde = text(QStringLiteral("~"));
    tilde->setMinimumWidth(halfMetrics.horizontalAdvance(QStringLiteral("~")) + 2);
    row->addWidget(tilde, 0, Qt::AlignVCenter);
    row->addWidget(end_, 1, Qt::AlignVCenter);

    icon_ = new SvgIcon(kDateRangeCalendarIcon, QSize(kDateRangeFieldIconSize, kDateRangeFieldIconSize));
    icon_->setObjectName(QStringLiteral("dateRangeCalendarIcon"));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    GeneralButton::Params clear;
    clear.size = ButtonSize::small;
    clear.type = ButtonType::none;
    clear.width = kDateRangeFieldIconSize + spaceStep::kSm;
    clear.icon = materialIcon(material::kClose, kDateRangeFieldIconSize);
    clear.onPressed = [self] {
        if (self)
            self->clear();
    };
    clear_ = new GeneralButton(std::move(clear));
    clear_->setObjectName(QStringLiteral("dateRangeClear"));
    clear_->setToolTip(QString());
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    // The two texts were made empty; this fills in the hints and chooses between icon and clear
    // button.
    redraw();
}

QAbstractButton* DateRangeField::clearButton() const
{
    // isVisibleTo asks whether the button is hidden within the field, so the answer is right even
    // before the window is shown. Without dates the result is null.
    return clear_->isVisibleTo(const_cast<DateRangeField*>(this)) ? clear_ : nullptr;
}

void DateRangeField::redraw()
{
    start_->setText(dateRangeStartText(range_.start));
    end_->setText(dateRangeEndText(range_.end));
    // One date is enough to count as set, so a range with only a start can be cleared as well.
    // Icon and button swap on the same flag, and exactly one of them shows.
    const bool empty = !range_.start && !range_.end;
    icon_->setVisible(empty);
    clear_->setVisible(!empty);
}

void DateRangeField::clear()
{
    // The range and the texts are reset before the owner is told, so a callback that reads range()
    // finds it empty.
    range_ = {};
    redraw();
    if (onChanged_)
        onChanged_(std::nullopt, std::nullopt);
}

QCoro::Task<> DateRangeField::openDialog()
{
    // Lives in the coroutine's frame, so it can still be asked after the await even if the field
    // itself is gone.
    const QPointer<DateRangeField> self(this);
    const DateRange current = range_;
    const std::optional<DateRange> picked = co_await showDateRangeDialog(this, current);
    // The field is checked before any member is touched. A dialog without a result leaves range_
    // alone and the owner is not called.
    if (!self || !picked)
        co_return;
    range_ = *picked;
    redraw();
    // Called after every confirmation, even when the dates equal those the field had.
    if (onChanged_)
        onChanged_(range_.start, range_.end);
}

void DateRangeField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace mofan
