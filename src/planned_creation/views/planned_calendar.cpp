/*
 * Draws one month as a header, a weekday row and a scrolling grid of day cells, and turns presses,
 * taps and hovering into calls on CalendarActions. Month, selection and tasks come in through
 * setFocusedMonth and setInputs; the grid gives its existing cells new dates instead of building
 * new ones. Hover makes a round trip: a cell reports to the grid, the grid stores the hovered day
 * and sends changed looks back to the cells. Title and grid appear the same way: a graphics effect
 * is installed, a clock animation drives it, and the effect is removed when the run ends.
 */
#include "planned_creation/views/planned_calendar.h"

#include "planned_creation/models/planned_calendar_month.h"
#include "planned_creation/views/day_task_chip.h"
#include "planned_creation/views/day_tasks_popup.h"
#include "planned_creation/views/task_detail_styles.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/animation/scale_fade_in.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/planned_creation_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kCalendarHeaderGap = spaceStep::kSm;
constexpr int kCalendarChevron = spaceStep::k3xl;
constexpr int kCalendarChevronIcon = spaceStep::kLgXl;
constexpr int kCalendarTitleFont = typeStep::kTitle;
constexpr int kCalendarTodayIcon = spaceStep::kLg;
constexpr int kCalendarTodayLineIcon = spaceStep::kMdLg;
constexpr int kCalendarWeekdayBox = spaceStep::k2xl;
constexpr int kCalendarWeekdayHeight = spaceStep::k3xl;
constexpr int kCalendarWeekdayFont = typeStep::kBody;
constexpr int kCalendarCellPadding = spaceStep::kXsSm;
constexpr int kCalendarCellGap = spaceStep::kXs;
constexpr int kCalendarDayBadge = spaceStep::k2xl - spaceStep::k2xs; // 22
constexpr int kCalendarDayFont = typeStep::kBodySmall;
constexpr double kCalendarCellRadius = spaceStep::kSm;
constexpr double kCalendarCellTint = 0.1;
constexpr double kCalendarCellFrame = 1.5;
constexpr double kCalendarPillScale = 0.9;
constexpr int kCalendarPillIcon = spaceStep::kLg;
constexpr int kCalendarPillFont = typeStep::kCaption;

// Qt numbers the days from Monday as 1, so 6 and 7 are Saturday and Sunday. An invalid date gives
// 0 and counts as a weekday.
bool calendarIsWeekend(const QDate& date)
{
    return date.dayOfWeek() >= 6;
}

// The day of the month is ignored: 1 March and 31 March of one year match, March of two different
// years does not.
bool calendarSameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// Paints its widget lifted by a share of its height and faded, so the title
// row rises into place as it appears.
class CalendarSlideEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setProgress(double progress)
    {
        progress_ = progress;
        update();
    }

protected:
    // Draws from a pixmap of the widget, so the live children are neither moved nor laid out
    // again. At progress 0 the picture is fully transparent and a fifth of the height below its
    // place; with a height of 40 and progress 0.5 it sits 4 px low at half opacity.
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const double rise = (1.0 - progress_) * boundingRect().height() / 5.0;
        painter->save();
        painter->setOpacity(progress_);
        painter->drawPixmap(QPointF(offset) + QPointF(0, rise), picture);
        painter->restore();
    }

private:
    double progress_ = 0;
};

// The grid's rows: as tall as six rows of cells at the window's proportion.
class CalendarGridBody : public QWidget {
public:
    explicit CalendarGridBody(QWidget* parent) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // Must agree with CalendarGrid::layoutCells, which places the cells with the same gap and
    // ratio; otherwise the last row is cut off or space is left below it. With a width of 304 and
    // a ratio of 1, a cell is (304 - 24) / 7 = 40 px and the height is 6 * 40 + 5 * 4 = 260. The
    // ratio comes from the window's width, not from the width passed in.
    int heightForWidth(int width) const override
    {
        const double ratio = calendarCellAspectRatio(window()->width());
        const double cell = (width - CalendarGrid::kGap * (kCalendarColumns - 1)) / double(kCalendarColumns);
        const int rows = kCalendarCellCount / kCalendarColumns;
        return int(std::ceil(rows * std::max(0.0, cell) / ratio + CalendarGrid::kGap * (rows - 1)));
    }
    QSize sizeHint() const override { return {kCalendarColumns * 40, heightForWidth(kCalendarColumns * 40)}; }
};

} // namespace

