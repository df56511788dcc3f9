/*
 * Shows a planned time as two tappable boxes and a row of quick-pick chips, and turns each tap
 * into a new time for the owner. Data goes one way round: setInputs() stores the time and the busy
 * flag, rebuild() makes the widgets from them, and a tap ends in choose(), which calls the owner's
 * callback. A choice shows up here only once the owner passes it back through setInputs(). The
 * free functions that compute picks, labels and combined times take "now" and the chosen time as
 * arguments and touch no widget. The two dialogs run as coroutines that may outlive the widget.
 */
#include "planned_creation/views/schedule_time_picker.h"

#include "planned_creation/views/task_editor_parts.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/date_picker_dialog.h"
#include "kit/dialogs/time_picker_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kScheduleColumnGap = spaceStep::kLg;
constexpr int kScheduleBoxHeight = 44;
constexpr int kScheduleBoxPadding = spaceStep::kMd;
constexpr double kScheduleBoxRadius = 8;
constexpr int kScheduleIconSize = 18;
constexpr int kScheduleChipGap = spaceStep::kSm;
constexpr int kScheduleChipIconSize = 14;
constexpr int kScheduleChipPaddingH = spaceStep::kMd;
constexpr int kScheduleChipPaddingV = spaceStep::kXsPlus;
constexpr double kScheduleChipRadius = 16;
constexpr int kSchedulePicksPadding = spaceStep::kMd;
constexpr double kSchedulePicksRadius = 10;

struct FixedHourPick {
    const char16_t* label;
    int hour;
};
// The hours become times of the current day in quickTimePicks(), whatever day the chosen time is
// on.
constexpr FixedHourPick kFixedHourPicks[] = {
    {u"今天上午 9 点", 9}, {u"今天中午 12 点", 12}, {u"今天下午 2 点", 14}, {u"今天晚上 8 点", 20}};

struct OffsetPick {
    const char16_t* label;
    qint64 seconds;
};
// Offsets are in seconds because they go straight into QDateTime::addSecs().
constexpr OffsetPick kOffsetPicks[] = {{u"+15分钟", 15 * 60},
                                       {u"+30分钟", 30 * 60},
                                       {u"+1小时", 3600},
                                       {u"+2小时", 2 * 3600},
                                       {u"+6小时", 6 * 3600}};

// Seconds are left out on purpose, so 09:00:00 and 09:00:42 match, while 09:00 on the next day
// does not. Both the chip highlight and the rebuild check in setInputs() rely on this.
bool sameScheduleMinute(const QDateTime& a, const QDateTime& b)
{
    return a.date() == b.date() && a.time().hour() == b.time().hour() && a.time().minute() == b.time().minute();
}

// The date or time box: a rounded field with an icon and a text.
class ScheduleFieldBox : public TapArea {
public:
    // The icon's colour is read from the theme once, here. A theme change reaches it because the
    // picker's changeEvent() builds new boxes.
    ScheduleFieldBox(TaskEditorIcon icon, const QString& text, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent)
    {
        setFixedHeight(kScheduleBoxHeight);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kScheduleBoxPadding, 0, kScheduleBoxPadding, 0);
        row->setSpacing(spaceStep::kSm);
        row->addWidget(taskEditorIcon(icon, kScheduleIconSize, themeOf(this).colorScheme().primary));
        // The stretch of 1 gives the text whatever width the icon leaves, and longer text ends in
        // an ellipsis.
        row->addWidget(new GeneralText({.text = text,
                                        .fontSize = typeStep::kBody,
                                        .maxLines = 1,
                                        .overflow = GeneralText::Overflow::ellipsis}),
                       1, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(isHovered() && isEnabled() ? theme.colorScheme().primary : theme.colors.divider, 1));
        p.setBrush(theme.colors.surface);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the border inside the
        // widget. At a height of 44 the path runs from 0.5 to 43.5 and the stroke covers 0 to 44;
        // without the inset half of it would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kScheduleBoxRadius, kScheduleBoxRadius);
    }
};

