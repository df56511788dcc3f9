/*
 * Draws a compact indicator for the task runner: a calendar icon with a pending badge and
 * countdown pill when idle, a coloured capsule with step icon and label while a task runs.
 * Controller notifications go through `onControllerChanged`, which copies the state into members,
 * restarts the countdown if the next time moved and calls `rebuild`. `rebuild` is the common end
 * point: it refreshes badge, icons, geometry and any open tooltip. A one-second timer on the app
 * clock feeds `updateCountdown`, which rebuilds only when the figures changed. The tooltip exists
 * only during hover and lives in the window's overlay layer, so it has to be closed separately.
 */
#include "scheduled_tasks/views/runner_indicator.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/runner_view_styles.h"

#include <QDebug>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace mofan {

namespace {

constexpr qint64 kRunnerCountdownTickMs = 1000;
constexpr qint64 kRunnerLookChangeMs = 250;
constexpr int kRunnerIdleHeight = 30;
constexpr int kRunnerExecutingHeight = 26; // lower while a task runs
constexpr int kRunnerPadding = spaceStep::kXsSm;
constexpr int kRunnerExecutingPadding = spaceStep::kSmMd;
constexpr int kRunnerCalendarIcon = spaceStep::kXl;
constexpr int kRunnerStepIcon = spaceStep::kLg;
constexpr int kRunnerPillHeight = spaceStep::kLgXl;
constexpr int kRunnerPillPadding = spaceStep::kXsSm;
constexpr int kRunnerBadge = spaceStep::kLg;
// The badge sits over the icon's top right corner and reaches past it.
constexpr int kRunnerBadgeOverhang = spaceStep::kXsSm;
// The bubble's left edge starts this many pixels left of the indicator's centre; `refreshTooltip`
// then clamps it into the window.
constexpr int kRunnerTooltipLeftOfCentre = 100;
constexpr int kRunnerTooltipGap = spaceStep::kXsSm;
constexpr int kRunnerTooltipPadding = spaceStep::kMd;
// Opacities applied to the indicator tint while idle: fill on hover, fill on press, and the
// one-pixel frame drawn in both cases.
constexpr double kRunnerHoverTint = 0.08;
constexpr double kRunnerPressTint = 0.16;
constexpr double kRunnerHoverFrame = 0.5;
constexpr int kRunnerChipFillAlpha = 40; // of 255: the tooltip's chips, white on its fill

// Runner messages carry no severity here, so the wording decides the tooltip colour: a text
// containing either word turns it red. Rewording a failure message without them would lose the
// red.
bool runnerSpeaksOfFailure(const QString& text)
{
    return text.contains(QStringLiteral("错误")) || text.contains(QStringLiteral("失败"));
}

// The red count over the calendar icon.
class RunnerPendingBadge : public QWidget {
public:
    explicit RunnerPendingBadge(QWidget* parent) : QWidget(parent)
    {
        // The pointer goes through to the indicator, so hovering or tapping on the badge counts as
        // hovering or tapping on the control itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString& text)
    {
        text_ = text;
        // An empty text hides the badge. `placeIcons` settles the visibility again, because it
        // also has to hide the badge while a task runs.
        setVisible(!text.isEmpty());
        update();
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const AppTheme& theme = themeOf(this);
        painter.setBrush(theme.status.danger);
        painter.drawEllipse(rect());
        QFont font = this->font();
        // "9+" takes the smaller type so it still fits the circle.
        font.setPixelSize(text_.size() > 1 ? typeStep::kMicro - 2 : typeStep::kMicro);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(theme.fixedColors.onFill);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

QString runnerStepTitle(TaskExecutionStep step, const QString& title)
{
    switch (step) {
    case TaskExecutionStep::none:
        return QStringLiteral("任务执行中: ") + title;
    case TaskExecutionStep::starting:
        return QStringLiteral("开始执行: ") + title;
    case TaskExecutionStep::executing:
        return QStringLiteral("生成内容中: ") + title;
    case TaskExecutionStep::completed:
        return QStringLiteral("任务已完成: ") + title;
    case TaskExecutionStep::failed:
        return QStringLiteral("执行失败: ") + title;
    case TaskExecutionStep::timeout:
        return QStringLiteral("任务超时: ") + title;
    case TaskExecutionStep::creating:
        return QStringLiteral("创建内容中: ") + title;
    }
    // Reached only for a value outside the steps above; the switch has no default, and such a
    // value gets the same wording as `none`.
    return QStringLiteral("任务执行中: ") + title;
}

} // namespace

// Splits the time into parts and picks the short text for the pill by its largest unit. 90061000
// ms is 1 day, 1 hour, 1 minute and 1 second and reads "1d"; 3 hours 5 minutes reads "3:05"; 59
// seconds reads "00:59". Every result has a non-empty `compactText`, and an empty one therefore
// means that no countdown has been computed, which `rebuild` and `onControllerChanged` rely on.
RunnerCountdown runnerCountdownOf(qint64 remainingMs)
{
    RunnerCountdown countdown;
    // Integer division cuts towards zero, so -999 ms still gives 0 and reads "00:00". Only from
    // -1000 ms on is the result negative, and then the parts stay at their defaults beside the
    // "即将" text.
    const qint64 all = remainingMs / 1000;
    if (all < 0) {
        countdown.compactText = QStringLiteral("即将");
        return countdown;
    }
    countdown.days = all / 86400;
    countdown.hours = all / 3600 % 24;
    countdown.minutes = all / 60 % 60;
    countdown.seconds = all % 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (countdown.days >= 1)
        countdown.compactText = QString::number(countdown.days) + QLatin1Char('d');
    else if (countdown.hours >= 1)
        countdown.compactText = QString::number(countdown.hours) + QLatin1Char(':') + two(countdown.minutes);
    else
        countdown.compactText = two(countdown.minutes) + QLatin1Char(':') + two(countdown.seconds);
    return countdown;
}

// Leading units that are zero are dropped, but once a larger unit shows, the smaller ones stay
// even at zero: 1 day, 0 hours, 5 minutes and 7 seconds gives "1 天", "0 小时", "5 分", "07 秒".
// Seconds are present in every result, so the list is never empty.
QList<TaskCountdownBox> runnerTooltipChips(const RunnerCountdown& c)
{
    QList<TaskCountdownBox> chips;
    if (c.days > 0)
        chips.push_back({QString::number(c.days), QStringLiteral("天")});
    if (c.hours > 0 || c.days > 0)
        chips.push_back({QString::number(c.hours), QStringLiteral("小时")});
    if (c.minutes > 0 || c.hours > 0 || c.days > 0)
        chips.push_back({QString::number(c.minutes), QStringLiteral("分")});
    chips.push_back({QStringLiteral("%1").arg(c.seconds, 2, 10, QLatin1Char('0')), QStringLiteral("秒")});
    return chips;
}

// The order of the checks is the priority: a running task wins over the pending count, that over
// loading, and the countdown heading comes last. With pending tasks the count is shown even while
// data is loading, and the virtual human's line is added only when a name is known.
QString runnerTooltipTitle(const TaskRunnerState& state, int pendingCount, const QString& nextVirtualHumanName)
{
    if (state.isExecuting) {
        if (!state.currentTask)
            return QStringLiteral("正在执行AI任务");
        return runnerStepTitle(state.step, state.currentTask->title);
    }
    if (pendingCount >= 1) {
        QString title = QStringLiteral("有 %1 个待执行AI任务").arg(pendingCount);
        if (!nextVirtualHumanName.isEmpty())
            title += QStringLiteral("\n下一个任务由 ") + nextVirtualHumanName + QStringLiteral(" 执行");
        return title;
    }
    if (state.isLoading)
        return QStringLiteral("正在同步任务数据...");
    if (!state.nextTaskTime)
        return QStringLiteral("任务管理");
    return QStringLiteral("下一个任务将在以下时间后执行:");
}

RunnerIndicatorTooltip::RunnerIndicatorTooltip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("runnerIndicatorTooltip"));
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    QFont font = text_->font();
    font.setPixelSize(typeStep::kCaption);
    text_->setFont(font);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, themeOf(this).fixedColors.onFill);
    text_->setPalette(palette);
    chipRow_ = new QWidget(this);
}