// ---- header ----

CalendarHeader::CalendarHeader(QDate focusedMonth, CalendarActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), input_(focusedMonth), displayedMonth_(focusedMonth),
      transition_(std::make_unique<ClockAnimation>(kTransitionMs))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCalendarHeaderGap);

    auto* top = new QHBoxLayout;
    top->setSpacing(kCalendarHeaderGap);
    navigation_ = new QWidget(this);
    auto* nav = new QHBoxLayout(navigation_);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(kCalendarHeaderGap);
    auto chevron = [this](int icon, bool back) {
        TooltipIconButton::Params params;
        params.width = kCalendarChevron;
        params.icon = materialIcon(icon, kCalendarChevronIcon);
        // Counts from input_, the last month given, and not from the title's month, which lags
        // during a run. If April has been given while the title still reads March, the next
        // chevron asks for May. input_ itself changes when the owner answers through
        // setFocusedMonth.
        params.onPressed = [this, back] {
            if (actions_.changeMonth)
                actions_.changeMonth(back ? previousCalendarMonth(input_) : nextCalendarMonth(input_));
        };
        return new TooltipIconButton(params, navigation_);
    };
    previous_ = chevron(material::kChevronLeft, true);
    nav->addWidget(previous_);
    title_ = new GeneralText({.text = calendarMonthTitle(displayedMonth_),
                              .fontSize = double(kCalendarTitleFont),
                              .fontWeight = 700,
                              .textAlign = Qt::AlignCenter,
                              .maxLines = 1},
                             navigation_);
    nav->addWidget(title_);
    next_ = chevron(material::kChevronRight, false);
    nav->addWidget(next_);
    top->addWidget(navigation_);
    top->addStretch(1);

    GeneralButton::Params today;
    today.size = ButtonSize::small;
    today.type = ButtonType::outline;
    today.text = kTodayText;
    today.icon = materialIcon(material::kToday, kCalendarTodayIcon);
    today.onPressed = [this] {
        if (actions_.goToToday)
            actions_.goToToday();
    };
    today_ = new GeneralButton(today, this);
    top->addWidget(today_);
    column->addLayout(top);

    auto* line = new QHBoxLayout;
    line->setSpacing(spaceStep::kXs);
    line->addWidget(materialIcon(material::kEvent, kCalendarTodayLineIcon, {}, this));
    todayLine_ = new GeneralText({.fontSize = double(typeStep::kCaption), .maxLines = 1}, this);
    line->addWidget(todayLine_, 1);
    column->addLayout(line);
    refreshToday();

    // The first entrance leaves animating_ false, so a month change that arrives during it starts
    // a run of its own instead of being absorbed.
    auto* effect = new CalendarSlideEffect(navigation_);
    navigation_->setGraphicsEffect(effect);
    transition_->setOnTick([this, effect] { effect->setProgress(transition_->value()); });
    transition_->forward([this] { navigation_->setGraphicsEffect(nullptr); });
}

// Defined here because the header file only forward-declares ClockAnimation, and unique_ptr needs
// the complete type to delete it.
CalendarHeader::~CalendarHeader() = default;

