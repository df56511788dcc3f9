/*
 * Draws the runner's tasks as cards grouped by local day, and turns taps, quick buttons and menu
 * entries into calls on the shared TaskRunnerController. RunnerTaskList::rebuild reads the
 * controller's state, condenses what the cards depend on into a list of strings and, if that
 * differs from the last one, replaces the headers and cards. A card copies its task and works out
 * its flags and colours once, in its constructor, so a change shows only through a new card.
 * Actions run as detached coroutines that own their arguments, because the card that started them
 * may be gone before they end.
 */
#include "scheduled_tasks/views/runner_task_list.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/anchored_popover.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace mofan {

namespace {

// Five minutes of grace, 300000 ms, before a scheduled task counts as overdue.
constexpr qint64 kRunnerOverdueMs = 5 * 60 * 1000;
// Shared by the chips, the tinted round buttons, the avatar circle and accented cards, so a change
// here shifts them all together.
constexpr double kRunnerCardTintOpacity = 0.15;
constexpr int kRunnerCardRadius = spaceStep::kSm;
constexpr int kRunnerCardPadding = spaceStep::kMd;
constexpr int kRunnerCardGap = spaceStep::kSm;
constexpr int kRunnerCardAvatar = spaceStep::k3xl;
constexpr int kRunnerCardButton = spaceStep::k2xl;
constexpr int kRunnerCardIcon = spaceStep::kMd;
constexpr int kRunnerListGap = spaceStep::kSm;
constexpr int kRunnerMenuWidth = 140;
constexpr int kRunnerMenuEntryHeight = spaceStep::k3xl;
const QString kRunnerBusyText = QStringLiteral("当前有任务正在执行，请等待完成后再试");

QByteArray runnerWarningGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 3l10 18H2z\"/>"
        "<path d=\"M12 10v5M12 18v.5\"/></svg>");
}

QByteArray runnerMoreGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"#000\"><circle cx=\"12\" cy=\"5\" "
        "r=\"2\"/><circle cx=\"12\" cy=\"12\" r=\"2\"/><circle cx=\"12\" cy=\"19\" r=\"2\"/></svg>");
}

QByteArray runnerDeleteGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M4 7h16M10 11v6M14 11v6"
        "M6 7l1 13h10l1-13M9 7V4h6v3\"/></svg>");
}

// The controller and the id are taken by value so that they live in the coroutine's frame.
// References could dangle once the caller has returned while the coroutine is still suspended. The
// same holds for the two coroutines below.
QCoro::Task<> runRunnerTaskNow(std::shared_ptr<TaskRunnerController> controller, QString taskId)
{
    co_await controller->executeTaskNow(taskId);
}

QCoro::Task<> cancelRunnerTask(std::shared_ptr<TaskRunnerController> controller, QString taskId)
{
    co_await controller->cancelTask(taskId);
}

QCoro::Task<> deleteRunnerTaskOf(std::shared_ptr<TaskRunnerController> controller, QString taskId)
{
    co_await controller->deleteTask(taskId);
}

// The common way for menu entries and chooseAction. The coroutine isn't awaited, so the caller
// gets neither a result nor an error back.
void runRunnerAction(const std::shared_ptr<TaskRunnerController>& controller, const QString& taskId,
                     RunnerTaskAction action)
{
    switch (action) {
    case RunnerTaskAction::runNow:
        runDetached(runRunnerTaskNow(controller, taskId));
        return;
    case RunnerTaskAction::cancel:
        runDetached(cancelRunnerTask(controller, taskId));
        return;
    case RunnerTaskAction::remove:
        runDetached(deleteRunnerTaskOf(controller, taskId));
        return;
    }
}

GeneralText* runnerCardText(const QString& text, double size, int weight, QColor color, QWidget* parent)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    params.fontWeight = weight;
    params.color = color;
    params.maxLines = 1;
    params.overflow = GeneralText::Overflow::ellipsis;
    return new GeneralText(params, parent);
}

