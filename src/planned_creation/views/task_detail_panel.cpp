/*
 * Shows one planned task as a compact panel, either a popover beside an anchor or a centred modal
 * dialog, and carries out the actions in its header. showTaskDetailPanel creates the panel and
 * installs a closer, the one hook through which the panel takes itself down in either form. The
 * task's status, date and data decide at construction which buttons and sections exist. Editing,
 * the runner view and a confirmed deletion first copy what they need, then close the panel, and
 * only then go on, because closing may destroy it. Results reach the opener through the callbacks
 * in the params.
 */
#include "planned_creation/views/task_detail_panel.h"

#include "planned_creation/views/task_detail_dialog.h"
#include "planned_creation/views/task_detail_styles.h"
#include "planned_creation/views/task_editor_dialog.h"

#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_detail_parts.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/scale_fade_in.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/scroll/lazy_row_list.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kTaskPanelPadding = spaceStep::kLg;
constexpr int kTaskPanelSectionGap = spaceStep::kMd;
constexpr int kTaskPanelCaptionGap = spaceStep::kXsSm;
constexpr int kTaskPanelHeaderIconBox = spaceStep::k2xl + spaceStep::kXs;
constexpr int kTaskPanelHeaderIcon = spaceStep::kLg;
constexpr int kTaskPanelStatusIcon = spaceStep::kLg;
constexpr int kTaskPanelBarHeight = spaceStep::kXs;
constexpr int kTaskPanelAvatar = spaceStep::k4xl;
constexpr int kTaskPanelCaptionFont = typeStep::kCaption;
constexpr int kTaskPanelLogFont = typeStep::kCaption;
constexpr int kTaskPanelLogRowGap = spaceStep::k2xs;
// The narrowest centred panel, for a window too small for the insets.
constexpr int kTaskPanelMinDialogWidth = 280;
// The popover keeps the same distance from the window's edge as from its anchor.
constexpr int kTaskPanelWindowEdge = TaskDetailPanel::kPopoverGap;

// The end states. They decide whether the header gets the details button, and showDetails tests
// them again.
bool isFinishedTask(TaskStatus status)
{
    return status == TaskStatus::completed || status == TaskStatus::failed || status == TaskStatus::cancelled
           || status == TaskStatus::timeout;
}

// Guards both the edit button and editTask. No status passes this test and isFinishedTask, so the
// edit and details buttons never appear together.
bool isEditableTask(TaskStatus status)
{
    return status == TaskStatus::scheduled || status == TaskStatus::paused;
}

// Compares calendar days, not times, so a task due at 08:00 still counts at 22:00 that day. The
// conversion has to come before date(): at UTC+8, 20:00 UTC on the 1st is 04:00 on the 2nd.
bool isScheduledForToday(const ScheduledTask& task)
{
    return task.scheduledTime.toLocalTime().date() == Clock::instance().now().date();
}

// Starts from the platform's fixed-width font; the hint asks for a monospace substitute if that
// family is missing. The log rows and their height estimate both use this font, so they have to
// change together.
QFont taskPanelMonospace(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(size);
    return font;
}

// The status chip: the glyph and label in the status colour on a tint of it.
class TaskPanelStatusChip : public QWidget {
public:
    TaskPanelStatusChip(TaskStatus status, QWidget* parent)
        : QWidget(parent), color_(taskStatusColor(status, themeOf(parent)))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSmMd, spaceStep::kXs);
        row->setSpacing(spaceStep::kXs);
        row->addWidget(taskStatusGlyph(status, kTaskPanelStatusIcon, color_, this));
        row->addWidget(new GeneralText(
            {.text = taskStatusLabel(status), .fontSize = typeStep::kBodySmall, .fontWeight = 600, .color = color_}, this));
        // Keeps the chip at the size of its content; the stretch beside it in the status row takes
        // the spare width instead.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintTintedChip(painter, QRectF(rect()), color_, height() / 2.0);
    }