// Fills the bubble and lays it out by hand, with no Qt layout: it measures the text and chips,
// fixes the inner width, then stacks the text above the chip rows and resizes itself. Callers must
// position the bubble afterwards, since its width can change with each call.
void RunnerIndicatorTooltip::setContent(const QString& text, const QList<TaskCountdownBox>& chips,
                                        const QColor& background)
{
    text_->setText(text);
    background_ = background;
    // Labels are recreated only when the chips differ. They are deleted at once rather than later,
    // because the `findChildren` call below measures whatever is still under `chipRow_`.
    if (chips != chips_) {
        chips_ = chips;
        qDeleteAll(chipRow_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
        const QColor ink = themeOf(this).fixedColors.onFill;
        QColor chipFill = ink;
        chipFill.setAlpha(kRunnerChipFillAlpha);
        for (const TaskCountdownBox& chip : chips_) {
            auto* label = new QLabel(chipRow_);
            label->setTextFormat(Qt::RichText);
            label->setText(QStringLiteral("<span style=\"font-size:%1px;font-weight:600;color:%2\">%3</span>"
                                          "<span style=\"font-size:%4px;color:%2\"> %5</span>")
                               .arg(typeStep::kBody)
                               .arg(ink.name())
                               .arg(chip.number.toHtmlEscaped())
                               .arg(typeStep::kCaptionSmall)
                               .arg(chip.unit.toHtmlEscaped()));
            label->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; padding: 2px 6px;")
                                     .arg(cssColor(chipFill)));
            // Qt does not show a child that is added to an already visible parent, so each new
            // label is shown explicitly.
            label->show();
        }
    }
    chipRow_->setVisible(!chips_.isEmpty());

    // As wide as the longest line or the chips need, at most kMaxWidth; the
    // text wraps at that width and the chips wrap in rows under it.
    const QList<QLabel*> labels = chipRow_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // The extra pixel per line gives the label some slack, so that a line measured at exactly this
    // width is not wrapped.
    int natural = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        natural = std::max(natural, text_->fontMetrics().horizontalAdvance(line) + 1);
    int chipsWidth = 0;
    for (QLabel* label : labels)
        chipsWidth += label->sizeHint().width() + (chipsWidth > 0 ? spaceStep::kXs : 0);
    natural = std::max(natural, chipsWidth);
    // `kMaxWidth` bounds the whole bubble, padding included, so both side paddings come off before
    // the comparison with the natural width.
    const int inner = std::min(kMaxWidth - 2 * kRunnerTooltipPadding, natural);
    const int textHeight = text_->heightForWidth(inner);
    int y = spaceStep::kSmMd;
    text_->setGeometry(kRunnerTooltipPadding, y, inner, textHeight);
    y += textHeight;
    if (!labels.isEmpty()) {
        y += spaceStep::kSm;
        int x = 0;
        int rowTop = 0;
        int rowHeight = 0;
        for (QLabel* label : labels) {
            const QSize size = label->sizeHint();
            // The `x > 0` test keeps a chip wider than the row from being pushed down over and
            // over: it stays first in its row and no empty row is left above it.
            if (x > 0 && x + size.width() > inner) {
                x = 0;
                rowTop += rowHeight + spaceStep::kXs;
                rowHeight = 0;
            }
            label->setGeometry(x, rowTop, size.width(), size.height());
            x += size.width() + spaceStep::kXs;
            rowHeight = std::max(rowHeight, size.height());
        }
        chipRow_->setGeometry(kRunnerTooltipPadding, y, inner, rowTop + rowHeight);
        y += rowTop + rowHeight;
    }
    resize(inner + 2 * kRunnerTooltipPadding, y + spaceStep::kSmMd);
    update();
}