// A chip: the text (and an optional glyph) on the colour's tint.
class RunnerCardChip : public QWidget {
public:
    // Takes over the text, which the card creates with itself as parent. The card keeps its own
    // pointer to it for timeText() and statusText(), so the text has to live as long as the chip.
    // An empty glyph leaves the chip with the text alone.
    RunnerCardChip(const QByteArray& glyph, GeneralText* text, QColor color, QWidget* parent)
        : QWidget(parent), color_(color)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kXs + 2, spaceStep::k2xs, spaceStep::kXs + 2, spaceStep::k2xs);
        row->setSpacing(spaceStep::kXs);
        if (!glyph.isEmpty())
            row->addWidget(taskGlyphIcon(glyph, kRunnerCardIcon, color, this));
        text->setParent(this);
        row->addWidget(text, 0, Qt::AlignVCenter);
        // Keeps the chip at its size hint, so the row's spare width goes to the stretch and not
        // into the tinted background.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color_, kRunnerCardTintOpacity));
        painter.drawRoundedRect(QRectF(rect()), spaceStep::kXs, spaceStep::kXs);
    }

private:
    QColor color_;
};

// A round button holding one glyph.
class RunnerRoundButton : public TapArea {
public:
    RunnerRoundButton(const QByteArray& glyph, QColor color, bool tinted, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), color_(color), tinted_(tinted)
    {
        setFixedSize(kRunnerCardButton, kRunnerCardButton);
        auto* icon = taskGlyphIcon(glyph, kRunnerCardIcon, color, this);
        // There is no layout here: half of the size left over on each axis centres the glyph,
        // which works because the button's size is fixed.
        icon->move((kRunnerCardButton - kRunnerCardIcon) / 2, (kRunnerCardButton - kRunnerCardIcon) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A tinted button has opacity 0.15, or 0.25 while hovered. An untinted one goes from 0 to
        // 0.1, so its circle shows only under the pointer.
        const double alpha = (tinted_ ? kRunnerCardTintOpacity : 0.0) + (isHovered() ? 0.1 : 0.0);
        painter.setBrush(withOpacity(color_, alpha));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
    bool tinted_;
};

// The circle of the card: the virtual human's avatar, else the status icon.
class RunnerCardAvatar : public QWidget {
public:
    // Tries the animation first and returns as soon as it plays. With no human, an empty animation
    // path or a failed load, control reaches the status glyph at the end, so the circle isn't left
    // empty.
    RunnerCardAvatar(const std::optional<TaskVirtualHuman>& human, TaskStatus status, QColor color, QWidget* parent)
        : QWidget(parent), color_(color)
    {
        setFixedSize(kRunnerCardAvatar, kRunnerCardAvatar);
        if (human && !human->animation.isEmpty()) {
            try {
                auto* lottie = new LottieView(this);
                // The status glyph below is the fallback, so the view's own placeholder stays off.
                lottie->setPlaceholderShown(false);
                lottie->setAsset(human->animation);
                // Asked directly after setAsset: an animation that hasn't loaded by this point is
                // given up for the status glyph.
                if (lottie->isLoaded()) {
                    lottie->setGeometry(rect());
                    // The view is a square; the elliptic mask cuts it to the circle that
                    // paintEvent fills behind it.
                    lottie->setMask(QRegion(rect(), QRegion::Ellipse));
                    lottie->setPlaying(true);
                    return;
                }
                // Deleted at once, as the view would otherwise stay a child of this widget next to
                // the glyph.
                delete lottie;
                qDebug().noquote() << QStringLiteral("显示虚拟人头像失败: ") + human->animation;
            } catch (const std::exception& e) {
                qDebug().noquote() << QStringLiteral("显示虚拟人头像失败: ") + QString::fromUtf8(e.what());
            }
        }
        // Half the circle's size, moved in by a quarter, is centred: a circle of 32 would get a
        // glyph of 16 at (8, 8).
        auto* glyph = taskStatusGlyph(status, kRunnerCardAvatar / 2, color, this);
        glyph->move(kRunnerCardAvatar / 4, kRunnerCardAvatar / 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color_, kRunnerCardTintOpacity));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// The day header above a group of cards.
class RunnerDayHeader : public GeneralText {
public:
    // A type of its own so that dayHeaders() can tell headers from the cards in the same layout.
    RunnerDayHeader(const QString& text, QWidget* parent)
        : GeneralText(Params{.text = text, .fontSize = typeStep::kBodySmall, .fontWeight = QFont::DemiBold}, parent)
    {
        setObjectName(QStringLiteral("runnerDayHeader"));
    }
};

} // namespace

// Only a task still in the scheduled status can be overdue, and the comparison is strict. A task
// set for 10:00:00 isn't overdue at 10:05:00 but is one millisecond later.
bool isRunnerTaskOverdue(const ScheduledTask& task, const QDateTime& now)
{
    return task.status == TaskStatus::scheduled && task.scheduledTime < now.addMSecs(-kRunnerOverdueMs);
}

// Sorting comes before grouping, so each day's list is already in time order when its tasks are
// appended. Days without tasks get no entry, and no tasks give an empty list.
QList<RunnerTaskDay> runnerTaskDays(const QList<ScheduledTask>& tasks)
{
    QList<ScheduledTask> sorted = tasks;
    // Stable, so tasks with the same time keep the order they have in the runner's state and don't
    // swap places between rebuilds.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ScheduledTask& a, const ScheduledTask& b) {
        return a.scheduledTime < b.scheduledTime;
    });
    // A map keeps the keys in text order, which is date order.
    QMap<QString, QList<ScheduledTask>> byDay;
    // The day is the local one, matching the time shown on the card. A task at 23:30 UTC on 1 May
    // falls under 2 May at UTC+8.
    for (const ScheduledTask& task : sorted)
        byDay[task.scheduledTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))].push_back(task);
    QList<RunnerTaskDay> days;
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
        days.push_back({it.key(), it.value()});
    return days;
}

