/*
 * Builds the read-only view of one task and shows it as a modal dialog whose size comes from the
 * window that opened it. Two lookup functions first turn the ids stored in the task into display
 * records; the info section then leaves out a block whose lookup came back empty. The header with
 * the close button sits outside the scroll area, so it stays put while the status, info and
 * execution sections scroll below it. The widgets are filled in the constructors and there is no
 * refresh, so showing a changed task takes a new dialog.
 */
#include "planned_creation/views/task_detail_dialog.h"

#include "planned_creation/views/task_detail_styles.h"

#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_detail_preview.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kTaskDialogPadding = spaceStep::k2xl;
constexpr int kTaskDialogSectionGap = spaceStep::kXl;
constexpr int kTaskDialogInnerGap = spaceStep::kSm;
constexpr int kTaskDialogAvatar = spaceStep::k5xl;
constexpr int kTaskDialogChipFont = typeStep::kBodySmall;
// Somewhat larger than the panel's.
constexpr int kTaskDialogResultFont = typeStep::kBody;
constexpr int kTaskDialogIcon = spaceStep::k2xl;
// The least size, for a window too small for 80 % to be readable.
constexpr int kTaskDialogMinWidth = 360;
constexpr int kTaskDialogMinHeight = 320;

// Clears the margins a Qt layout would otherwise take from the style; a caller that wants padding
// sets it afterwards. Constructing the layout with `owner` installs it, so use this once per
// widget: Qt refuses a second layout.
QVBoxLayout* taskDialogColumn(QWidget* owner, int gap)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    return column;
}

// Fills both colours of a log line with the one its text yields, so the two never differ in this
// dialog.
TaskLogLineColors taskDialogLogColors(const QString& line, const AppTheme& theme)
{
    const QColor color = taskLogLineColor(line, theme);
    return {color, color};
}

} // namespace

// An unset and an empty id both give nullopt, which hides the block in the info section; an
// unknown id still gives a value, so the card is drawn. With humans a and b, id "b" gives b, id
// "x" the empty human.
std::optional<VirtualHuman> taskDialogVirtualHuman(const ScheduledTask& task, const QList<VirtualHuman>& humans)
{
    const QString id = task.virtualHumanId.valueOr(QString());
    if (id.isEmpty())
        return std::nullopt;
    const auto found =
        std::find_if(humans.cbegin(), humans.cend(), [&id](const VirtualHuman& human) { return human.id == id; });
    return found != humans.cend() ? *found : emptyVirtualHuman();
}

// Ids {a, x, b} with only a and b known give {a, empty, b}. A task that does not publish gives an
// empty list even if it still carries ids, and that drops the platform block.
QList<PlatformEntity> taskDialogAccounts(const ScheduledTask& task, const QList<PlatformEntity>& accounts)
{
    QList<PlatformEntity> shown;
    if (!task.shouldPublish)
        return shown;
    for (const QString& id : task.targetAccountIds) {
        const auto found = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [&id](const PlatformEntity& account) { return account.id == id; });
        shown.push_back(found != accounts.cend() ? *found : PlatformEntity{});
    }
    return shown;
}

// A caption is added under the same condition as its content, so none stands alone, and a skipped
// block leaves its member at the null it was declared with.
TaskBasicInfoSection::TaskBasicInfoSection(const ScheduledTask& task, const std::optional<VirtualHuman>& human,
                                           const QList<PlatformEntity>& accounts, QWidget* parent)
    : QWidget(parent)
{
    auto* column = taskDialogColumn(this, kTaskDialogInnerGap);
    column->addWidget(taskDetailCaption(QStringLiteral("任务标题"), typeStep::kBodySmall, this));
    column->addWidget(taskTitleBox(task.title, typeStep::kBody, this, &title_));
    if (human) {
        // Comes on top of the layout's own spacing, so two blocks stand further apart than a
        // caption does from its content.
        column->addSpacing(kTaskDialogInnerGap);
        column->addWidget(taskDetailCaption(QStringLiteral("执行虚拟人"), typeStep::kBodySmall, this));
        human_ = new TaskVirtualHumanCard(*human, kTaskDialogAvatar, typeStep::kBodyLarge, this);
        column->addWidget(human_);
    }
    if (!accounts.isEmpty()) {
        column->addSpacing(kTaskDialogInnerGap);
        column->addWidget(taskDetailCaption(QStringLiteral("发布平台"), typeStep::kBodySmall, this));
        auto* card = new TaskFrameBox(TaskFrameBox::Look::framed, {}, this);
        auto* cardColumn = taskDialogColumn(card, 0);
        // Replaces the zero margins set by the helper, which would let the chips touch the frame.
        cardColumn->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
        QList<TaskChipAccount> chips;
        for (const PlatformEntity& account : accounts)
            chips.push_back({account.platform, account.platformUsername});
        chips_ = taskPlatformChipRow(chips, kTaskDialogChipFont, card);
        cardColumn->addWidget(chips_);
        column->addWidget(card);
    }
}