// Starts a run when the month differs from the last one given. A change during such a run just
// updates input_, and the running animation picks it up at its end: going from March to April and
// at once to May plays one run, and the title turns from March to May.
void CalendarHeader::setFocusedMonth(QDate month)
{
    const bool changed = !calendarSameMonth(month, input_);
    input_ = month;
    // Comes before the early return so that today's date is renewed even when the month stays the
    // same; apart from the constructor, this is the one place that renews it.
    refreshToday();
    if (!changed || animating_)
        return;
    animating_ = true;
    auto* effect = new CalendarSlideEffect(navigation_);
    // Installing an effect deletes the previous one, which the old tick callback still points to.
    // The callback therefore has to be replaced before the animation ticks again.
    navigation_->setGraphicsEffect(effect);
    transition_->setOnTick([this, effect] { effect->setProgress(transition_->value()); });
    transition_->setValue(0);
    effect->setProgress(0);
    // The old title stays up during the whole run; the new text is set at the end, from whatever
    // input_ holds by then. Removing the effect lets the row paint directly again.
    transition_->forward([this] {
        displayedMonth_ = input_;
        animating_ = false;
        showTitle();
        navigation_->setGraphicsEffect(nullptr);
    });
}

void CalendarHeader::showTitle()
{
    title_->setText(calendarMonthTitle(displayedMonth_));
}

QString CalendarHeader::titleText() const
{
    return title_->text();
}

QString CalendarHeader::todayLineText() const
{
    return todayLine_->text();
}

double CalendarHeader::transition() const
{
    return transition_->value();
}

void CalendarHeader::refreshToday()
{
    todayLine_->setText(QStringLiteral("今天是 ") + formatDateWithWeekday(Clock::instance().now().date()));
    todayLine_->setColor(themeColorsOf(this).hint);
}

// The hint colour is set explicitly on the label, so it does not follow a theme change by itself
// and is applied again here.
void CalendarHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        todayLine_->setColor(themeColorsOf(this).hint);
}

// ---- weekday row ----

