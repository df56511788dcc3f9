/*
 * Turns a task's status, platform key, log line and virtual human into the labels, colours and
 * small widgets that the task views are put together from. Status and log colours come from the
 * scheduled-tasks helpers, while a platform's label and colour both go through one table lookup,
 * so the two agree for the same key. The widget builders parent what they create to the box or row
 * they return, so deleting that container removes its contents. The delete question hands back the
 * user's choice and leaves the deletion to its caller.
 */
#include "planned_creation/views/task_detail_styles.h"

#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_detail_parts.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include "virtual_humans/models/virtual_human.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kTaskPlatformChipRadius = spaceStep::kSm;
constexpr int kTaskHeaderButtonSize = spaceStep::k3xl;
constexpr int kTaskHeaderIconSize = spaceStep::kLgXl;

// Returns a pointer into the platform table, or null when no entry matches, so the table has to
// outlive the caller's use of the result.
const TaskPlatformName* platformNameIn(const QString& key)
{
    for (const TaskPlatformName& name : taskPlatformNames()) {
        // A substring test, not equality: a key such as "my_douyin_2" still finds the "douyin"
        // entry. An entry with an empty key would match any text and hide the entries after it.
        if (key.contains(name.key))
            return &name;
    }
    return nullptr;
}

} // namespace

QString taskStatusLabel(TaskStatus status)
{
    // The label is the same in every theme.
    return taskStatusStyleOf(status, AppTheme::defaultLight()).label;
}

QColor taskStatusColor(TaskStatus status, const AppTheme& theme)
{
    return taskStatusStyleOf(status, theme).color;
}

QString taskPlatformLabel(const QString& key)
{
    const TaskPlatformName* name = platformNameIn(key);
    return name ? name->label : key;
}

QColor taskPlatformColor(const QString& key, const AppTheme& theme)
{
    const TaskPlatformName* name = platformNameIn(key);
    // The entry stores a pointer to a palette member, not a colour, so one table serves all
    // themes; "->" binds before ".*", which makes name->color the member that is read.
    return name ? ScheduledTasksPalette::of(theme).*name->color : theme.status.neutral;
}

QColor taskLogLineColor(const QString& line, const AppTheme& theme)
{
    return taskLogToneColor(taskLogToneOf(line), theme);
}

// The colour is looked up once in the parent's theme and stored; the border, ground and both texts
// use this value, and a later theme change does not alter it.
TaskPlatformChip::TaskPlatformChip(const QString& key, const QString& username, int fontSize, QWidget* parent)
    : QWidget(parent), label_(taskPlatformLabel(key)), color_(taskPlatformColor(key, themeOf(parent)))
{
    if (!username.isEmpty())
        userText_ = QStringLiteral("(") + username + QStringLiteral(")");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kSmMd, spaceStep::kXs, spaceStep::kSmMd, spaceStep::kXs);
    row->setSpacing(spaceStep::k2xs);
    row->addWidget(new GeneralText({.text = label_, .fontSize = double(fontSize), .fontWeight = 500, .color = color_}, this),
                   0, Qt::AlignVCenter);
    // The user name is set two units smaller than the label, for example 10 beside 12, so fontSize
    // has to be above 2.
    if (!userText_.isEmpty())
        row->addWidget(new GeneralText({.text = userText_, .fontSize = double(fontSize - 2), .color = color_}, this), 0,
                       Qt::AlignVCenter);
    // Fixed in both directions, so a layout keeps the chip at its hinted size instead of
    // stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TaskPlatformChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTintedChip(painter, QRectF(rect()), color_, kTaskPlatformChipRadius);
}

QCoro::Task<bool> confirmTaskDeletion(QWidget* context, QString title)
{
    DecisionDialog::Params question = DecisionDialog::Params::deletion(
        QStringLiteral("确认删除"), QStringLiteral("确定要删除任务\"") + title + QStringLiteral("\"吗？"));
    // The deletion preset supplies the rest of the dialog; the icon is the one field replaced
    // here.
    question.titleIcon = material::kDelete;
    const bool confirmed = co_await showDecisionDialog(std::move(question), context);
    co_return confirmed;
}

TooltipIconButton* taskHeaderIconButton(int icon, const QString& tooltip, QColor color, std::function<void()> onPressed,
                                        QWidget* parent)
{
    return new TooltipIconButton({.width = kTaskHeaderButtonSize,
                                  .icon = materialIcon(icon, kTaskHeaderIconSize, color),
                                  .onPressed = std::move(onPressed),
                                  .iconColor = color,
                                  .tooltip = tooltip},
                                 parent);
}

GeneralText* taskDetailCaption(const QString& text, int fontSize, QWidget* parent)
{
    return taskThemedText(text, fontSize, false, &AppThemeColors::hint, parent, Qt::AlignLeft);
}

QWidget* taskTitleBox(const QString& title, int fontSize, QWidget* parent, SelectableText** text)
{
    auto* box = new TaskFrameBox(TaskFrameBox::Look::filled, {}, parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    auto* shown = new SelectableText({.text = title, .fontSize = double(fontSize)}, box);
    column->addWidget(shown);
    // The caller may ask for the text widget, but the box still owns it, so the pointer is valid
    // for as long as the box lives.
    if (text)
        *text = shown;
    return box;
}

QWidget* taskPlatformChipRow(const QList<TaskChipAccount>& accounts, int fontSize, QWidget* parent)
{
    // An empty account list still gives a row widget without chips, never null.
    auto* row = new QWidget(parent);
    auto* flow = new WrapLayout(spaceStep::kSm, spaceStep::kSm, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const TaskChipAccount& account : accounts)
        flow->addWidget(new TaskPlatformChip(account.key, account.username, fontSize, row));
    return row;
}

TaskVirtualHumanCard::TaskVirtualHumanCard(const VirtualHuman& human, int avatarSize, int nameSize, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The card paints nothing itself: the filled box inside it draws the ground, and the outer
    // layout without margins makes it cover the card.
    auto* box = new TaskFrameBox(TaskFrameBox::Look::filled, {}, this);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    row->setSpacing(spaceStep::kMd);
    avatar_ = new TaskAvatar(taskAvatarInitial(human.name), human.animation, QColor(), avatarSize, box);
    row->addWidget(avatar_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    name_ = taskThemedText(human.name, nameSize, true, &AppThemeColors::text, box, Qt::AlignLeft);
    texts->addWidget(name_);
    // The fallback title applies to an empty string; a title of blanks is shown as it is. A
    // nameSize of 14 gives a subtitle of 12.
    subtitle_ = taskThemedText(human.title.isEmpty() ? QStringLiteral("虚拟助手") : human.title, nameSize - 2, false,
                               &AppThemeColors::hint, box, Qt::AlignLeft);
    texts->addWidget(subtitle_);
    // The stretch gives the texts the width left beside the avatar.
    row->addLayout(texts, 1);
}

QString TaskVirtualHumanCard::nameText() const
{
    return name_->text();
}

QString TaskVirtualHumanCard::subtitleText() const
{
    return subtitle_->text();
}

} // namespace mofan