QString RunnerIndicatorTooltip::text() const
{
    return text_->text();
}

// Gives the chips as read, from the stored list rather than from the rich text of the labels:
// number, a blank and the unit, such as "07 秒".
QStringList RunnerIndicatorTooltip::chipTexts() const
{
    QStringList texts;
    for (const TaskCountdownBox& chip : chips_)
        texts << chip.number + QLatin1Char(' ') + chip.unit;
    return texts;
}

void RunnerIndicatorTooltip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    painter.drawRoundedRect(rect(), spaceStep::kSm, spaceStep::kSm);
}

// Copies the controller's state first, then creates the icons and the badge, and only then starts
// the countdown and subscribes. `startCountdown` and the animation tick both reach `placeIcons`,
// which uses all three children, so they must exist before either can run.
RunnerIndicator::RunnerIndicator(std::shared_ptr<TaskRunnerController> controller,
                                 TaskVirtualHumanLoader loadVirtualHumans, QWidget* parent)
    : TapArea({}, parent), controller_(std::move(controller)), loadVirtualHumans_(std::move(loadVirtualHumans)),
      look_(std::make_unique<ClockAnimation>(kRunnerLookChangeMs))
{
    setObjectName(QStringLiteral("runnerIndicator"));
    setOnTap([this] { controller_->togglePanel(); });
    const TaskRunnerState state = controller_->runnerState();
    isExecuting_ = state.isExecuting;
    step_ = state.step;
    pending_ = controller_->scheduledTaskCount();
    nextTaskTime_ = state.nextTaskTime;
    // Starts at the end of the range that fits the current state, so an indicator created during a
    // run has its final height without animating.
    look_->setValue(isExecuting_ ? 1.0 : 0.0);
    look_->setOnTick([this] {
        updateGeometry();
        placeIcons();
        update();
    });

    calendar_ = new SvgIcon(QStringLiteral("assets/icons/24x/calendar.svg"),
                            QSize(kRunnerCalendarIcon, kRunnerCalendarIcon), themeColorsOf(this).text, this);
    calendar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge = new RunnerPendingBadge(this);
    // `rebuild` and `placeIcons` find the badge by this name, so it has to stay the same in all
    // three places.
    badge->setObjectName(QStringLiteral("runnerPendingBadge"));
    // Records which step the icon below was made for, so the first `rebuild` does not replace it.
    stepIconStep_ = step_;
    stepIcon_ = new SvgIcon(runnerStepStyleOf(step_, themeOf(this)).iconAsset, QSize(kRunnerStepIcon, kRunnerStepIcon),
                            themeOf(this).fixedColors.onFill, this);
    stepIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);

    startCountdown();
    lookUpNextVirtualHuman();
    // The callbacks hold a guarded pointer and check it first, so a call that arrives after the
    // widget is gone does nothing.
    QPointer<RunnerIndicator> self(this);
    listening_ = controller_->listen([self] {
        if (self)
            self->onControllerChanged();
    });
    if (nextTaskTime_) {
        // Recomputes the countdown once more when the clock runs this zero-delay shot, after
        // construction. If the figures are still the same, `updateCountdown` changes nothing.
        firstUpdate_ = Clock::instance().singleShot(0, [self] {
            if (self && self->controller_->runnerState().nextTaskTime)
                self->updateCountdown();
        });
    }
    rebuild();
}