// One quick pick as a rounded chip. Its highlight is fixed at construction, so a change of the
// chosen time needs a new chip, which rebuild() makes.
class QuickPickChip : public TapArea {
public:
    QuickPickChip(const QuickTimePick& pick, bool highlighted, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), highlighted_(highlighted)
    {
        setObjectName(QStringLiteral("quickTimePick"));
        setCursor(Qt::PointingHandCursor);
        const AppTheme& theme = themeOf(this);
        const QColor colour = highlighted_ ? theme.colorScheme().primary : theme.colors.text;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kScheduleChipPaddingH, kScheduleChipPaddingV, kScheduleChipPaddingH,
                                kScheduleChipPaddingV);
        row->setSpacing(spaceStep::kXs);
        // The icon tells the two kinds apart: a clock for an hour of today, a plus for an offset
        // added to the chosen time.
        if (pick.fixedHour)
            row->addWidget(taskEditorIcon(TaskEditorIcon::clock, kScheduleChipIconSize, colour));
        else
            row->addWidget(materialIcon(material::kAdd, kScheduleChipIconSize, colour));
        row->addWidget(new GeneralText({.text = pick.label,
                                        .fontSize = typeStep::kCaption,
                                        .fontWeight = highlighted_ ? 500 : 400,
                                        .color = colour}));
        // With a fixed policy the chip asks for exactly its size hint and does not want to be
        // stretched in its line.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A highlighted chip returns before the hover test, so hovering changes nothing on it.
        if (highlighted_) {
            paintTintedChip(p, box, theme.colorScheme().primary, kScheduleChipRadius, kTintedChipOpacity, 1);
            return;
        }
        p.setPen(QPen(isHovered() && isEnabled() ? theme.colorScheme().primary : theme.colors.divider, 1));
        p.setBrush(theme.colors.surface);
        p.drawRoundedRect(box, kScheduleChipRadius, kScheduleChipRadius);
    }

private:
    bool highlighted_;
};

// The faintly tinted plate behind the chips. It reads the theme at every paint and so holds no
// colour that could go stale.
class QuickPicksBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTintedChip(p, QRectF(rect()), themeOf(this).colorScheme().primary, kSchedulePicksRadius, 0.05);
    }
};

} // namespace

// The fixed hours count from the day of `now`, the offsets from `scheduled`. With now 5 March
// 10:00 and 6 March 23:50 chosen, the first pick is 5 March 09:00 and "+15分钟" gives 7 March 00:05,
// because addSecs() carries over midnight. A fixed hour that has already passed is still offered.
// The fixed hours come first, and the chips keep this order.
QList<QuickTimePick> quickTimePicks(const QDateTime& scheduled, const QDateTime& now)
{
    QList<QuickTimePick> picks;
    for (const FixedHourPick& pick : kFixedHourPicks)
        picks.append({QString::fromUtf16(pick.label), QDateTime(now.date(), QTime(pick.hour, 0, 0)), true});
    for (const OffsetPick& pick : kOffsetPicks)
        picks.append({QString::fromUtf16(pick.label), scheduled.addSecs(pick.seconds), false});
    return picks;
}

// Offset picks are ruled out first, since they are steps from the chosen time and not times it can
// rest on. With 14:00:30 today chosen, the 14:00 pick is highlighted because seconds do not count.
bool isQuickPickHighlighted(const QuickTimePick& pick, const QDateTime& scheduled)
{
    return pick.fixedHour && sameScheduleMinute(pick.value, scheduled);
}

