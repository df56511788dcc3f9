/*
 * Shows how long it is until a scheduled task starts and lets the user start it early.
 * NextTaskView follows whichever task the controller names as next, while UpcomingTaskCard stays
 * with the one task it was given. Both recompute the remaining time from the clock on a periodic
 * timer instead of counting down a number, so late ticks do not add up to an error. The two
 * formatting functions turn that time into text or boxes. A press of the button starts a detached
 * coroutine that holds the controller itself, so the run does not depend on the widget staying
 * alive.
 */
#include "scheduled_tasks/views/next_task_views.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/feedback/toast.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdlib>

namespace mofan {

namespace {

// The countdown text shows nothing finer than a second, so one tick a second is enough.
constexpr qint64 kNextTaskTickMs = 1000;
// Shorter than the one-second step of the boxes, so a new second appears soon after it begins.
// Ticks that change nothing end early in UpcomingTaskCard::refresh.
constexpr qint64 kUpcomingTaskRefreshMs = 200;
constexpr int kNextTaskGap = spaceStep::kMd;
constexpr int kNextTaskPadding = spaceStep::k2xl;
constexpr int kNextTaskBadge = spaceStep::k6xl;
constexpr int kNextTaskCountdownSize = typeStep::kHeadline;
constexpr int kNextTaskSmallIcon = spaceStep::kLg;
constexpr int kNextTaskButtonHeight = spaceStep::k4xl;
constexpr int kNextTaskButtonIcon = spaceStep::kLgXl;
constexpr int kNextTaskCardWidth = 360; // a readable column in a wide panel
constexpr int kUpcomingBoxWidth = spaceStep::k6xl;
constexpr int kUpcomingBoxHeight = 72; // the number over its unit
constexpr int kUpcomingNumberSize = typeStep::kHeadline;
constexpr double kUpcomingBoxTintOpacity = 0.1;
const QString kUpcomingBusyText = QStringLiteral("当前有任务正在执行，请等待完成后再试");

// Keeps the controller until the run has been asked for.
QCoro::Task<> executeTaskHeld(std::shared_ptr<TaskRunnerController> controller, QString taskId)
{
    // Both parameters are taken by value and so live in the coroutine frame; they stay valid
    // across the co_await even when the widget that asked is deleted meanwhile.
    co_await controller->executeTaskNow(taskId);
}

GeneralText* nextTaskText(const QString& text, int size, bool bold, QColor color, QWidget* parent,
                          Qt::Alignment align = Qt::AlignHCenter)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    params.fontWeight = bold ? QFont::Bold : QFont::Normal;
    params.color = color;
    params.textAlign = align;
    return new GeneralText(params, parent);
}

// A small grey icon and a text, in a pill or bare.
QWidget* nextTaskIconLine(const QByteArray& glyph, GeneralText*& text, bool pill, QWidget* parent)
{
    QWidget* line = pill ? static_cast<QWidget*>(new TaskFrameBox(TaskFrameBox::Look::filled, {}, parent))
                         : new QWidget(parent);
    // Null for the bare line, so the radius is set on the pill alone.
    if (auto* box = qobject_cast<TaskFrameBox*>(line))
        box->setRadius(spaceStep::kLg);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(pill ? spaceStep::kMd : 0, spaceStep::kXsSm, pill ? spaceStep::kMd : 0, spaceStep::kXsSm);
    row->setSpacing(spaceStep::kXsSm);
    row->addWidget(taskThemedGlyphIcon(glyph, kNextTaskSmallIcon, &AppThemeColors::hint, line), 0, Qt::AlignVCenter);
    // Handed back through the reference, empty, for the view to fill in once it knows the time.
    text = taskThemedText(QString(), typeStep::kCaption, false, &AppThemeColors::hint, line, Qt::AlignLeft);
    row->addWidget(text, 0, Qt::AlignVCenter);
    return line;
}

// One countdown box: the number large in equal-width figures over its unit.
class UpcomingCountdownBox : public QWidget {
public:
    // Value and colour stay as given here: when the countdown moves on, UpcomingTaskCard::refresh
    // builds new boxes instead of updating these.
    UpcomingCountdownBox(TaskCountdownBox value, QColor color, QWidget* parent)
        : QWidget(parent), value_(std::move(value)), color_(color)
    {
        setFixedSize(kUpcomingBoxWidth, kUpcomingBoxHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color_, kUpcomingBoxTintOpacity));
        painter.drawRoundedRect(rect(), spaceStep::kSmMd, spaceStep::kSmMd);