// The tooltip entry sits in the overlay layer and is not a child of this widget, so Qt's parent
// ownership would not remove it along with the indicator.
RunnerIndicator::~RunnerIndicator()
{
    listening_.cancel();
    countdownTimer_.cancel();
    closeTooltip();
}

// Empty while a task runs or when nothing is pending, which hides the badge. One digit is the
// limit: 9 reads "9", 10 and above read "9+".
QString RunnerIndicator::badgeText() const
{
    if (isExecuting_ || pending_ <= 0)
        return {};
    return pending_ >= 10 ? QStringLiteral("9+") : QString::number(pending_);
}

// Without a current task there is no step worth naming, so a neutral "processing" label stands in.
// `executingSize` measures this same text, so width and painted label agree.
QString RunnerIndicator::stepLabel() const
{
    if (!isExecuting_)
        return {};
    return controller_->runnerState().currentTask ? runnerStepStyleOf(step_, themeOf(this)).label
                                                  : QStringLiteral("处理中");
}

// While executing, the step colour is made 10 percent lighter on hover or press. While idle there
// is no fill until the pointer is over or pressing, and a press takes precedence over hover.
QColor RunnerIndicator::targetFill() const
{
    if (isExecuting_) {
        const QColor fill = runnerStepColor(step_, themeOf(this));
        return isHovered() || isPressed() ? fill.lighter(110) : fill;
    }
    if (!isHovered() && !isPressed())
        return Qt::transparent;
    const QColor tint = ScheduledTasksPalette::of(this).indicatorTint;
    return withOpacity(tint, isPressed() ? kRunnerPressTint : kRunnerHoverTint);
}