private:
    QColor color_;
};

// A scroll area that wants the height of its content, so a centred panel is
// as high as what it shows (up to its maximum) and follows it as it grows.
class TaskPanelBody : public QScrollArea {
public:
    // Drops the frame and both background fills, so the card behind shows through. The content is
    // resized with the view, which is why no horizontal bar is needed.
    explicit TaskPanelBody(QWidget* content)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setWidget(content);
        // Has to follow setWidget, which turns the content's background fill on.
        content->setAutoFillBackground(false);
    }
    // Asks for the content's full height at the parent's width, since wrapped text grows taller as
    // the width shrinks. The stock hint is capped at a multiple of the font height, which would
    // keep a long page short. The content is set in the constructor and is not tested for null
    // here, so it must not be taken out.
    QSize sizeHint() const override
    {
        const int width = parentWidget() ? parentWidget()->width() : QScrollArea::sizeHint().width();
        QWidget* content = widget();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return {width, height};
    }
    // Lets the layout make the area smaller than its content, which then scrolls, instead of
    // forcing the panel past its maximum height.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // The size hint is worked out on demand, so the surrounding layout has to be told to ask again
    // when the content's needs change. The base class still gets the event, as it adjusts the
    // scroll range from it.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::event(event);
    }
};

// One log row: "N. " in grey, then the line, selectable, both monospace.
QWidget* taskPanelLogRow(int number, const QString& line)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QFont font = taskPanelMonospace(kTaskPanelLogFont);
    auto* prefix = taskThemedText(QString::number(number) + QStringLiteral(". "), kTaskPanelLogFont, false,
                                  &AppThemeColors::hint, row, Qt::AlignLeft);
    prefix->setFont(font);
    // Held at the top, so the number stays beside the first line when the text takes several.
    layout->addWidget(prefix, 0, Qt::AlignTop);
    auto* text = new SelectableText({.text = line, .fontSize = double(kTaskPanelLogFont)}, row);
    text->setFont(font);
    layout->addWidget(text, 1);
    return row;
}

// The answer of the editor's save: the saved draft as a task to the opener.
QCoro::Task<bool> taskPanelSaved(std::function<void(ScheduledTask)> onTaskSaved, TaskDraft saved)
{
    // The callback is optional, and the editor gets true with or without it. The parameters are
    // held by value because the panel that supplied them is closed before the editor opens.
    if (onTaskSaved)
        onTaskSaved(taskFromDraft(saved));
    co_return true;
}

// The answer of the editor's delete: the panel's task to the opener.
QCoro::Task<bool> taskPanelDeleted(std::function<void(ScheduledTask)> onDelete, ScheduledTask task)
{
    // Passes on the task as the panel showed it, not the editor's draft: editTask ignores that
    // draft and binds its own copy of the task.
    if (onDelete)
        onDelete(task);
    co_return true;
}

// Tied to the window and not to the panel, which has been told to close by the time this starts.
// If the window is gone as well, no editor opens.
QCoro::Task<> openTaskPanelEditor(QPointer<QWidget> window, TaskEditorDialog::Params params)
{
    QWidget* context = window.data();
    if (!context)
        co_return;
    // The returned draft is not needed here, since the save and remove callbacks in the params
    // have already told the opener.
    const Nullable<TaskDraft> answer = co_await showTaskEditorDialog(context, std::move(params));
    Q_UNUSED(answer);
}

// The panel stays open behind the question. The wait lasts as long as the user takes, and the
// panel may be destroyed meanwhile, so the pointer is tested again afterwards; without that test
// the last call could reach a dead object.
QCoro::Task<> confirmTaskPanelDeletion(QPointer<TaskDetailPanel> panel)
{
    if (!panel)
        co_return;
    QWidget* context = panel.data();
    // A copy and not a reference, so the question's text does not depend on the panel surviving
    // the wait.
    const QString title = panel->task().title;
    const bool confirmed = co_await confirmTaskDeletion(context, title);
    if (!confirmed || !panel)
        co_return;
    panel->deleteConfirmed();
}

} // namespace