WeekdayRow::WeekdayRow(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QStringList WeekdayRow::letters()
{
    return {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
            QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
}

QSize WeekdayRow::sizeHint() const
{
    return {kCalendarColumns * kCalendarWeekdayBox, kCalendarWeekdayHeight};
}

void WeekdayRow::paintEvent(QPaintEvent*)
{
    const PlannedCreationPalette palette = PlannedCreationPalette::of(this);
    QPainter painter(this);
    TextStyle style = themeOf(this).textTheme.bodyMedium;
    style.fontSize = kCalendarWeekdayFont;
    style.fontWeight = 700;
    painter.setFont(style.font(font()));
    const QStringList names = letters();
    const double column = width() / double(kCalendarColumns);
    for (int i = 0; i < kCalendarColumns; ++i) {
        // The letters start with Sunday, so the first and last columns are the weekend.
        const bool weekend = i == 0 || i == kCalendarColumns - 1;
        painter.setPen(weekend ? palette.weekend : palette.weekdayText);
        // Centres a fixed-width box in each column: at a width of 280 a column is 40 px, and the
        // letter of column 1 is centred at x = 60. TextDontClip keeps a glyph whole when the font
        // is larger than the box.
        const QRectF box(column * (i + 0.5) - kCalendarWeekdayBox / 2.0, 0, kCalendarWeekdayBox, height());
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, names.at(i));
    }
}

// ---- day cell ----

// The pill over a hovered cell: an add icon and, in a wide cell, its text.
class CalendarDayCell::Pill : public QWidget {
public:
    explicit Pill(QWidget* parent) : QWidget(parent), grow_(kPillMs)
    {
        // Lets presses and hovering pass through to the cell below; otherwise the pill would take
        // the taps it invites.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm + spaceStep::k2xs, spaceStep::kXs);
        row->setSpacing(spaceStep::kXs);
        const QColor ink = themeOf(this).fixedColors.onFill;
        icon_ = materialIcon(material::kAdd, kCalendarPillIcon, ink, this);
        row->addWidget(icon_);
        text_ = new GeneralText({.fontSize = double(kCalendarPillFont), .fontWeight = 600, .color = ink,
                                 .maxLines = 1},
                                this);
        row->addWidget(text_);
        effect_ = new ScaleAboutCentreEffect(this);
        setGraphicsEffect(effect_);
        grow_.setOnTick([this] {
            const double t = grow_.value();
            effect_->setLook(kCalendarPillScale + (1 - kCalendarPillScale) * t, t);
        });
        hide();
    }
    // Can be called again while the pill shows, as setDay and a resize do: text and size are
    // updated, but the growth restarts only from the hidden state. The text's visibility is set
    // before adjustSize so that an icon-only pill shrinks to its icon.
    void showWith(const QString& text)
    {
        text_->setText(text);
        text_->setVisible(!text.isEmpty());
        adjustSize();
        // isHidden tells whether the pill itself was hidden, whatever the visibility of its
        // parents, so the check also holds before the window is shown.
        if (isHidden()) {
            grow_.setValue(0);
            effect_->setLook(kCalendarPillScale, 0);
            show();
            raise();
            grow_.forward();
        }
    }
    void conceal()
    {
        grow_.stop();
        hide();
    }
    QString text() const { return text_->isHidden() ? QString() : text_->text(); }
    double progress() const { return grow_.value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(themeColorsOf(this).primary, 0.92));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    SvgIcon* icon_ = nullptr;
    GeneralText* text_ = nullptr;
    ScaleAboutCentreEffect* effect_ = nullptr;
    ClockAnimation grow_;
};

// The cell keeps the pointer to the actions, not a copy, and it must not be null because the
// callbacks read it unchecked. The chips and markers start hidden, and setDay shows them once
// there are tasks.
CalendarDayCell::CalendarDayCell(const CalendarActions* actions, std::function<void(QDate, bool)> onHover,
                                 QWidget* parent)
    : TapArea({}, parent), actions_(actions), onHover_(std::move(onHover))
{
    // Both select the day first; a tap then hands it on, a double tap opens the editor.
    setOnTap([this] { selectThen(&CalendarActions::handleDayTap); });
    setOnDoubleTap([this] { selectThen(&CalendarActions::openTaskEditorForDay); });
    chips_ = new DayTaskChipList(
        [this](const Ref<ScheduledTask>& task) {
            if (actions_->showTaskPopup)
                actions_->showTaskPopup(task, this);
        },
        [this](const Ref<ScheduledTask>& task) {
            if (actions_->showTaskActions)
                actions_->showTaskActions(task);
        },
        this);
    markers_ = new DayTaskMarkers([this](DayTaskMarkers* markers) { openDayList(markers); }, this);
    pill_ = new Pill(this);
    chips_->hide();
    markers_->hide();
}

CalendarDayCell::~CalendarDayCell() = default;

// Shared path of both gestures; the member pointer names the action that follows the selection. A
// cell without a date ignores the gesture, and an action that is not set is skipped.
void CalendarDayCell::selectThen(std::function<void(QDate)> CalendarActions::*then)
{
    if (!date_.isValid())
        return;
    // The actions may rebuild the grid: they run with copies.
    const QDate day = date_;
    const CalendarActions* act = actions_;
    if (act->selectDay)
        act->selectDay(day);
    // selectDay may have led to setInputs, which can give this cell another date; the copy still
    // names the day that was tapped.
    if (act->*then)
        (act->*then)(day);
}

// The order matters: placeChildren reads which children are hidden, so their visibility is set
// first, and setLook reads the date and the tasks to choose the pill's text, so it comes last.
// Tasks passed with an invalid date are dropped.
void CalendarDayCell::setDay(QDate date, PlannedTaskList tasks, Look look)
{
    date_ = date;
    tasks_ = date.isValid() ? std::move(tasks) : PlannedTaskList();
    setCursor(date.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    chips_->setTasks(tasks_);
    markers_->setTasks(tasks_);
    chips_->setVisible(!tasks_.isEmpty());
    markers_->setVisible(!tasks_.isEmpty());
    placeChildren();
    setLook(look);
}

// Stores the look and brings the pill in line with it. A hovered cell 90 px wide gets the icon
// alone; at 120 px it also gets kAddText when the day has no tasks, or kDoubleTapText when it has
// some. Below kPillMinWidth no pill appears.
void CalendarDayCell::setLook(Look look)
{
    look_ = look;
    if (look_.hovered && date_.isValid() && width() >= kPillMinWidth) {
        QString text;
        if (width() >= kPillTextMinWidth)
            text = tasks_.isEmpty() ? kAddText : kDoubleTapText;
        pill_->showWith(text);
        // Centred after showWith, because the new text may have changed the pill's width.
        pill_->move((width() - pill_->width()) / 2, (height() - pill_->height()) / 2);
    } else {
        pill_->conceal();
    }
    update();
}

QString CalendarDayCell::pillText() const
{
    return showsPill() ? pill_->text() : QString();
}

bool CalendarDayCell::showsPill() const
{
    return !pill_->isHidden();
}

double CalendarDayCell::pillProgress() const
{
    return pill_->progress();
}

QRectF CalendarDayCell::dayNumberBox() const
{
    return QRectF(kCalendarCellPadding, kCalendarCellPadding, kCalendarDayBadge, kCalendarDayBadge);
}

// Works from the bottom up: the markers take the height they need at the lower edge, and the chips
// get what is left under the day number. isHidden is used so that the result is the same before
// the cell is on screen.
void CalendarDayCell::placeChildren()
{
    const int inner = std::max(0, width() - 2 * kCalendarCellPadding);
    const int top = int(dayNumberBox().bottom()) + kCalendarCellGap;
    int bottom = height() - kCalendarCellPadding;
    if (!markers_->isHidden()) {
        const int markersHeight = markers_->heightForWidth(inner);
        markers_->setGeometry(kCalendarCellPadding, bottom - markersHeight, inner, markersHeight);
        bottom -= markersHeight + kCalendarCellGap;
    }
    if (!chips_->isHidden()) {
        // With 50 px of room, chips that need 80 get 50 and chips that need 30 get 30. In a very
        // low cell the room is held at 0 instead of going negative.
        const int room = std::max(0, bottom - top);
        chips_->setGeometry(kCalendarCellPadding, top, inner, std::min(room, chips_->contentHeightForWidth(inner)));
    }
    if (!pill_->isHidden())
        pill_->move((width() - pill_->width()) / 2, (height() - pill_->height()) / 2);
}

void CalendarDayCell::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    placeChildren();
    // A new width can cross the pill's limits, for example from 90 to 120 px, where the text has
    // to appear, so the look is applied again.
    if (look_.hovered)
        setLook(look_);
}

// Reports the change without touching the cell's own look; the grid answers through setLook, which
// keeps the hovered day in one place.
void CalendarDayCell::hoverChanged(bool hovered)
{
    if (date_.isValid() && onHover_)
        onHover_(date_, hovered);
}

void CalendarDayCell::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

// The callbacks hold the actions pointer and a guarded pointer to the markers instead of this
// cell, since the pop-up can stay open while the grid changes. If the markers are deleted
// meanwhile, showTaskPopup receives a null anchor.
void CalendarDayCell::openDayList(DayTaskMarkers* markers)
{
    const CalendarActions* act = actions_;
    DayTasksPopup::Params params;
    params.date = date_;
    params.tasks = tasks_;
    const QPointer<DayTaskMarkers> anchor(markers);
    params.onOpen = [act, anchor](const Ref<ScheduledTask>& task) {
        if (act->showTaskPopup)
            act->showTaskPopup(task, anchor.data());
    };
    params.onMenu = [act](const Ref<ScheduledTask>& task) {
        if (act->showTaskActions)
            act->showTaskActions(task);
    };
    showDayTasksPopup(markers, std::move(params));
}

void CalendarDayCell::paintEvent(QPaintEvent*)
{
    if (!date_.isValid())
        return;
    const AppThemeColors& colors = themeColorsOf(this);
    const bool dark = themeOf(this).isDark();
    const PlannedCreationPalette palette = PlannedCreationPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The dark theme's weekend ground is near black; a share of it sets the
    // weekend apart without holes in the month.
    QColor fill = colors.surface;
    if (calendarIsWeekend(date_))
        fill = dark ? lerpColor(colors.surface, colors.calendarWeekendBGColor, 0.3) : colors.calendarWeekendBGColor;
    QColor frame = withOpacity(colors.shader4, dark ? 0.25 : 0.35);
    double frameWidth = 1.0;
    // Selection wins over today for fill and frame. A day that is both still shows today's filled
    // disc behind its number, which is drawn separately below.
    if (look_.selected) {
        fill = withOpacity(colors.primary, kCalendarCellTint);
        frame = colors.primary;
        frameWidth = kCalendarCellFrame;
    } else if (look_.today) {
        fill = withOpacity(palette.today, kCalendarCellTint);
        frame = palette.today;
        frameWidth = kCalendarCellFrame;
    }
    // Hovering changes the frame alone, so the tint of a selected day or of today stays visible.
    if (look_.hovered) {
        frame = colors.primary;
        frameWidth = kCalendarCellFrame;
    }
    // A pen is centred on its path, so the rectangle is inset by half the frame: 0.75 px for a 1.5
    // px frame keeps the whole line inside the widget.
    const double half = frameWidth / 2;
    painter.setPen(QPen(frame, frameWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kCalendarCellRadius,
                            kCalendarCellRadius);

    TextStyle style = themeOf(this).textTheme.bodyMedium;
    style.fontSize = kCalendarDayFont;
    style.fontWeight = look_.selected || look_.today ? 700 : 500;
    painter.setFont(style.font(font()));
    const QRectF number = dayNumberBox();
    QColor numberColor = calendarIsWeekend(date_) ? palette.weekend : colors.text;
    if (look_.today) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.today);
        painter.drawEllipse(number);
        numberColor = themeOf(this).fixedColors.onFill;
    }
    painter.setPen(numberColor);
    painter.drawText(number, Qt::AlignCenter | Qt::TextDontClip, QString::number(date_.day()));
}