std::optional<QString> RunnerIndicator::nextVirtualHumanName() const
{
    if (!nextVirtualHuman_)
        return std::nullopt;
    return nextVirtualHuman_->name;
}

// Has to mirror `paintEvent` and `placeIcons`: the pill is drawn from the left padding, the icon
// is placed back from the right edge, and the `kXs` step added here is the gap between them. The
// font must match the pill's font in `paintEvent`, or the text outgrows its room.
QSize RunnerIndicator::idleSize() const
{
    int width = kRunnerPadding + kRunnerCalendarIcon + kRunnerBadgeOverhang + kRunnerPadding;
    if (!countdown_.compactText.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(typeStep::kCaptionSmall);
        font.setBold(true);
        width += QFontMetrics(font).horizontalAdvance(countdown_.compactText) + 2 * kRunnerPillPadding + spaceStep::kXs;
    }
    return {width, kRunnerIdleHeight};
}

QSize RunnerIndicator::executingSize() const
{
    QFont font = this->font();
    font.setPixelSize(typeStep::kCaption);
    font.setBold(true);
    const int label = QFontMetrics(font).horizontalAdvance(stepLabel());
    return {kRunnerExecutingPadding + kRunnerStepIcon + spaceStep::kXs + label + kRunnerExecutingPadding,
            kRunnerExecutingHeight};
}

QSize RunnerIndicator::sizeHint() const
{
    // The width follows the content at once; the height eases between the looks.
    const int height = qRound(kRunnerIdleHeight + (kRunnerExecutingHeight - kRunnerIdleHeight) * look_->value());
    return {isExecuting_ ? executingSize().width() : idleSize().width(), height};
}

// Compares the controller's state with the copies kept here and does only the work that a
// difference calls for. The countdown also restarts when a next time exists but no text has been
// computed for it yet.
void RunnerIndicator::onControllerChanged()
{
    const TaskRunnerState state = controller_->runnerState();
    if (state.nextTaskTime && (countdown_.compactText.isEmpty() || state.nextTaskTime != nextTaskTime_)) {
        nextTaskTime_ = state.nextTaskTime;
        startCountdown();
    } else if (!state.nextTaskTime && nextTaskTime_) {
        nextTaskTime_.reset();
        startCountdown();
    }
    const int pending = controller_->scheduledTaskCount();
    if (state.isExecuting != isExecuting_ || state.step != step_ || pending != pending_) {
        // Must be taken before `isExecuting_` is overwritten, as it decides whether the height
        // animation runs. A change of step or count alone rebuilds without animating.
        const bool lookChanged = state.isExecuting != isExecuting_;
        isExecuting_ = state.isExecuting;
        step_ = state.step;
        pending_ = pending;
        if (lookChanged) {
            if (isExecuting_)
                look_->forward();
            else
                look_->reverse();
        }
        rebuild();
    }
    lookUpNextVirtualHuman();
    // Runs even if none of the compared fields changed, since the runner message shown in the
    // tooltip is not among them.
    refreshTooltip();
}