// Tries the right of the anchor, then its left, then the middle of the window; vertically the card
// is centred on the anchor and pushed back inside the edges. The result is the card's top-left
// corner in window coordinates, so the anchor has to be given in them too.
QPoint taskDetailPopoverPosition(const QRect& anchor, const QSize& window)
{
    const int width = TaskDetailPanel::kPopoverSize.width();
    const int height = TaskDetailPanel::kPopoverSize.height();
    const int gap = TaskDetailPanel::kPopoverGap;
    // The anchor's right edge (QRect::right() is the last pixel inside it).
    const int anchorRight = anchor.x() + anchor.width();
    int left = anchorRight + gap;
    // Say the card is 300 wide, the gap 8 and the window 1000. An anchor at 100, 50 wide, leaves
    // room on the right: left is 158. One at 900 would need 1258, so the card goes to its left, at
    // 592. One at 200, 700 wide, fits neither side (200 - 308 is negative), so the card is centred
    // at 350.
    if (anchorRight + width + gap > window.width()) {
        left = anchor.x() - width - gap;
        if (left < 0)
            left = (window.width() - width) / 2;
    }
    // With a card 400 high, a gap of 8 and a window 800 high, an anchor at y 50, 40 high, gives
    // -130, raised to 8. At y 700 it gives 520, whose bottom of 920 passes 792, so top becomes
    // 392.
    int top = anchor.y() + anchor.height() / 2 - height / 2;
    if (top < kTaskPanelWindowEdge)
        top = kTaskPanelWindowEdge;
    else if (top + height > window.height() - kTaskPanelWindowEdge)
        top = window.height() - height - kTaskPanelWindowEdge;
    // A window smaller than the card: its top-left corner stays inside.
    return {std::clamp(left, 0, std::max(0, window.width() - width)),
            std::clamp(top, 0, std::max(0, window.height() - height))};
}

// Falls back to the first human when the id is unset or unknown, and gives nothing only for an
// empty list. This differs from taskDialogVirtualHuman: with humans a and b, id "x" shows a here
// and the empty human in the full view.
std::optional<VirtualHuman> taskPanelVirtualHuman(const ScheduledTask& task, const QList<VirtualHuman>& humans)
{
    if (humans.isEmpty())
        return std::nullopt;
    const QString id = task.virtualHumanId.valueOr(QString());
    for (const VirtualHuman& human : humans) {
        if (human.id == id)
            return human;
    }
    return humans.first();
}