// The log block is built even for a task without log lines, so logs_ is set in each case, unlike
// result_.
TaskExecutionSection::TaskExecutionSection(const ScheduledTask& task, QWidget* parent) : QWidget(parent)
{
    auto* column = taskDialogColumn(this, kTaskDialogInnerGap);
    // The presence test has to come first, because the other two dereference the value. An empty
    // object or an array shows neither caption nor card.
    if (task.executionResult && task.executionResult->is_object() && !task.executionResult->empty()) {
        column->addWidget(taskDetailCaption(QStringLiteral("执行结果"), typeStep::kBodySmall, this));
        result_ = new TaskResultCard(task.status, *task.executionResult, kTaskDialogResultFont, this);
        column->addWidget(result_);
        column->addSpacing(kTaskDialogInnerGap);
    }
    column->addWidget(taskDetailCaption(QStringLiteral("执行日志"), typeStep::kBodySmall, this));
    logs_ = new TaskLogList(task.executionLogs, &taskDialogLogColors, this);
    column->addWidget(logs_);
}

TaskDetailDialog::TaskDetailDialog(const ScheduledTask& task, const QList<VirtualHuman>& virtualHumans,
                                   const QList<PlatformEntity>& accounts, QWidget* parent)
    : DialogCard(parent)
{
    setObjectName(QStringLiteral("taskDetailDialog"));
    auto* column = taskDialogColumn(this, 0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kTaskDialogPadding, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
    headerRow->setSpacing(spaceStep::kMd);
    headerRow->addWidget(materialIcon(material::kDescription, kTaskDialogIcon, themeColorsOf(parent).primary, header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(taskThemedText(kTitle, typeStep::kTitle, true, &AppThemeColors::text, header, Qt::AlignLeft));
    // Held to one line, so a long title cannot make the header taller.
    taskTitle_ = new TaskThemedText({.text = task.title,
                                     .fontSize = typeStep::kBodySmall,
                                     .maxLines = 1,
                                     .overflow = GeneralText::Overflow::ellipsis},
                                    &AppThemeColors::hint, header);
    titles->addWidget(taskTitle_);
    headerRow->addLayout(titles, 1);
    // Turns null when the dialog is destroyed, so a close handler that runs late does nothing
    // instead of using a dead pointer.
    const QPointer<TaskDetailDialog> self(this);
    close_ = taskHeaderIconButton(material::kClose, QStringLiteral("关闭"), QColor(),
                                  [self] {
                                      if (self)
                                          closeModalDialog(self);
                                  },
                                  header);
    headerRow->addWidget(close_, 0, Qt::AlignTop);
    column->addWidget(header);

    auto* page = new QWidget;
    auto* pageColumn = taskDialogColumn(page, kTaskDialogSectionGap);
    pageColumn->setContentsMargins(kTaskDialogPadding, 0, kTaskDialogPadding, kTaskDialogPadding);
    status_ = new TaskStatusSummary(task, TaskStatusSummary::Heading::captioned, page);
    pageColumn->addWidget(status_);
    info_ = new TaskBasicInfoSection(task, taskDialogVirtualHuman(task, virtualHumans),
                                     taskDialogAccounts(task, accounts), page);
    pageColumn->addWidget(info_);
    execution_ = new TaskExecutionSection(task, page);
    pageColumn->addWidget(execution_);
    // Takes up the spare height when the content is shorter than the view, so the sections stay at
    // the top.
    pageColumn->addStretch(1);
    body_ = plainScrollArea(page);
    column->addWidget(body_, 1);
}

// Takes the task and lists by value: the coroutine suspends until the dialog closes, and a
// detached caller does not keep its own objects alive that long.
QCoro::Task<> showTaskDetailDialog(QWidget* context, ScheduledTask task, QList<VirtualHuman> virtualHumans,
                                   QList<PlatformEntity> accounts)
{
    auto* dialog = new TaskDetailDialog(task, virtualHumans, accounts);
    // A 1200 x 900 window gives 960 x 720; a 400 x 380 one would give 320 x 304 and is raised to
    // 360 x 320. The size is computed once, before showing, and is left unset without a context.
    if (QWidget* window = context ? context->window() : nullptr)
        dialog->setFixedSize(std::max(kTaskDialogMinWidth, int(window->width() * TaskDetailDialog::kWindowShare)),
                             std::max(kTaskDialogMinHeight, int(window->height() * TaskDetailDialog::kWindowShare)));
    co_await showModalDialog(dialog, context, {}, ModalDismissal::byUser);
}

} // namespace mofan