// Cancels the previous timer first, so repeated calls never leave two ticking. The first figures
// are computed at once instead of after the first second; without a next time the pill is cleared
// and no timer is started.
void RunnerIndicator::startCountdown()
{
    countdownTimer_.cancel();
    if (!controller_->runnerState().nextTaskTime) {
        clearCountdown();
        rebuild();
        return;
    }
    updateCountdown();
    QPointer<RunnerIndicator> self(this);
    countdownTimer_ = Clock::instance().periodic(kRunnerCountdownTickMs, [self] {
        if (!self)
            return;
        // The next time can vanish between two ticks, so the timer checks it on each tick, stops
        // itself and removes the pill.
        if (!self->controller_->runnerState().nextTaskTime) {
            self->countdownTimer_.cancel();
            self->clearCountdown();
            self->rebuild();
            return;
        }
        self->updateCountdown();
    });
}

void RunnerIndicator::updateCountdown()
{
    const std::optional<QDateTime> next = controller_->runnerState().nextTaskTime;
    if (!next)
        return;
    const RunnerCountdown updated = runnerCountdownOf(Clock::instance().now().msecsTo(*next));
    if (updated == countdown_)
        return;
    // Stored before `rebuild`, which would otherwise see an empty text and try to start the
    // countdown itself.
    countdown_ = updated;
    rebuild();
}

void RunnerIndicator::clearCountdown()
{
    countdown_ = RunnerCountdown{};
}

// Finds who will run the next task, for the tooltip title. A task without an id clears the stored
// virtual human, and a stored one with the same id is kept, so frequent controller notifications
// do not load the list again for a task already resolved.
void RunnerIndicator::lookUpNextVirtualHuman()
{
    if (loadingVirtualHuman_)
        return;
    const std::optional<ScheduledTask> task = controller_->nextScheduledTask();
    const QString id = task ? task->virtualHumanId.valueOr(QString()) : QString();
    if (id.isEmpty()) {
        if (nextVirtualHuman_) {
            nextVirtualHuman_.reset();
            rebuild();
        }
        return;
    }
    if (nextVirtualHuman_ && nextVirtualHuman_->id == id)
        return;
    if (!loadVirtualHumans_)
        return;
    // Blocks a nested lookup while the loader call is on the stack, for example if it sets off a
    // controller notification.
    loadingVirtualHuman_ = true;
    QPointer<RunnerIndicator> self(this);
    try {
        lookup_ = loadVirtualHumans_([self, id](const QList<TaskVirtualHuman>& humans) {
            if (!self)
                return;
            const auto found = std::find_if(humans.cbegin(), humans.cend(),
                                            [&id](const TaskVirtualHuman& human) { return human.id == id; });
            if (found != humans.cend()) {
                self->nextVirtualHuman_ = *found;
                self->rebuild();
            }
        });
    } catch (const std::exception& error) {
        // A failed load is only logged: the tooltip then leaves out the name, and control still
        // reaches the reset of the flag below.
        qDebug().noquote() << QStringLiteral("加载虚拟人数据失败: ") + QString::fromUtf8(error.what());
    }
    loadingVirtualHuman_ = false;
}