// params_ has to be filled before the body of the constructor runs, because buildHeader and
// buildBody read it. The header is added outside the scroll area and the body takes the remaining
// height, so the buttons stay reachable however long the page is.
TaskDetailPanel::TaskDetailPanel(Params params, QWidget* parent) : DialogCard(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("taskDetailPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    body_ = new TaskPanelBody(buildBody());
    column->addWidget(body_, 1);
    entrance_ = new ScaleFadeIn(this, kEntranceMs, kEntranceScale);
}

TaskDetailPanel::~TaskDetailPanel() = default;

// Edit and details depend on the status, the runner button only on the date, while delete and
// close are added in each case. The buttons are chosen once: a panel left open past midnight keeps
// the set it started with.
QWidget* TaskDetailPanel::buildHeader()
{
    const ScheduledTask& task = params_.task;
    const QColor primary = themeColorsOf(this).primary;
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kTaskPanelPadding, spaceStep::kMd, spaceStep::kMd, spaceStep::kSm);
    row->setSpacing(spaceStep::k2xs);
    auto* iconBox = new TaskFrameBox(TaskFrameBox::Look::tinted, primary, header);
    iconBox->setFixedSize(kTaskPanelHeaderIconBox, kTaskPanelHeaderIconBox);
    auto* iconRow = new QHBoxLayout(iconBox);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(materialIcon(material::kAssignment, kTaskPanelHeaderIcon, primary, iconBox), 0, Qt::AlignCenter);
    row->addWidget(iconBox);
    row->addSpacing(spaceStep::kSm);
    row->addWidget(taskThemedText(QStringLiteral("任务详情"), typeStep::kSubtitle, true, &AppThemeColors::text, header,
                                  Qt::AlignLeft),
                   1, Qt::AlignVCenter);
    if (isEditableTask(task.status)) {
        edit_ = taskHeaderIconButton(material::kEdit, kEditTip, QColor(), [this] { editTask(); }, header);
        row->addWidget(edit_);
    }
    if (isScheduledForToday(task)) {
        runner_ = taskHeaderIconButton(material::kPlayCircle, kRunnerTip, QColor(), [this] { showRunnerPanel(); }, header);
        row->addWidget(runner_);
    }
    if (isFinishedTask(task.status)) {
        details_ = taskHeaderIconButton(material::kVisibility, kDetailsTip, QColor(), [this] { showDetails(); }, header);
        row->addWidget(details_);
    }
    // Takes the theme's danger colour, where the other buttons leave the colour unset. A click
    // only asks; nothing is deleted before the answer.
    delete_ = taskHeaderIconButton(material::kDelete, QString(), themeOf(this).fixedColors.dangerButton,
                                   [this] { askToDelete(); }, header);
    row->addWidget(delete_);
    close_ = taskHeaderIconButton(material::kClose, kCloseTip, QColor(), [this] { closePanel(); }, header);
    row->addWidget(close_);
    return header;
}