// ---- grid ----

CalendarGrid::CalendarGrid(QDate focusedMonth, CalendarActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), month_(focusedMonth),
      fade_(std::make_unique<ClockAnimation>(kFadeMs))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kXs);
    column->addWidget(new WeekdayRow(this));
    body_ = new CalendarGridBody(nullptr);
    // The cells are in no layout; a resize of the body, seen through this filter, places them.
    body_->installEventFilter(this);
    cells_.reserve(kCalendarCellCount);
    // All cells are made before the body goes into the scroll area, because layoutCells indexes
    // the full count. They share the address of this grid's actions_, and they stay empty until
    // setInputs gives them dates.
    for (int i = 0; i < kCalendarCellCount; ++i)
        cells_.push_back(new CalendarDayCell(
            &actions_, [this](QDate date, bool entered) { hover(date, entered); }, body_));
    scroll_ = plainScrollArea(body_);
    column->addWidget(scroll_, 1);

    auto* effect = new QGraphicsOpacityEffect(body_);
    effect->setOpacity(0);
    body_->setGraphicsEffect(effect);
    // Looks the effect up at each tick instead of capturing it, since setInputs replaces it and
    // the end of a run removes it. With no effect installed the cast gives null and the tick does
    // nothing.
    fade_->setOnTick([this] {
        if (auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(body_->graphicsEffect()))
            opacity->setOpacity(fade_->value());
    });
    fade_->forward([this] { body_->setGraphicsEffect(nullptr); });
}

