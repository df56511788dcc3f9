/*
 * Builds the card that lists all tasks of one day, and shows it in a panel placed near the anchor
 * widget. showDayTasksPopup() works out the place in window coordinates, hands the card to an
 * AnchoredPanelEntry and then gives the card a closer that removes that entry. The close button, a
 * dismissal of the panel and a tap or long press on a chip all go through closePopup(), which uses
 * the closer at most once. Chip actions close the card first and call the owner's callback
 * afterwards.
 */
#include "planned_creation/views/day_tasks_popup.h"

#include "planned_creation/models/planned_calendar_month.h"
#include "planned_creation/views/day_task_chip.h"
#include "planned_creation/views/task_detail_styles.h"

#include "scheduled_tasks/views/task_execution_views.h"

#include "kit/animation/scale_fade_in.h"
#include "kit/icons/material_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace mofan {

namespace {

constexpr int kDayPopupPadding = spaceStep::kMd;
// Room inside the pop-up's box for its shadow: the layer under it is clear.
constexpr int kDayPopupShadow = spaceStep::kXs;
constexpr int kDayPopupShadowAlpha = 10; // of 255, for each of the shadow's rings
constexpr int kDayPopupRadius = spaceStep::kMd;
constexpr int kDayPopupCloseIcon = spaceStep::kLgXl;

} // namespace

DayTasksPopup::DayTasksPopup(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    // The widget is larger than the visible card by the shadow's room on each side, so the content
    // margin has to cover both that room and the card's own padding.
    const int margin = kDayPopupPadding + kDayPopupShadow;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spaceStep::kSm);

    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kSm);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    date_ = new TaskThemedText({.text = formatDateWithWeekday(params_.date),
                                .fontSize = double(typeStep::kBodyLarge),
                                .fontWeight = 700,
                                .maxLines = 2,
                                .overflow = GeneralText::Overflow::ellipsis},
                               &AppThemeColors::text, this);
    titles->addWidget(date_);
    count_ = taskThemedText(QStringLiteral("%1个任务").arg(params_.tasks.size()), typeStep::kCaption, false,
                            &AppThemeColors::hint, this, Qt::AlignLeft);
    titles->addWidget(count_);
    header->addLayout(titles, 1);
    close_ = taskHeaderIconButton(material::kClose, kCloseTip, QColor(), [this] { closePopup(); }, this);
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    // The callbacks are copied into the lambdas because closing may destroy the pop-up together
    // with params_. After closePopup() the lambdas therefore use only their captures and the task,
    // never `this`.
    const auto onOpen = params_.onOpen;
    const auto onMenu = params_.onMenu;
    chips_ = new DayTaskChipList(
        [this, onOpen](const Ref<ScheduledTask>& task) {
            closePopup();
            if (onOpen)
                onOpen(task);
        },
        [this, onMenu](const Ref<ScheduledTask>& task) {
            closePopup();
            if (onMenu)
                onMenu(task);
        },
        this);
    chips_->setTasks(params_.tasks);
    // The list fills the card; its chips scroll inside it.
    chips_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(chips_, 1);

    entrance_ = new ScaleFadeIn(this, kEntranceMs, kEntranceScale);
}

QString DayTasksPopup::dateText() const
{
    return date_->text();
}

QString DayTasksPopup::countText() const
{
    return count_->text();
}

void DayTasksPopup::closePopup()
{
    // The closer is taken out before it runs, so a second call, or one made while the panel is
    // being removed, finds nothing and returns. Before setCloser() a call has no effect either.
    if (auto closer = std::exchange(closer_, nullptr))
        closer();
}

void DayTasksPopup::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kDayPopupShadow, kDayPopupShadow, -kDayPopupShadow, -kDayPopupShadow);
    painter.setPen(Qt::NoPen);
    QColor shadow = themeOf(this).fixedColors.shade;
    shadow.setAlpha(kDayPopupShadowAlpha);
    // The translucent shapes overlap, so the shadow is darkest at the card's edge and fades
    // outwards. Each is shifted down by one pixel: ring 2 reaches 1 above the card and 3 below it.
    for (int i = kDayPopupShadow; i >= 1; --i) {
        painter.setBrush(shadow);
        painter.drawRoundedRect(card.adjusted(-i, -i + 1, i, i + 1), kDayPopupRadius + i, kDayPopupRadius + i);
    }
    painter.setPen(QPen(withOpacity(colors.shader4, 0.4), 1));
    painter.setBrush(colors.surface);
    // The half-pixel inset lets the one-pixel frame fill whole pixels instead of blurring across
    // two.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kDayPopupRadius, kDayPopupRadius);
}

DayTasksPopup* showDayTasksPopup(QWidget* anchor, DayTasksPopup::Params params)
{
    // A hidden or empty anchor gives no usable place, so nothing is opened and callers must expect
    // null.
    if (!anchor || !anchor->isVisible() || anchor->size().isEmpty())
        return nullptr;
    QWidget* window = anchor->window();
    const QRectF box(anchor->mapTo(window, QPoint(0, 0)), QSizeF(anchor->size()));
    // The task count is read here, before params is moved into the pop-up below.
    const QRectF place = dayTasksPopupGeometry(box, window->size(), int(params.tasks.size()));
    auto* popup = new DayTasksPopup(std::move(params));
    AnchoredPanelEntry::Params entry;
    // The window, not the day's widget, is the entry's anchor, because `place` is already in
    // window coordinates.
    entry.anchor = window;
    entry.panel = popup;
    entry.offset = place.topLeft().toPoint();
    entry.width = int(place.width());
    entry.height = int(place.height());
    entry.onDismiss = [popup] { popup->closePopup(); };
    entry.takeFocus = true;
    const QPointer<AnchoredPanelEntry> shown(AnchoredPanelEntry::show(std::move(entry)));
    if (!shown)
        return nullptr;
    // The closer holds a guarded pointer, so it does nothing if the entry has already been
    // destroyed some other way.
    popup->setCloser([shown] {
        if (shown)
            shown->remove();
    });
    return popup;
}

} // namespace mofan