// Builds the page from top to bottom. It is returned without a parent and becomes the scroll
// area's through setWidget in TaskPanelBody.
QWidget* TaskDetailPanel::buildBody()
{
    const ScheduledTask& task = params_.task;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kTaskPanelPadding, spaceStep::kXs, kTaskPanelPadding, kTaskPanelPadding);
    column->setSpacing(kTaskPanelSectionGap);
    // A caption above its content, kept together.
    const auto section = [&](const QString& caption, QWidget* captionRow = nullptr) {
        // Joins the page column at once, so the order of calls is the order on screen. The caller
        // adds its content to the returned layout. If a caption row is given, the caption text is
        // ignored.
        auto* part = new QVBoxLayout;
        part->setSpacing(kTaskPanelCaptionGap);
        part->addWidget(captionRow ? captionRow : taskDetailCaption(caption, kTaskPanelCaptionFont, page));
        column->addLayout(part);
        return part;
    };

    // Status, time and progress in a box tinted with the status colour.
    const QColor statusColor = taskStatusColor(task.status, themeOf(this));
    auto* statusBox = new TaskFrameBox(TaskFrameBox::Look::tinted, statusColor, page);
    auto* statusColumn = new QVBoxLayout(statusBox);
    statusColumn->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    statusColumn->setSpacing(spaceStep::kSm);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(spaceStep::kXs);
    statusRow->addWidget(new TaskPanelStatusChip(task.status, statusBox));
    statusRow->addStretch(1);
    statusRow->addWidget(taskThemedGlyphIcon(taskGlyph::clock(), kTaskPanelStatusIcon, &AppThemeColors::hint, statusBox),
                         0, Qt::AlignVCenter);
    // The same local conversion as in isScheduledForToday, so the date shown and the runner button
    // agree on the day.
    const QDateTime time = task.scheduledTime.toLocalTime();
    statusRow->addWidget(taskThemedText(time.toString(QStringLiteral("yyyy年MM月dd日")) + QLatin1Char(' ')
                                            + time.toString(QStringLiteral("HH:mm")),
                                        typeStep::kCaption, false, &AppThemeColors::text, statusBox, Qt::AlignRight),
                         0, Qt::AlignVCenter);
    statusColumn->addLayout(statusRow);
    // A running task that has not advanced gets neither text nor bar. Progress is a fraction:
    // 0.426 reads 43%, while 0.004 passes the test and reads 0%. The bar gets the unrounded value.
    if (task.status == TaskStatus::inProgress && task.progress > 0) {
        // To the nearest whole number, halves away from zero.
        progress_ = QStringLiteral("进度: ") + QString::number(std::lround(task.progress * 100)) + QLatin1Char('%');
        statusColumn->addWidget(new GeneralText(
            {.text = progress_, .fontSize = typeStep::kCaption, .fontWeight = 600, .color = statusColor}, statusBox));
        statusColumn->addWidget(new TaskProgressBar(task.progress, statusColor, kTaskPanelBarHeight, statusBox));
    }
    column->addWidget(statusBox);

    section(QStringLiteral("任务标题"))->addWidget(taskTitleBox(task.title, typeStep::kBody, page));

    if (const std::optional<VirtualHuman> human = taskPanelVirtualHuman(task, params_.virtualHumans)) {
        human_ = new TaskVirtualHumanCard(*human, kTaskPanelAvatar, typeStep::kBody, page);
        section(QStringLiteral("执行虚拟人"))->addWidget(human_);
    }

    if (task.shouldPublish && !task.targetPlatformIds.isEmpty()) {
        QList<TaskChipAccount> chips;
        for (const QString& id : task.targetAccountIds) {
            // An id without an account still gets a chip, with the id itself in the platform's
            // place and no user name, so there are as many chips as target ids.
            const auto found = std::find_if(params_.accounts.cbegin(), params_.accounts.cend(),
                                            [&id](const PlatformEntity& account) { return account.id == id; });
            if (found != params_.accounts.cend())
                chips.push_back({found->platform, found->platformUsername});
            else
                chips.push_back({id, QString()});
        }
        section(QStringLiteral("发布平台"))->addWidget(taskPlatformChipRow(chips, typeStep::kCaption, page));
    }

    // Cancelled and timed-out tasks have no result section here, although they count as finished
    // and can open the full view.
    if (task.status == TaskStatus::completed || task.status == TaskStatus::failed) {
        auto* box = new TaskFrameBox(TaskFrameBox::Look::framed, {}, page);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
        // Presence alone decides here, while the full view also wants an object with entries. An
        // empty object therefore reaches TaskResultBody and does not lead to the no-result line.
        if (task.executionResult) {
            result_ = new TaskResultBody(*task.executionResult, typeStep::kBodySmall, kUnreadableResult, box);
            boxColumn->addWidget(result_);
        } else {
            // Tells a completed or failed task without a result apart from one whose status leaves
            // out the whole section.
            noResult_ = true;
            auto* row = new QHBoxLayout;
            row->setSpacing(spaceStep::kXs);
            row->addWidget(materialIcon(material::kInfo, kTaskPanelStatusIcon, themeColorsOf(this).hint, box));
            auto* text = taskThemedText(kNoResult, typeStep::kBodySmall, false, &AppThemeColors::hint, box, Qt::AlignLeft);
            // Changes a copy of the label's own font, so the size it was created with is kept.
            QFont italic = text->font();
            italic.setItalic(true);
            text->setFont(italic);
            row->addWidget(text, 1);
            boxColumn->addLayout(row);
        }
        section(QStringLiteral("执行结果"))->addWidget(box);
    }

    // Without log lines the caption goes too, whereas the full view keeps its log block.
    if (!task.executionLogs.isEmpty()) {
        auto* captionRow = new QWidget(page);
        auto* captionLayout = new QHBoxLayout(captionRow);
        captionLayout->setContentsMargins(0, 0, 0, 0);
        captionLayout->setSpacing(spaceStep::kXsSm);
        captionLayout->addWidget(taskDetailCaption(QStringLiteral("执行日志"), kTaskPanelCaptionFont, captionRow));
        logCount_ = QString::number(task.executionLogs.size());
        auto* badge = new TaskFrameBox(TaskFrameBox::Look::tinted, {}, captionRow);
        badge->setRadius(spaceStep::kSm);
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(spaceStep::kXsSm, 0, spaceStep::kXsSm, 0);
        badgeRow->addWidget(new GeneralText({.text = logCount_,
                                             .fontSize = typeStep::kMicro,
                                             .fontWeight = 600,
                                             .color = themeColorsOf(this).primary},
                                            badge));
        captionLayout->addWidget(badge);
        captionLayout->addStretch(1);

        auto* box = new TaskFrameBox(TaskFrameBox::Look::framed, {}, page);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kXs, spaceStep::kSm);
        // The row callback holds its own copy, since it can run after this function has returned;
        // the copy is cheap because QStringList shares its data. Rows count from 0 and labels from
        // 1, so row 0 reads "1. ".
        const QStringList lines = task.executionLogs;
        // The height estimate is one line of text in the rows' own font; a row that wraps is
        // taller than that.
        logs_ = new LazyRowList({.rowCount = int(lines.size()),
                                 .buildRow = [lines](int row) { return taskPanelLogRow(row + 1, lines.at(row)); },
                                 .estimatedRowHeight = QFontMetrics(taskPanelMonospace(kTaskPanelLogFont)).height(),
                                 .rowSpacing = kTaskPanelLogRowGap},
                                box);
        // Leaves room for the box's top and bottom margins, so the list and its margins together
        // just fill the limit set on the box below. With a limit of 200 and margins of 8, the list
        // gets 184.
        logs_->setMaximumHeight(kLogBoxMaxHeight - spaceStep::kSm * 2);
        boxColumn->addWidget(logs_);
        box->setMaximumHeight(kLogBoxMaxHeight);
        section(QString(), captionRow)->addWidget(box);
    }
    // Takes up the spare height, as in the popover with its fixed size, so that the sections stay
    // packed at the top.
    column->addStretch(1);
    return page;
}