CalendarGrid::~CalendarGrid() = default;

// Gives the cells new dates, tasks and looks, and fades the body in when the month changed. A new
// selection or new tasks within the same month appear without a fade.
void CalendarGrid::setInputs(QDate focusedMonth, QDate selectedDate, const PlannedTasksByDay& tasksByDay)
{
    // Has to be compared before month_ is overwritten on the next line.
    const bool newMonth = !calendarSameMonth(focusedMonth, month_);
    month_ = focusedMonth;
    selected_ = selectedDate;
    const QDate today = Clock::instance().now().date();
    cellKeys_.clear();
    for (int i = 0; i < kCalendarCellCount; ++i) {
        // Positions outside the month have no valid date: a 30-day month that starts on a
        // Wednesday fills indices 3 to 32 and leaves the others empty. Those cells get no key, so
        // cellByKey cannot return them.
        const QDate day = calendarCellDate(month_.year(), month_.month(), i);
        CalendarDayCell* cell = cells_[std::size_t(i)];
        CalendarDayCell::Look look;
        if (day.isValid()) {
            look.selected = day == selected_;
            look.today = day == today;
            look.hovered = day == hovered_;
            cellKeys_.insert(dayCellKey(day), cell);
        }
        cell->setDay(day, day.isValid() ? tasksByDay.value(day) : PlannedTaskList(), look);
    }
    if (newMonth) {
        // A fresh effect at opacity 0 hides the new month until the fade begins; installing it
        // also deletes one left from an unfinished run.
        auto* effect = new QGraphicsOpacityEffect(body_);
        effect->setOpacity(0);
        body_->setGraphicsEffect(effect);
        fade_->setValue(0);
        fade_->forward([this] { body_->setGraphicsEffect(nullptr); });
    }
}