        QFont number = font();
        number.setPixelSize(kUpcomingNumberSize);
        number.setBold(true);
        painter.setFont(number);
        painter.setPen(color_);
        // Every figure gets the cell of the widest one, so the boxes do not
        // shift while they count.
        const QFontMetrics metrics(number);
        int cell = 0;
        // QChar has no increment operator, hence the step through its code unit.
        for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
            cell = std::max(cell, metrics.horizontalAdvance(digit));
        const int numberTop = spaceStep::kSm;
        // Centres the row of cells. With a cell of 14 and two figures in a box 60 wide, x starts
        // at (60 - 28) / 2 = 16 and the second figure at 30.
        int x = (width() - cell * static_cast<int>(value_.number.size())) / 2;
        for (QChar c : value_.number) {
            painter.drawText(QRect(x, numberTop, cell, metrics.height()), Qt::AlignCenter, QString(c));
            x += cell;
        }

        QFont unit = font();
        unit.setPixelSize(typeStep::kCaption);
        painter.setFont(unit);
        // The hint colour is asked for at each paint, while the number keeps the colour the box
        // was built with.
        painter.setPen(themeColorsOf(this).hint);
        painter.drawText(QRect(0, numberTop + metrics.height(), width(), height() - numberTop - metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, value_.unit);
    }

private:
    TaskCountdownBox value_;
    QColor color_;
};

QString upcomingTwoDigits(qint64 value)
{
    // Two is a minimum width: 5 becomes 05, while 123 days stay 123.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Gives the largest unit that applies and the one below it, dropping the rest. For 90061000 ms the
// steps are 90061 seconds, 1501 minutes, 25 hours and 1 day, which reads "1天 1小时"; 3725000 ms
// reads "1小时 2分钟".
QString nextTaskCountdownText(qint64 remainingMs)
{
    // Whole units, truncated towards zero.
    const qint64 seconds = remainingMs / 1000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (days >= 1)
        return QStringLiteral("%1天 %2小时").arg(days).arg(hours % 24);
    if (hours >= 1)
        return QStringLiteral("%1小时 %2分钟").arg(hours).arg(minutes % 60);
    if (minutes >= 1)
        return QStringLiteral("%1分钟 %2秒").arg(minutes).arg(seconds % 60);
    // Reached below one minute, and also for times already past, since a negative count passes
    // none of the tests above: -90500 ms reads "-90秒".
    return QStringLiteral("%1秒").arg(seconds);
}

QList<TaskCountdownBox> upcomingCountdownBoxes(qint64 remainingMs)
{
    // The sign is dropped, so once the start has passed the boxes count up the time since then;
    // the caller tells the two cases apart by the sign of its own value.
    const qint64 all = std::llabs(remainingMs) / 1000;
    const qint64 days = all / 86400;
    // Division and remainder bind equally and run left to right: the total hours first, then what
    // is left beyond whole days. 93784 seconds give 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3
    // minutes and 4 seconds.
    const qint64 hours = all / 3600 % 24;
    const qint64 minutes = all / 60 % 60;
    const qint64 seconds = all % 60;
    // From one full day on, days take a place and seconds lose theirs, so the row has three boxes
    // either way.
    if (days < 1) {
        return {{upcomingTwoDigits(hours), QStringLiteral("时")},
                {upcomingTwoDigits(minutes), QStringLiteral("分")},
                {upcomingTwoDigits(seconds), QStringLiteral("秒")}};
    }
    return {{upcomingTwoDigits(days), QStringLiteral("天")},
            {upcomingTwoDigits(hours), QStringLiteral("时")},
            {upcomingTwoDigits(minutes), QStringLiteral("分")}};
}

TaskFilledButton::TaskFilledButton(const QByteArray& glyphSvg, const QString& text, QColor fill,
                                   std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), text_(text), fill_(fill)
{
    QFont font = this->font();
    font.setPixelSize(typeStep::kBody);
    font.setBold(true);
    setFont(font);
    glyph_ = taskGlyphIcon(glyphSvg, kNextTaskButtonIcon, themeOf(this).fixedColors.onFill, this);
    // Must follow setFont: sizeHint measures the text with the widget's current font, and the size
    // is fixed from then on.
    setFixedSize(sizeHint());
}

QSize TaskFilledButton::sizeHint() const
{
    // Left padding, icon, gap, text and right padding. paintEvent places icon and text by the same
    // steps, so a change here needs the same change there.
    return {spaceStep::k2xl + kNextTaskButtonIcon + spaceStep::kSm + fontMetrics().horizontalAdvance(text_)
                + spaceStep::k2xl,
            kNextTaskButtonHeight};
}

void TaskFilledButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_;
    // Pressed is tested before hovered because the pointer is normally over a button while it is
    // pressed. The factors are percentages: 112 darkens by dividing the brightness by 1.12, 108
    // lightens by multiplying it by 1.08.
    if (isPressed())
        fill = fill.darker(112);
    else if (isHovered())
        fill = fill.lighter(108);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), spaceStep::kSm, spaceStep::kSm);
    const int iconX = spaceStep::k2xl;
    // The glyph is a child widget outside any layout, so it is placed by hand, centred in the
    // button's height.
    glyph_->setGeometry(iconX, (height() - kNextTaskButtonIcon) / 2, kNextTaskButtonIcon, kNextTaskButtonIcon);
    painter.setPen(themeOf(this).fixedColors.onFill);
    painter.drawText(QRect(iconX + kNextTaskButtonIcon + spaceStep::kSm, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text_);
}