// Empty unless buildBody added the progress line.
QString TaskDetailPanel::progressText() const
{
    return progress_;
}

// Takes the closer out before calling it, so a second or nested call finds none and does nothing.
// The local also keeps the function alive while it runs, even if that destroys the panel. A method
// that calls this must copy what it needs from params_ first and touch no member afterwards.
void TaskDetailPanel::closePanel()
{
    if (auto closer = std::exchange(closer_, nullptr))
        closer();
}

void TaskDetailPanel::editTask()
{
    const ScheduledTask& task = params_.task;
    // Repeats the test that decides on the button, so a direct call for a task in another status
    // does nothing and leaves the panel open.
    if (!isEditableTask(task.status))
        return;
    TaskEditorDialog::Params editor;
    // The draft is made for the task's own local day, which need not be today; the current time is
    // passed separately.
    editor.draft = newTaskDraft(params_.accounts, task.scheduledTime.toLocalTime().date(), &task,
                                params_.virtualHumans, QString(), Clock::instance().now());
    editor.virtualHumans = params_.virtualHumans;
    editor.save = [onTaskSaved = params_.onTaskSaved](TaskDraft saved) {
        return taskPanelSaved(onTaskSaved, std::move(saved));
    };
    // Capturing `task` by value copies the task itself and not the reference, so the callback
    // still has it once the panel and its params_ are gone.
    editor.remove = [onDelete = params_.onDelete, task](TaskDraft) { return taskPanelDeleted(onDelete, task); };
    editor.store = params_.editor.store;
    editor.toasts = params_.editor.toasts;
    editor.points = params_.editor.points;
    // Fetched before closing, because afterwards the panel may no longer exist to be asked for its
    // window.
    const QPointer<QWidget> window(this->window());
    closePanel();
    runDetached(openTaskPanelEditor(window, std::move(editor)));
}