CalendarDayCell* CalendarGrid::cellFor(QDate date) const
{
    return date.isValid() ? cellByKey(dayCellKey(date)) : nullptr;
}

CalendarDayCell* CalendarGrid::cellByKey(const QString& key) const
{
    // A key that is not in the table yields an empty QPointer, and so null.
    return cellKeys_.value(key).data();
}

double CalendarGrid::cellAspectRatio() const
{
    return calendarCellAspectRatio(window()->width());
}

double CalendarGrid::fadeOpacity() const
{
    return fade_->value();
}

// The date of a leave is not compared with hovered_, so moving between cells needs the old cell's
// leave to come before the new cell's enter; the reverse order would clear the day just entered.
void CalendarGrid::hover(QDate date, bool entered)
{
    if (entered)
        hovered_ = date;
    else
        hovered_ = QDate();
    refreshLooks();
}

// Applies a look only where a flag differs, so moving the pointer from one day to the next
// repaints two cells and not the whole month. Today is read afresh, so after midnight the
// highlight moves at the next hover.
void CalendarGrid::refreshLooks()
{
    const QDate today = Clock::instance().now().date();
    for (CalendarDayCell* cell : cells_) {
        if (cell->isEmptyDay())
            continue;
        const QDate day = cell->date();
        const CalendarDayCell::Look look{day == selected_, day == today, day == hovered_};
        const CalendarDayCell::Look& was = cell->look();
        if (was.selected != look.selected || was.today != look.today || was.hovered != look.hovered)
            cell->setLook(look);
    }
}

// Rounds the edges of a cell rather than its size, so rounding errors do not add up across a row.
// At a body width of 300 a cell is 39.43 px: column 0 spans 0 to 39, column 1 spans 43 to 83, and
// column 2 starts at 87, which keeps both gaps at 4 px.
void CalendarGrid::layoutCells()
{
    const double ratio = calendarCellAspectRatio(window()->width());
    const double cellWidth = (body_->width() - kGap * (kCalendarColumns - 1)) / double(kCalendarColumns);
    const double cellHeight = std::max(0.0, cellWidth) / ratio;
    for (int i = 0; i < kCalendarCellCount; ++i) {
        const int row = i / kCalendarColumns;
        const int col = i % kCalendarColumns;
        const int left = int(std::round(col * (cellWidth + kGap)));
        const int right = int(std::round(col * (cellWidth + kGap) + cellWidth));
        const int top = int(std::round(row * (cellHeight + kGap)));
        const int bottom = int(std::round(row * (cellHeight + kGap) + cellHeight));
        cells_[std::size_t(i)]->setGeometry(left, top, right - left, bottom - top);
    }
}

bool CalendarGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == body_ && event->type() == QEvent::Resize)
        layoutCells();
    // The resize is passed on, not consumed, so the body still handles it itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