void RunnerIndicator::rebuild()
{
    // A countdown that should run but has nothing to show yet starts now.
    if (const std::optional<QDateTime> next = controller_->runnerState().nextTaskTime;
        next && countdown_.compactText.isEmpty()) {
        countdown_ = runnerCountdownOf(Clock::instance().now().msecsTo(*next));
        if (!countdownTimer_.isActive()) {
            startCountdown();
            return;
        }
    }
    // The icon is bound to its asset when created, so a new step needs a new icon. This happens
    // before `placeIcons`, which gives the new widget its position and visibility.
    if (stepIconStep_ != step_) {
        stepIconStep_ = step_;
        delete stepIcon_;
        stepIcon_ = new SvgIcon(runnerStepStyleOf(step_, themeOf(this)).iconAsset,
                                QSize(kRunnerStepIcon, kRunnerStepIcon), themeOf(this).fixedColors.onFill, this);
        stepIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    findChild<RunnerPendingBadge*>(QStringLiteral("runnerPendingBadge"))->setText(badgeText());
    // Keeps Qt's own tooltip empty, leaving the bubble as the only one on hover.
    setToolTip(QString());
    updateGeometry();
    placeIcons();
    update();
    refreshTooltip();
}

// Shows the children of the current look and positions them from the current size. It runs on
// resize, on each animation tick and in `rebuild`, because the vertical centring depends on a
// height that is still easing.
void RunnerIndicator::placeIcons()
{
    auto* badge = findChild<RunnerPendingBadge*>(QStringLiteral("runnerPendingBadge"));
    calendar_->setVisible(!isExecuting_);
    stepIcon_->setVisible(isExecuting_);
    badge->setVisible(!isExecuting_ && !badge->text().isEmpty());
    if (isExecuting_) {
        stepIcon_->setGeometry(kRunnerExecutingPadding, (height() - kRunnerStepIcon) / 2, kRunnerStepIcon,
                               kRunnerStepIcon);
        stepIcon_->raise();
        return;
    }
    const int iconX = width() - kRunnerPadding - kRunnerBadgeOverhang - kRunnerCalendarIcon;
    const int iconY = (height() - kRunnerCalendarIcon) / 2;
    calendar_->setGeometry(iconX, iconY, kRunnerCalendarIcon, kRunnerCalendarIcon);
    // The two-character "9+" needs a wider badge. Its right edge stays fixed past the icon's
    // corner, so the extra width grows to the left over the icon.
    const int badgeWidth = badge->text().size() > 1 ? kRunnerBadge + spaceStep::kXs : kRunnerBadge;
    badge->setGeometry(iconX + kRunnerCalendarIcon + kRunnerBadgeOverhang - badgeWidth,
                       std::max(0, iconY - kRunnerBadgeOverhang), badgeWidth, kRunnerBadge);
    badge->raise();
}

void RunnerIndicator::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    placeIcons();
}

// The calendar icon keeps the colour it was given, so it is recoloured when the palette changes;
// the painted parts read the theme at each paint.
void RunnerIndicator::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        calendar_->setColor(themeColorsOf(this).text);
}

void RunnerIndicator::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel keeps the one-pixel frame line inside the widget instead of having
    // its outer half cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    if (isExecuting_) {
        painter.setPen(Qt::NoPen);
        // The fill fades in with the look: an opaque step colour is drawn at half opacity when the
        // animation is at 0.5.
        painter.setBrush(withOpacity(targetFill(), targetFill().alphaF() * look_->value()));
        painter.drawRoundedRect(box, radius, radius);
        QFont font = this->font();
        font.setPixelSize(typeStep::kCaption);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(themeOf(this).fixedColors.onFill);
        const int x = kRunnerExecutingPadding + kRunnerStepIcon + spaceStep::kXs;
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, stepLabel());
        return;
    }
    if (isHovered() || isPressed()) {
        const QColor tint = ScheduledTasksPalette::of(this).indicatorTint;
        painter.setBrush(targetFill());
        painter.setPen(QPen(withOpacity(tint, kRunnerHoverFrame), 1));
        painter.drawRoundedRect(box, radius, radius);
    }
    if (countdown_.compactText.isEmpty())
        return;
    QFont font = this->font();
    font.setPixelSize(typeStep::kCaptionSmall);
    font.setBold(true);
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(countdown_.compactText);
    const QRectF pill(kRunnerPadding, (height() - kRunnerPillHeight) / 2.0, textWidth + 2 * kRunnerPillPadding,
                      kRunnerPillHeight);
    const QColor pillTint = ScheduledTasksPalette::of(this).indicatorTint;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(pillTint, 0.18));
    painter.drawRoundedRect(pill, kRunnerPillHeight / 2.0, kRunnerPillHeight / 2.0);
    painter.setPen(colors.text);
    painter.drawText(pill, Qt::AlignCenter, countdown_.compactText);
}