// Expects the keys made by runnerTaskDays: "2025-03-07" becomes "2025年03月07日". A key that doesn't
// parse as a date is returned unchanged.
QString runnerDayHeaderText(const QString& key)
{
    const QDate date = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy年MM月dd日")) : key;
}

QColor runnerStatusColor(TaskStatus status, const AppTheme& theme)
{
    const ScheduledTasksPalette palette = ScheduledTasksPalette::of(theme);
    switch (status) {
    case TaskStatus::scheduled:
        return palette.countdown;
    case TaskStatus::inProgress:
        return theme.status.warning;
    case TaskStatus::completed:
        return theme.status.success;
    case TaskStatus::failed:
        return theme.status.danger;
    case TaskStatus::paused:
    case TaskStatus::cancelled:
        return theme.status.neutral;
    case TaskStatus::timeout:
        return palette.overdue;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new status isn't handled.
    return palette.countdown;
}

// The order of the list is the order of the menu's rows. A scheduled task gets run, cancel and
// remove, a paused one run and remove, one in progress only cancel, and the rest only remove. The
// list is therefore never empty, and a running task has to be cancelled before it can be removed.
QList<RunnerTaskAction> runnerMenuActionsOf(TaskStatus status)
{
    QList<RunnerTaskAction> actions;
    if (status == TaskStatus::scheduled || status == TaskStatus::paused)
        actions << RunnerTaskAction::runNow;
    if (status == TaskStatus::scheduled || status == TaskStatus::inProgress)
        actions << RunnerTaskAction::cancel;
    if (status != TaskStatus::inProgress)
        actions << RunnerTaskAction::remove;
    return actions;
}

// The menu also uses this text as the object name of its buttons, so changing the wording changes
// those names too.
QString runnerTaskActionText(RunnerTaskAction action)
{
    switch (action) {
    case RunnerTaskAction::runNow:
        return QStringLiteral("立即执行");
    case RunnerTaskAction::cancel:
        return QStringLiteral("取消任务");
    case RunnerTaskAction::remove:
        return QStringLiteral("删除任务");
    }
    return QString();
}

// The base gets an empty callback because the card overrides tap(). The flags are settled before
// any child is built, since colours, buttons and the overdue note depend on them.
RunnerTaskCard::RunnerTaskCard(ScheduledTask task, std::shared_ptr<TaskRunnerController> controller,
                               const QList<TaskVirtualHuman>& humans, const QDateTime& now, QWidget* parent)
    : TapArea({}, parent), task_(std::move(task)), controller_(std::move(controller))
{
    const TaskRunnerState state = controller_->runnerState();
    running_ = state.currentTask && state.currentTask->id == task_.id;
    previewed_ = controller_->isPreviewed(task_.id);
    // The list passes the same moment to its cards that it used for its comparison, so a card and
    // the list can't disagree on what is overdue.
    overdue_ = isRunnerTaskOverdue(task_, now);
    const bool runnable = task_.status == TaskStatus::scheduled || task_.status == TaskStatus::paused;
    const AppTheme& theme = themeOf(this);
    const ScheduledTasksPalette palette = ScheduledTasksPalette::of(theme);
    statusColor_ = runnerStatusColor(task_.status, theme);
    // The first match wins: running, then previewed, then overdue. A previewed task that is also
    // overdue gets the preview accent but keeps its overdue note and time colour. With no match
    // accent_ isn't set, and paintEvent falls back to the plain look.
    if (running_)
        accent_ = palette.countdown;
    else if (previewed_)
        accent_ = palette.previewedCard;
    else if (overdue_)
        accent_ = palette.overdue;
    if (task_.virtualHumanId) {
        // An id that isn't among the humans leaves an empty entry here, not nullopt. That is why
        // the avatar and the name line below test for empty strings as well.
        human_ = TaskVirtualHuman{};
        for (const TaskVirtualHuman& human : humans)
            if (human.id == *task_.virtualHumanId) {
                human_ = human;
                break;
            }
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kRunnerCardPadding, kRunnerCardPadding, kRunnerCardPadding, kRunnerCardPadding);
    column->setSpacing(kRunnerCardGap);

    auto* first = new QHBoxLayout;
    first->setSpacing(spaceStep::kXs);
    // timeColor() reads overdue_, so it can be called only after that flag has been set above.
    const QColor timeInk = timeColor();
    time_ = runnerCardText(task_.scheduledTime.toLocalTime().toString(QStringLiteral("HH:mm")), typeStep::kMicro,
                           QFont::Normal, timeInk, this);
    first->addWidget(new RunnerCardChip(taskGlyph::clock(), time_, timeInk, this), 0, Qt::AlignVCenter);
    status_ = runnerCardText(controller_->statusTextOf(task_), typeStep::kMicro, QFont::DemiBold, statusColor_, this);
    first->addWidget(new RunnerCardChip({}, status_, statusColor_, this), 0, Qt::AlignVCenter);
    first->addStretch(1);
    // Otherwise quickRun_ gets no button, a case startsTap() allows for.
    if (runnable && !running_) {
        // Capturing this is sound because the button is a child of the card and can't outlive it.
        auto* quick =
            new RunnerRoundButton(taskGlyph::play(), theme.status.success, true, [this] { runQuickly(); }, this);
        quick->setObjectName(QStringLiteral("runnerQuickRun"));
        quickRun_ = quick;
        first->addWidget(quick);
    }
    auto* more = new RunnerRoundButton(runnerMoreGlyph(), theme.status.neutral, false, [this] { openMenu(); }, this);
    more->setObjectName(QStringLiteral("runnerCardMenu"));
    menuButton_ = more;
    first->addWidget(more);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(kRunnerCardGap);
    second->addWidget(new RunnerCardAvatar(human_, task_.status, statusColor_, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    GeneralText::Params title;
    title.text = task_.title;
    title.fontSize = typeStep::kBodySmall;
    title.fontWeight = QFont::DemiBold;
    title.maxLines = 2;
    title.overflow = GeneralText::Overflow::ellipsis;
    auto* titleText = new TaskThemedText(title, &AppThemeColors::text, this);
    titleText->setObjectName(QStringLiteral("runnerCardTitle"));
    texts->addWidget(titleText);
    if (human_ && !human_->name.isEmpty())
        texts->addWidget(taskThemedText(human_->name, typeStep::kMicro, false, &AppThemeColors::hint, this, Qt::AlignLeft));
    second->addLayout(texts, 1);
    column->addLayout(second);

    if (overdue_) {
        auto* note = new QWidget(this);
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kXs);
        row->addWidget(taskGlyphIcon(runnerWarningGlyph(), kRunnerCardIcon, palette.overdue, note));
        row->addWidget(runnerCardText(QStringLiteral("任务已超时"), typeStep::kMicro, QFont::Normal,
                                      palette.overdue, note));
        row->addStretch(1);
        overdueNote_ = note;
        column->addWidget(note);
    }
}

// The open menu is anchored to this card's button, so it is closed along with the card.
RunnerTaskCard::~RunnerTaskCard()
{
    if (menu_)
        menu_->remove();
}

QString RunnerTaskCard::timeText() const
{
    return time_->text();
}

QColor RunnerTaskCard::timeColor() const
{
    const AppTheme& theme = themeOf(this);
    return overdue_ ? ScheduledTasksPalette::of(theme).overdue : theme.status.neutral;
}

QString RunnerTaskCard::statusText() const
{
    return status_->text();
}

QString RunnerTaskCard::virtualHumanName() const
{
    return human_ ? human_->name : QString();
}

// While another task runs, the user gets a warning and nothing is started. The controller is asked
// at the moment of the click, since running_ only tells how things stood when the card was built.
void RunnerTaskCard::runQuickly()
{
    if (controller_->isExecuting()) {
        showWarningToast(this, kRunnerBusyText);
        return;
    }
    runDetached(runRunnerTaskNow(controller_, task_.id));
}

// Does what the menu entry for the action does, without a menu being open.
void RunnerTaskCard::chooseAction(RunnerTaskAction action)
{
    runRunnerAction(controller_, task_.id, action);
}

// Closes a menu still open from an earlier call, so a card has at most one. The rows follow the
// status the task had when the card was built.
AnchoredPanelEntry* RunnerTaskCard::openMenu()
{
    if (menu_)
        menu_->remove();
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, spaceStep::kXs, 0, spaceStep::kXs);
    rows->setSpacing(0);
    // The rows and onDismiss need a way to close the entry before show() has created it. They
    // share this holder, which is filled once show() returns; the QPointer turns null if the entry
    // is deleted elsewhere.
    auto entry = std::make_shared<QPointer<AnchoredPanelEntry>>();
    // Emptying the holder afterwards makes a later call do nothing, so choosing a row and
    // dismissing the menu can share this closure.
    auto close = [entry] {
        if (*entry)
            (*entry)->remove();
        *entry = nullptr;
    };
    const QList<RunnerTaskAction> actions = runnerMenuActionsOf(task_.status);
    const AppTheme& theme = themeOf(this);
    const AppThemeColors& colors = theme.appColors;
    for (RunnerTaskAction action : actions) {
        const bool danger = action == RunnerTaskAction::remove;
        const QColor color = danger ? theme.status.danger : colors.text;
        GeneralButton::Params row;
        row.type = ButtonType::none;
        row.height = kRunnerMenuEntryHeight;
        // The cancel row has no icon; of the other two, remove takes the danger colour and run the
        // success colour.
        if (action != RunnerTaskAction::cancel)
            row.icon = SvgIcon::fromData(danger ? runnerDeleteGlyph() : taskGlyph::play(),
                                         QSize(kRunnerCardIcon, kRunnerCardIcon),
                                         danger ? theme.status.danger : theme.status.success);
        row.label = new GeneralText(
            {.text = runnerTaskActionText(action), .fontSize = typeStep::kBodySmall, .color = color, .maxLines = 1});
        row.gap = spaceStep::kSm;
        row.mainAxisSizeMin = false;
        row.mainAxisAlignment = Qt::AlignLeft;
        row.shape = ButtonShape{0};
        // The card may be rebuilt while the menu is open: the item holds what it needs.
        row.onPressed = [close, controller = controller_, id = task_.id, action] {
            close();
            runRunnerAction(controller, id, action);
        };
        auto* button = new GeneralButton(std::move(row));
        button->setObjectName(runnerTaskActionText(action));
        rows->addWidget(button);
    }
    QWidget* panel = AnchoredPopover::buildCard(column, PanelConstraints{}, QMargins());
    panel->setObjectName(QStringLiteral("runnerTaskMenu"));
    // Passed as the decoration margin on all four sides, to leave room for the blur around the
    // card.
    const int shadow = AnchoredPopover::kShadowBlur;
    // Has to match the column built above: its top and bottom margins, no spacing, and one fixed
    // height per row. A scheduled task, with three actions, needs 2 * kXs + 3 *
    // kRunnerMenuEntryHeight. A change to the margins or spacing has to be made here too.
    const int height = 2 * spaceStep::kXs + kRunnerMenuEntryHeight * int(actions.size());
    *entry = AnchoredPanelEntry::show({.anchor = menuButton_,
                                       .panel = panel,
                                       .offset = QPoint(kRunnerCardButton - kRunnerMenuWidth, kRunnerCardButton),
                                       .width = kRunnerMenuWidth,
                                       .height = height,
                                       .onDismiss = close,
                                       .takeFocus = true,
                                       .decorationMargins = QMargins(shadow, shadow, shadow, shadow)});
    // Remembered so that the next openMenu() or the destructor can close it.
    menu_ = *entry;
    return menu_;
}

// A press on the quick-run or menu button must not also toggle the card's preview. geometry() is
// relative to the button's parent, so the position is mapped there first; with the buttons as
// direct children of the card it stays the same.
bool RunnerTaskCard::startsTap(const QPoint& pos) const
{
    for (const QWidget* button : {quickRun_, menuButton_})
        if (button && button->geometry().contains(button->parentWidget()->mapFrom(this, pos)))
            return false;
    return TapArea::startsTap(pos);
}

// Toggles the preview: a second tap on the previewed card clears it. The card of the running task
// ignores taps while the controller is executing.
void RunnerTaskCard::tap()
{
    if (running_ && controller_->isExecuting())
        return;
    if (controller_->isPreviewed(task_.id))
        controller_->clearPreviewTask();
    else
        controller_->previewTask(task_);
}

void RunnerTaskCard::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel puts the one-pixel border fully inside the widget. At a width of
    // 100 the line runs along 0.5 and 99.5 and covers the outermost pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // An accented card keeps its tint and border under the pointer; only a plain card changes on
    // hover.
    if (accent_.isValid()) {
        painter.setBrush(withOpacity(accent_, kRunnerCardTintOpacity));
        painter.setPen(QPen(accent_, 1));
    } else {
        painter.setBrush(isHovered() ? colors.hoverBG3 : colors.surface);
        painter.setPen(QPen(withOpacity(colors.shader4, 0.6), 1));
    }
    painter.drawRoundedRect(box, kRunnerCardRadius, kRunnerCardRadius);
}