// The callback is copied out first, since params_ may go with the panel. The panel is closed even
// if no callback was given.
void TaskDetailPanel::showRunnerPanel()
{
    const std::function<void()> show = params_.onShowRunnerPanel;
    closePanel();
    if (show)
        show();
}

// The panel stays open, and the full view is shown over the same window. The task and lists are
// copied into the coroutine, so closing the panel does not take them away from it.
void TaskDetailPanel::showDetails()
{
    if (!isFinishedTask(params_.task.status))
        return;
    runDetached(showTaskDetailDialog(this, params_.task, params_.virtualHumans, params_.accounts));
}

// Only starts the question and returns at once; deleteConfirmed follows after a yes.
void TaskDetailPanel::askToDelete()
{
    runDetached(confirmTaskPanelDeletion(QPointer<TaskDetailPanel>(this)));
}

// Asks nothing itself, so call it only once the user has agreed. The opener is told after the
// panel has been told to close, and from the local copies, because params_ may be gone by then.
void TaskDetailPanel::deleteConfirmed()
{
    const std::function<void(ScheduledTask)> onDelete = params_.onDelete;
    const ScheduledTask task = params_.task;
    closePanel();
    if (onDelete)
        onDelete(task);
}

// An anchor rect selects the popover with its fixed size, no anchor the centred dialog. Returns
// null without a window or when the popover could not be shown, so callers have to test the
// result.
TaskDetailPanel* showTaskDetailPanel(QWidget* context, TaskDetailPanel::Params params)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // Has to be read before params is moved into the panel, as a moved-from object's content
    // cannot be relied on.
    const std::optional<QRect> anchor = params.anchorRect;
    auto* panel = new TaskDetailPanel(std::move(params));
    if (anchor) {
        panel->setFixedSize(TaskDetailPanel::kPopoverSize);
        AnchoredPanelEntry::Params entry;
        entry.anchor = window;
        entry.panel = panel;
        entry.offset = taskDetailPopoverPosition(*anchor, window->size());
        entry.width = TaskDetailPanel::kPopoverSize.width();
        entry.height = TaskDetailPanel::kPopoverSize.height();
        // Dismissal takes the same way out as the close button, so the closer runs at most once
        // whichever comes first.
        entry.onDismiss = [panel] { panel->closePanel(); };
        entry.takeFocus = true;
        entry.barrier = themeOf(window).fixedColors.dialogBarrier;
        // The closer needs the entry that show returns, so it can only be installed after this.
        // The guard turns null when the entry is destroyed.
        const QPointer<AnchoredPanelEntry> shown(AnchoredPanelEntry::show(std::move(entry)));
        if (!shown)
            return nullptr;
        panel->setCloser([shown] {
            if (shown)
                shown->remove();
        });
        return panel;
    }
    const int inset = TaskDetailPanel::kDialogInset;
    // The width is fixed but the height only limited, so the hint of TaskPanelBody decides how
    // high the panel gets. With an inset of 24, an 800 x 600 window gives 752 wide and at most 552
    // high; a window 300 wide would give 252 and is raised to 280.
    panel->setFixedWidth(std::max(kTaskPanelMinDialogWidth, window->width() - 2 * inset));
    panel->setMaximumHeight(std::max(kTaskPanelMinDialogWidth, window->height() - 2 * inset));
    // The closer is installed before the dialog is shown, so the panel can close itself from the
    // start. The guard makes a late call do nothing.
    const QPointer<TaskDetailPanel> shown(panel);
    panel->setCloser([shown] {
        if (shown)
            closeModalDialog(shown);
    });
    runDetached(showModalDialog(panel, window, {}, ModalDismissal::byUser));
    // Returned through the guard, so the caller gets null and not a dangling pointer if the panel
    // has already been destroyed.
    return shown;
}

} // namespace mofan