NextTaskView::NextTaskView(std::shared_ptr<TaskRunnerController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("nextTaskView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything sits in one body so that refresh can hide it as a whole when no task is planned,
    // while the view itself keeps its place.
    body_ = new QWidget;
    outer->addWidget(plainScrollArea(body_));

    const QColor blue = ScheduledTasksPalette::of(this).countdown;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(kNextTaskPadding, kNextTaskPadding, kNextTaskPadding, kNextTaskPadding);
    column->setSpacing(kNextTaskGap);
    // Pairs with the stretch at the end of the column to keep the content centred vertically when
    // there is room to spare.
    column->addStretch(1);
    column->addWidget(new TaskGlyphBadge(taskGlyph::clock(), blue, kNextTaskBadge, body_), 0, Qt::AlignHCenter);
    column->addWidget(taskThemedText(QStringLiteral("即将开始"), typeStep::kBody, false, &AppThemeColors::hint, body_), 0,
                      Qt::AlignHCenter);
    GeneralText::Params title;
    title.fontSize = typeStep::kTitle;
    title.fontWeight = QFont::DemiBold;
    title.textAlign = Qt::AlignHCenter;
    title.maxLines = 2;
    title.overflow = GeneralText::Overflow::ellipsis;
    title_ = new TaskThemedText(title, &AppThemeColors::text, body_);
    title_->setMaximumWidth(kNextTaskCardWidth);
    column->addWidget(title_, 0, Qt::AlignHCenter);

    auto* card = new TaskFrameBox(TaskFrameBox::Look::framed, {}, body_);
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(spaceStep::k3xl, spaceStep::kLg, spaceStep::k3xl, spaceStep::kLg);
    countdown_ = nextTaskText(QString(), kNextTaskCountdownSize, true, blue, card);
    cardRow->addWidget(countdown_, 0, Qt::AlignCenter);
    column->addWidget(card, 0, Qt::AlignHCenter);

    column->addWidget(nextTaskIconLine(taskGlyph::calendarTime(), planned_, true, body_), 0, Qt::AlignHCenter);
    run_ = new TaskFilledButton(taskGlyph::play(), QStringLiteral("立即执行"), blue, [this] { runNow(); }, body_);
    column->addWidget(run_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The controller is shared and can outlive this view, so the callbacks hold a QPointer, which
    // turns null once the view is destroyed, instead of a bare this.
    QPointer<NextTaskView> self(this);
    // A state change redraws against the now_ of the last tick; it is the timer below that moves
    // the time on.
    listening_ = controller_->listen([self] {
        if (self)
            self->refresh();
    });
    // Needed before the first refresh, which measures from now_: with an invalid QDateTime,
    // msecsTo gives 0 and the countdown would start at zero.
    now_ = Clock::instance().now();
    refresh();
    tickTimer_ = Clock::instance().periodic(kNextTaskTickMs, [self] {
        if (!self)
            return;
        self->now_ = Clock::instance().now();
        self->refresh();
    });
}

NextTaskView::~NextTaskView() = default;

bool NextTaskView::isEmptyView() const
{
    // isHidden reads the body's own flag, so the answer holds even while the window is not on
    // screen, when isVisible would be false regardless.
    return body_->isHidden();
}

QString NextTaskView::titleText() const
{
    return title_->text();
}

QString NextTaskView::plannedTimeText() const
{
    return planned_->text();
}

void NextTaskView::refresh()
{
    const std::optional<QDateTime> next = controller_->runnerState().nextTaskTime;
    body_->setHidden(!next.has_value());
    if (!next) {
        // The labels keep their last texts behind the hidden body; they are written again as soon
        // as there is a next time.
        countdownText_.clear();
        return;
    }
    // With now_ at 10:00:00 and the task at 10:02:05 the difference is 125000 ms, shown as "2分钟
    // 5秒".
    countdownText_ = nextTaskCountdownText(now_.msecsTo(*next));
    countdown_->setText(countdownText_);
    const std::optional<ScheduledTask> task = controller_->nextScheduledTask();
    // Time and task come from two separate controller calls, so a time for which no task is found
    // gets a placeholder title.
    title_->setText(task ? task->title : QStringLiteral("任务准备中"));
    planned_->setText(QStringLiteral("计划执行时间: ") + next->toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// A press does nothing when no next task is left.
void NextTaskView::runNow()
{
    // Looked up again: the list may have changed since the last tick.
    if (const std::optional<ScheduledTask> task = controller_->nextScheduledTask())
        runDetached(executeTaskHeld(controller_, task->id));
}

UpcomingTaskCard::UpcomingTaskCard(ScheduledTask task, std::shared_ptr<TaskRunnerController> controller,
                                   QWidget* parent)
    : QWidget(parent), task_(std::move(task)), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("upcomingTaskCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    outer->addWidget(plainScrollArea(page));
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(kNextTaskPadding, kNextTaskPadding, kNextTaskPadding, kNextTaskPadding);
    pageColumn->addStretch(1);
    auto* card = new TaskFrameBox(TaskFrameBox::Look::framed, {}, page);
    // A minimum and not a fixed width: the title alone may take up this width, and the card's side
    // padding then comes on top.
    card->setMinimumWidth(kNextTaskCardWidth);
    pageColumn->addWidget(card, 0, Qt::AlignHCenter);
    pageColumn->addStretch(1);

    const QColor blue = ScheduledTasksPalette::of(this).countdown;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kNextTaskPadding, kNextTaskPadding, kNextTaskPadding, kNextTaskPadding);
    column->setSpacing(kNextTaskGap);
    column->addWidget(new TaskGlyphBadge(taskGlyph::clock(), blue, kNextTaskBadge, card), 0, Qt::AlignHCenter);
    GeneralText::Params title;
    title.text = task_.title;
    title.fontSize = typeStep::kTitle;
    title.fontWeight = QFont::DemiBold;
    title.textAlign = Qt::AlignHCenter;
    auto* titleText = new TaskThemedText(title, &AppThemeColors::text, card);
    titleText->setMaximumWidth(kNextTaskCardWidth);
    column->addWidget(titleText, 0, Qt::AlignHCenter);
    column->addWidget(nextTaskIconLine(taskGlyph::calendarTime(), time_, false, card), 0, Qt::AlignHCenter);
    // Written once, as the card's task stays the same; refresh deals with the state line and the
    // boxes alone.
    time_->setText(task_.scheduledTime.toString(QStringLiteral("yyyy年MM月dd日 HH:mm")));

    auto* stateLine = new QWidget(card);
    auto* stateRow = new QHBoxLayout(stateLine);
    stateRow->setContentsMargins(0, spaceStep::kSm, 0, 0);
    stateRow->setSpacing(spaceStep::kXsSm);
    // A starting icon that the first refresh replaces at once; it has to be in the row because
    // refresh finds the parent and the layout through it.
    stateIcon_ = taskGlyphIcon(taskGlyph::clock(), kNextTaskSmallIcon, blue, stateLine);
    stateRow->addWidget(stateIcon_, 0, Qt::AlignVCenter);
    // Must start out empty: refresh takes an empty state text as the sign of its first pass.
    state_ = nextTaskText(QString(), typeStep::kBody, true, blue, stateLine, Qt::AlignLeft);
    stateRow->addWidget(state_, 0, Qt::AlignVCenter);
    column->addWidget(stateLine, 0, Qt::AlignHCenter);

    boxRow_ = new QWidget(card);
    auto* boxes = new QHBoxLayout(boxRow_);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(spaceStep::kSm);
    column->addWidget(boxRow_, 0, Qt::AlignHCenter);

    run_ = new TaskFilledButton(taskGlyph::play(), QStringLiteral("立即执行任务"), themeOf(this).status.success,
                                [this] { runNow(); }, card);
    column->addSpacing(spaceStep::kSm);
    column->addWidget(run_, 0, Qt::AlignHCenter);

    // Comes after all the widgets are made, since refresh uses the state icon, the state text and
    // the box row. Calling it here fills the card without waiting for a tick.
    refresh();
    QPointer<UpcomingTaskCard> self(this);
    refreshTimer_ = Clock::instance().periodic(kUpcomingTaskRefreshMs, [self] {
        if (self)
            self->refresh();
    });
}

UpcomingTaskCard::~UpcomingTaskCard() = default;

QString UpcomingTaskCard::stateText() const
{
    return state_->text();
}

QColor UpcomingTaskCard::stateColor() const
{
    return state_->params().color;
}

QStringList UpcomingTaskCard::boxTexts() const
{
    QStringList texts;
    // A box for two hours reads "02 时".
    for (const TaskCountdownBox& box : boxes_)
        texts << box.number + QLatin1Char(' ') + box.unit;
    return texts;
}

QString UpcomingTaskCard::timeText() const
{
    return time_->text();
}

void UpcomingTaskCard::refresh()
{
    remainingMs_ = Clock::instance().now().msecsTo(task_.scheduledTime);
    // Exactly zero is not overdue yet; the look turns with the first negative millisecond.
    const bool overdue = remainingMs_ < 0;
    QList<TaskCountdownBox> boxes = upcomingCountdownBoxes(remainingMs_);
    const bool firstRefresh = state_->text().isEmpty();
    // Both are compared because the boxes alone can miss the turn: at 500 ms before and 500 ms
    // after the start they read 00, 00, 00 alike, and only the overdue flag differs.
    if (!firstRefresh && overdue == overdue_ && boxes == boxes_)
        return;
    // Worked out before overdue_ is overwritten below. Text, colour and icon are touched only when
    // this is set, while the boxes are rebuilt on every pass that gets this far.
    const bool lookChanged = firstRefresh || overdue != overdue_;
    overdue_ = overdue;
    boxes_ = std::move(boxes);
    const ScheduledTasksPalette palette = ScheduledTasksPalette::of(this);
    const QColor color = overdue_ ? palette.overdue : palette.countdown;
    if (lookChanged) {
        state_->setText(overdue_ ? QStringLiteral("任务已超时") : QStringLiteral("距离任务开始还有"));
        state_->setColor(color);
        auto* row = stateIcon_->parentWidget()->layout();
        auto* icon = taskGlyphIcon(overdue_ ? taskStatusGlyphSvg(TaskStatus::timeout) : taskGlyph::clock(),
                                   kNextTaskSmallIcon, color, stateIcon_->parentWidget());
        row->replaceWidget(stateIcon_, icon);
        // Deleted last, as the lines above still reach the row and the parent through the old
        // icon.
        delete stateIcon_;
        stateIcon_ = icon;
    }

    auto* layout = boxRow_->layout();
    // takeAt detaches one item at a time until it gives null. A layout item does not own its
    // widget, so both have to be deleted, the widget first because it is reached through the item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The colon goes before each box except the first, so three boxes get two colons.
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        if (i > 0) {
            auto* colon =
                taskThemedText(QStringLiteral(":"), kUpcomingNumberSize, true, &AppThemeColors::hint, boxRow_);
            layout->addWidget(colon);
            // The cast holds because the constructor gave boxRow_ a QHBoxLayout. The alignment is
            // set separately, as QLayout::addWidget takes none.
            static_cast<QBoxLayout*>(layout)->setAlignment(colon, Qt::AlignVCenter);
        }
        // Built with the colour chosen in this pass, so a turn to overdue recolours the boxes even
        // when their figures are the same.
        layout->addWidget(new UpcomingCountdownBox(boxes_[i], color, boxRow_));
    }
}

void UpcomingTaskCard::runNow()
{
    // Tells the user why nothing starts; while a run is under way the press does not go on to the
    // controller's start call.
    if (controller_->isExecuting()) {
        showWarningToast(this, kUpcomingBusyText);
        return;
    }
    // Asks for the card's own task, whichever one the controller would name as next by now.
    runDetached(executeTaskHeld(controller_, task_.id));
}

} // namespace mofan