// Builds just the scrolling frame. The list stays empty until rebuild() is called.
RunnerTaskList::RunnerTaskList(std::shared_ptr<TaskRunnerController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget;
    rows_ = new QVBoxLayout(content_);
    rows_->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
    rows_->setSpacing(kRunnerListGap);
    outer->addWidget(plainScrollArea(content_));
}

void RunnerTaskList::rebuild(const QList<TaskVirtualHuman>& humans)
{
    // Most notifications (messages, steps) change no card: keep the cards, and
    // with them an open menu.
    const QDateTime now = Clock::instance().now();
    // Whatever a card shows or decides on has to be part of these strings, or a change to it would
    // leave the old card standing. A task that is previewed but not overdue ends in "p-". Since
    // the overdue mark depends on the clock, a later call can rebuild although no task has
    // changed.
    QStringList shown;
    for (const ScheduledTask& task : controller_->runnerState().tasks)
        shown << task.id + task.title + task.scheduledTime.toString(Qt::ISODate) + controller_->statusTextOf(task)
                     + QString::number(int(task.status)) + task.virtualHumanId.valueOr(QString())
                     + (controller_->isPreviewed(task.id) ? u'p' : u'-') + (isRunnerTaskOverdue(task, now) ? u'o' : u'-');
    const TaskRunnerState state = controller_->runnerState();
    // The current task decides which card is marked as running and loses its quick button, so a
    // switch to another task has to force a rebuild.
    shown << (state.currentTask ? state.currentTask->id : QString()) + (state.isExecuting ? u'x' : u'-');
    // Names and animations can arrive after the tasks, and the cards copy them when built.
    for (const TaskVirtualHuman& human : humans)
        shown << human.id + human.name + human.animation;
    if (built_ && shown == shown_)
        return;
    built_ = true;
    shown_ = shown;
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. The trailing stretch is an item without a widget.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() acts only once control is back in the event loop, so a card whose own
            // handler led here isn't destroyed under it. Hiding it now keeps the old cards from
            // showing among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const RunnerTaskDay& day : runnerTaskDays(controller_->runnerState().tasks)) {
        rows_->addWidget(new RunnerDayHeader(runnerDayHeaderText(day.key), content_));
        for (const ScheduledTask& task : day.tasks)
            rows_->addWidget(new RunnerTaskCard(task, controller_, humans, now, content_));
    }
    // Takes up the spare height, so a few cards stay together at the top.
    rows_->addStretch(1);
}

// Read from the layout, so the cards come in display order and those waiting for deletion are left
// out. The cast gives null for headers and the stretch.
QList<RunnerTaskCard*> RunnerTaskList::cards() const
{
    QList<RunnerTaskCard*> shown;
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* card = qobject_cast<RunnerTaskCard*>(rows_->itemAt(i)->widget()))
            shown << card;
    return shown;
}

// Returns nullptr for an id without a card. The pointer shouldn't be kept, as a rebuild replaces
// the cards.
RunnerTaskCard* RunnerTaskList::cardOf(const QString& taskId) const
{
    for (RunnerTaskCard* card : cards())
        if (card->task().id == taskId)
            return card;
    return nullptr;
}

QStringList RunnerTaskList::dayHeaders() const
{
    QStringList headers;
    // RunnerDayHeader has no Q_OBJECT, so qobject_cast can't be used as in cards().
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* header = dynamic_cast<RunnerDayHeader*>(rows_->itemAt(i)->widget()))
            headers << header->text();
    return headers;
}

} // namespace mofan