// Compares calendar days, not elapsed hours: at 23:59 a time two minutes later is already "明天".
// Days before today also fall through to the month and day, so seen from 5 March both 4 March and
// 8 March get the numeric form.
QString relativeDayLabel(const QDateTime& time, const QDateTime& now)
{
    const QDate day = time.date();
    const QDate today = now.date();
    if (day == today)
        return QStringLiteral("今天");
    if (day == today.addDays(1))
        return QStringLiteral("明天");
    if (day == today.addDays(2))
        return QStringLiteral("后天");
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

// Keeps the hour and minute and drops seconds and milliseconds: 14:30:25 moved to 9 March becomes
// 9 March 14:30:00.
QDateTime scheduleOnDate(const QDateTime& scheduled, const QDate& date)
{
    return QDateTime(date, QTime(scheduled.time().hour(), scheduled.time().minute(), 0));
}

// The counterpart for the time dialog: the day stays and only hour and minute are taken from
// `time`. Nothing stops the result from lying in the past.
QDateTime scheduleAtTime(const QDateTime& scheduled, const QTime& time)
{
    return QDateTime(scheduled.date(), QTime(time.hour(), time.minute(), 0));
}

// Only the empty outer layout is made here. The content appears with the first setInputs(), since
// there is no time to show before it.
ScheduleTimePicker::ScheduleTimePicker(std::function<void(const QDateTime&)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("scheduleTimePicker"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

// Safe to call often, as it rebuilds only when something shown may differ. The clock is read
// during the call, so a warning that becomes due while the section stays open appears only at a
// later call. The second half of the minute test catches a time that passes within one minute: for
// 10:00:30, built at 10:00:10 and called again at 10:00:40, the minute is the same but the
// comparison flips.
void ScheduleTimePicker::setInputs(const QDateTime& scheduled, bool busy)
{
    const QDateTime now = Clock::instance().now();
    // The warning and the chips follow the clock too, to the minute.
    const bool sameMinute = builtNow_.isValid() && sameScheduleMinute(builtNow_, now)
                            && (builtNow_ < scheduled) == (now < scheduled);
    if (built_ && scheduled == scheduled_ && busy == busy_ && sameMinute)
        return;
    scheduled_ = scheduled;
    busy_ = busy;
    rebuild();
}

TapArea* ScheduleTimePicker::dateBox() const
{
    return dateBox_;
}

TapArea* ScheduleTimePicker::timeBox() const
{
    return timeBox_;
}

QString ScheduleTimePicker::dateText() const
{
    return dateText_;
}

QString ScheduleTimePicker::timeText() const
{
    return timeText_;
}

// The flags run parallel to chips_, index for index. An index outside the list answers false.
bool ScheduleTimePicker::isChipHighlighted(int index) const
{
    return index >= 0 && index < highlighted_.size() && highlighted_[index];
}

// The one way out for chips and dialogs. scheduled_ is deliberately left alone, because the owner
// decides whether the time is taken. The busy test matters even though the widgets are disabled: a
// dialog opened earlier can still deliver its result after a save has begun.
void ScheduleTimePicker::choose(const QDateTime& time)
{
    if (busy_ || !onChanged_)
        return;
    onChanged_(time);
}

void ScheduleTimePicker::rebuild()
{
    built_ = true;
    // The clock is read once, so the warning, the day label, the picks and builtNow_ agree even if
    // midnight falls during the build.
    const QDateTime now = Clock::instance().now();
    builtNow_ = now;
    retireTaskWidget(content_);
    content_ = nullptr;
    warning_ = nullptr;
    // chips_ holds plain pointers into the content just retired, so it has to be emptied together
    // with highlighted_ before new chips are added.
    chips_.clear();
    highlighted_.clear();
    const AppTheme& theme = themeOf(this);

    // Built inside the section, so every part takes the window's theme.
    auto* content = new QWidget(this);
    content_ = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kMd);
    column->addWidget(taskSectionHeading(kTitle));
    // Compared with seconds: a plan for 14:30:00 counts as passed at 14:30:01. With no warning
    // due, warning_ stays null and warningRow() returns null.
    if (scheduled_ < now) {
        warning_ = taskWarningRow(kTimePassed);
        column->addWidget(warning_);
    }

    dateText_ = relativeDayLabel(scheduled_, now);
    timeText_ = scheduled_.toString(QStringLiteral("HH:mm"));
    auto* fields = new QHBoxLayout;
    fields->setSpacing(kScheduleColumnGap);
    // Puts a label above a box and gives the pair a stretch of 1, so both columns get an equal
    // share of the width. It also disables the box while busy.
    const auto fieldColumn = [&](const QString& label, TapArea* box) {
        auto* part = new QVBoxLayout;
        part->setSpacing(spaceStep::kXs);
        part->addWidget(new GeneralText({.text = label, .fontSize = typeStep::kBodySmall, .color = theme.colors.hint}));
        part->addWidget(box);
        box->setEnabled(!busy_);
        fields->addLayout(part, 1);
    };
    // The box gets its parent at construction because its constructor already looks up the theme
    // through itself. The chips below are given theirs for the same reason.
    dateBox_ = new ScheduleFieldBox(TaskEditorIcon::calendar, dateText_, [this] { pickScheduleDate(); }, content);
    fieldColumn(QStringLiteral("日期"), dateBox_);
    timeBox_ = new ScheduleFieldBox(TaskEditorIcon::clock, timeText_, [this] { pickScheduleTime(); }, content);
    fieldColumn(QStringLiteral("时间"), timeBox_);
    column->addLayout(fields);

    auto* picksTitle = new QHBoxLayout;
    picksTitle->setSpacing(spaceStep::kSm);
    picksTitle->addWidget(
        new GeneralText({.text = kQuickPicksTitle, .fontSize = typeStep::kBodySmall, .color = theme.colors.hint}));
    auto* line = new QWidget;
    line->setFixedHeight(1);
    // A plain QWidget paints no background of its own when it has a parent, so the divider fills
    // itself with the Window colour set below.
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, theme.colors.divider);
    line->setPalette(linePalette);
    picksTitle->addWidget(line, 1, Qt::AlignVCenter);
    column->addLayout(picksTitle);

    auto* picksBox = new QuickPicksBox(content);
    auto* wrap = new WrapLayout(kScheduleChipGap, kScheduleChipGap, picksBox);
    wrap->setContentsMargins(kSchedulePicksPadding, kSchedulePicksPadding, kSchedulePicksPadding,
                             kSchedulePicksPadding);
    for (const QuickTimePick& pick : quickTimePicks(scheduled_, now)) {
        const bool highlighted = isQuickPickHighlighted(pick, scheduled_);
        // The handler needs its own copy of the time: `pick` refers into a temporary list that is
        // gone once the loop ends.
        const QDateTime value = pick.value;
        auto* chip = new QuickPickChip(pick, highlighted, [this, value] { choose(value); }, picksBox);
        chip->setEnabled(!busy_);
        wrap->addWidget(chip);
        chips_ << chip;
        highlighted_ << highlighted;
    }
    column->addWidget(picksBox);
    layout_->addWidget(content);
}

void ScheduleTimePicker::pickScheduleDate()
{
    if (busy_)
        return;
    const QDateTime now = Clock::instance().now();
    const QDate first = now.date();
    // The range includes both ends: with 365 days, 5 March 2025 offers days up to 5 March 2026.
    const QDate last = now.addDays(kDateRangeDays).date();
    // A time already in the past opens on today, the first day offered.
    const QDate initial = std::clamp(scheduled_.date(), first, last);
    QPointer<ScheduleTimePicker> self(this);
    // The coroutine takes everything as parameters, which are copied into its frame. Captures
    // would live in the temporary lambda object, which is gone by the time the dialog answers.
    runDetached([](QPointer<ScheduleTimePicker> picker, QDate from, QDate to, QDate start) -> QCoro::Task<> {
        const std::optional<QDate> day = co_await showDatePickerDialog(picker, from, to, start);
        // The picker may have been destroyed while the dialog was open, which the QPointer shows
        // as null; an empty result leaves the time unchanged.
        if (!picker || !day)
            co_return;
        // Reads scheduled_ now and not when the dialog opened, so an hour changed in the meantime
        // is kept.
        picker->choose(scheduleOnDate(picker->scheduled_, *day));
    }(self, first, last, initial));
}

void ScheduleTimePicker::pickScheduleTime()
{
    if (busy_)
        return;
    QPointer<ScheduleTimePicker> self(this);
    const QTime initial(scheduled_.time().hour(), scheduled_.time().minute());
    runDetached([](QPointer<ScheduleTimePicker> picker, QTime start) -> QCoro::Task<> {
        const std::optional<QTime> time = co_await showTimePickerDialog(picker, start);
        if (!picker || !time)
            co_return;
        // As with the date, the day comes from scheduled_ as it stands when the dialog closes.
        picker->choose(scheduleAtTime(picker->scheduled_, *time));
    }(self, initial));
}

// Labels, icons and the divider line took their colours when built, so a new theme needs a full
// rebuild. Before the first setInputs() there is nothing to recolour.
void ScheduleTimePicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && built_)
        rebuild();
}

} // namespace mofan