void RunnerIndicator::hoverChanged(bool hovered)
{
    TapArea::hoverChanged(hovered);
    if (hovered) {
        // With no pending task, no run and no next time, hovering opens nothing.
        if (pending_ > 0 || isExecuting_ || controller_->runnerState().nextTaskTime)
            openTooltip();
    } else {
        closeTooltip();
    }
}

// Closes any earlier bubble first, so there is one at most. The entry is inserted and stored
// before `refreshTooltip`, which returns early without it and needs its width to keep the bubble
// in the window.
void RunnerIndicator::openTooltip()
{
    closeTooltip();
    if (!window())
        return;
    // A window-sized entry that lets the pointer through; the bubble sits in it.
    auto* entry = new QWidget;
    entry->setAttribute(Qt::WA_TransparentForMouseEvents);
    entry->setObjectName(QStringLiteral("runnerTooltipOverlay"));
    tooltip_ = new RunnerIndicatorTooltip(entry);
    OverlayLayer::of(this)->insert(entry);
    tooltipEntry_ = entry;
    refreshTooltip();
    tooltip_->show();
}

void RunnerIndicator::closeTooltip()
{
    if (tooltipEntry_)
        if (auto* layer = OverlayLayer::of(tooltipEntry_))
            layer->remove(tooltipEntry_);
    tooltipEntry_ = nullptr;
    tooltip_ = nullptr;
}

// Does nothing unless a tooltip is open, so the other methods can call it freely. A visible runner
// message replaces both title and chips.
void RunnerIndicator::refreshTooltip()
{
    if (!tooltip_ || !tooltipEntry_)
        return;
    const TaskRunnerState state = controller_->runnerState();
    const QColor stepColor = runnerStepColor(state.step, themeOf(this));
    const std::optional<QString>& message = controller_->runnerMessage();
    QString text;
    QList<TaskCountdownBox> chips;
    QColor background = isExecuting_ ? stepColor : ScheduledTasksPalette::of(this).tooltip;
    if (controller_->runnerMessageVisible() && message) {
        text = *message;
        if (runnerSpeaksOfFailure(*message))
            background = themeOf(this).status.danger;
    } else {
        text = runnerTooltipTitle(state, pending_, nextVirtualHuman_ ? nextVirtualHuman_->name : QString());
        const RunnerCountdown& c = countdown_;
        // A countdown with every part at zero, such as "即将" or "00:00", gets no chips, as they
        // would only read "00 秒".
        if (!isExecuting_ && !c.compactText.isEmpty() && (c.days > 0 || c.hours > 0 || c.minutes > 0 || c.seconds > 0))
            chips = runnerTooltipChips(c);
    }
    tooltip_->setContent(text, chips, background);
    const QRect anchor(mapTo(window(), QPoint(0, 0)), size());
    const int windowWidth = tooltipEntry_->width();
    int x = anchor.center().x() - kRunnerTooltipLeftOfCentre;
    // In a window 800 wide, a bubble 260 wide under a centre at 750 starts at 650 and is moved
    // back to 540. The inner `max` keeps the upper bound from falling below 0 in a window narrower
    // than the bubble, which `std::clamp` does not allow.
    x = std::clamp(x, 0, std::max(0, windowWidth - tooltip_->width()));
    // `QRect::bottom()` is the last row inside the rectangle, hence the extra 1 before the gap.
    tooltip_->move(x, anchor.bottom() + 1 + kRunnerTooltipGap);
}

} // namespace mofan
