/*
 * Builds the sidebar column from the shared entry table and rebuilds it whole when the route, the
 * language or a group's open state changes. Each shown entry gets one item, and an open group's
 * children share a box so that they can fade in together. A tap on a page calls the supplied
 * actions, while a tap on a group header flips the shared flag, notes the group and rebuilds.
 * Highlighting is decided when an item is made, so a new route needs new items.
 */
#include "shell/sidebar/navigation_list.h"

#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/lottie/lottie_view.h"
#include "shell/router/app_routes.h"
#include "shell/sidebar/sidebar_entries.h"
#include "shell/sidebar/sidebar_item.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kAnimationHeight = 20;
constexpr double kCompactAnimationFps = 5;

// Fades in what a group toggle brought (its new arrow, the children of a
// group that opened); lives on the widget it fades.
class FadeIn : public QObject {
public:
    // Parented to the box, so the animation ends with it. Clearing the effect at the end makes Qt
    // delete it, and the box paints directly again.
    FadeIn(QWidget* box, qint64 ms) : QObject(box), animation_(ms)
    {
        auto* effect = new QGraphicsOpacityEffect(box);
        effect->setOpacity(0.0);
        box->setGraphicsEffect(effect);
        animation_.setOnTick([this, effect] { effect->setOpacity(animation_.value()); });
        animation_.forward([box] { box->setGraphicsEffect(nullptr); });
    }

private:
    ClockAnimation animation_;
};

} // namespace

NavigationList::NavigationList(bool compact, std::optional<QString> currentRoute, SidebarActions actions,
                               QWidget* parent)
    : QWidget(parent), compact_(compact), currentRoute_(std::move(currentRoute)), actions_(std::move(actions))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

QList<SidebarItem*> NavigationList::items() const
{
    QList<SidebarItem*> shown;
    for (const auto& item : items_)
        if (item)
            shown << item.data();
    return shown;
}

SidebarItem* NavigationList::selectedItem() const
{
    for (const auto& item : items_)
        if (item && item->isSelected())
            return item.data();
    return nullptr;
}

void NavigationList::setCurrentRoute(std::optional<QString> route)
{
    if (route == currentRoute_)
        return;
    currentRoute_ = std::move(route);
    rebuild();
    // Shown and laid out now rather than from the event loop (a layout
    // leaves a hidden entry out), the group boxes' entries too.
    for (int i = 0; i < column_->count(); ++i)
        if (QWidget* part = column_->itemAt(i)->widget())
            part->show();
    // The outer column goes first, since the group boxes need their geometry before their own
    // layouts can place the entries.
    column_->activate();
    for (QLayout* layout : findChildren<QLayout*>())
        layout->activate();
}

SidebarItem* NavigationList::makeItem(int index)
{
    const SidebarEntry& entry = sidebarEntries().at(index);
    const QColor primary = themeColorsOf(this).primary;
    // The match is exact, so "/my/hot_detail" does not highlight the "/my" entry, and an unset
    // route highlights nothing.
    const bool selected = entry.kind != SidebarEntry::Kind::groupHeader && currentRoute_ && *currentRoute_ == entry.route;
    SidebarItem::Params p;
    p.label = entry.text();
    p.selected = selected;
    p.inset = compact_ ? 20 : entry.inset;
    p.gap = compact_ ? 0 : entry.gap;

    auto icon = [&](QColor color) -> QWidget* {
        const int size = compact_ ? entry.compactIconSize : entry.iconSize;
        if (!entry.animation.isEmpty()) {
            auto* view = new LottieView;
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            view->setPlaceholderShown(false);
            view->setAsset(entry.animation);
            // The asset has to be set before this, as the width comes from the loaded animation at
            // a height of 20; one that is not loaded takes no width.
            view->setFixedSize(view->isLoaded() ? view->widthForHeight(kAnimationHeight) : 0, kAnimationHeight);
            // Only an unselected compact entry repeats, at 5 frames a second; the others keep the
            // view's own frame rate.
            const bool loops = compact_ && !selected;
            view->setRepeat(loops);
            if (loops)
                view->setFrameRate(kCompactAnimationFps);
            view->setPlaying(true);
            return view;
        }
        return new SvgIcon(entry.icon, QSize(size, size), color);
    };

    if (entry.kind == SidebarEntry::Kind::groupHeader && !compact_) {
        const bool open = isSidebarGroupExpanded(entry.group);
        const int arrow = open ? material::kExpandMore : material::kChevronRight;
        p.icon = materialIcon(arrow, kArrowSize);
        // True only in the rebuild started by a tap on this header, so the arrow does not fade on
        // a route or language change.
        if (toggledGroup_ == entry.group)
            new FadeIn(p.icon, kGroupFadeMs);
        p.darkSelectedIcon = materialIcon(arrow, kSelectedArrowSize, primary);
        p.secondIcon = icon({});
        const int group = entry.group;
        QPointer<NavigationList> self(this);
        p.onTap = [self, group] {
            if (self)
                self->toggleGroup(group);
        };
    } else {
        p.icon = icon({});
        p.darkSelectedIcon = icon(primary);
        const QString route = entry.route;
        const SidebarActions actions = actions_;
        p.onTap = [actions, route] {
            if (actions.beforeOpen)
                actions.beforeOpen(route);
            if (actions.pushRoute)
                actions.pushRoute(route);
        };
    }
    auto* item = new SidebarItem(std::move(p));
    item->setObjectName(entry.route.isEmpty() ? entry.label : entry.route);
    return item;
}

void NavigationList::rebuild()
{
    // Later: the tap that asked for the rebuild is still running in one of them.
    while (QLayoutItem* old = column_->takeAt(0)) {
        // Deferred deletion leaves the old widgets as children for a while, so they are hidden at
        // once to keep them from showing among the new ones. takeAt hands over the layout item,
        // hence the delete below.
        if (QWidget* w = old->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete old;
    }
    items_.clear();
    const auto& entries = sidebarEntries();
    QWidget* groupBox = nullptr;
    QVBoxLayout* groupColumn = nullptr;
    int boxGroup = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const SidebarEntry& entry = entries.at(i);
        if (compact_) {
            // The compact list ignores the open flags: four pages and eight children make twelve
            // items.
            if (entry.kind != SidebarEntry::Kind::groupHeader)
                column_->addWidget(items_.emplace_back(makeItem(i)));
            continue;
        }
        if (entry.kind != SidebarEntry::Kind::child) {
            groupBox = nullptr;
            column_->addWidget(items_.emplace_back(makeItem(i)));
            continue;
        }
        if (!isSidebarGroupExpanded(entry.group))
            continue;
        // One box serves a run of children of the same group. With group 0 open and group 1
        // closed, the column gets seven widgets, one of them a box of five children, and items_
        // holds eleven entries.
        if (!groupBox || boxGroup != entry.group) {
            groupBox = new QWidget;
            groupColumn = new QVBoxLayout(groupBox);
            groupColumn->setContentsMargins(0, 0, 0, 0);
            groupColumn->setSpacing(0);
            boxGroup = entry.group;
            column_->addWidget(groupBox);
            if (fadeGroup_ == entry.group)
                new FadeIn(groupBox, kGroupFadeMs);
        }
        groupColumn->addWidget(items_.emplace_back(makeItem(i)));
    }
    column_->addStretch(1);
    // Both marks count for one rebuild; left set, they would replay the fades at the next route
    // change.
    fadeGroup_ = -1;
    toggledGroup_ = -1;
}

void NavigationList::toggleGroup(int group)
{
    const bool open = !isSidebarGroupExpanded(group);
    // The flag and both marks must be set before rebuild(), which reads them. Closing a group
    // fades in only the new arrow, as no children are shown.
    setSidebarGroupExpanded(group, open);
    fadeGroup_ = open ? group : -1;
    toggledGroup_ = group;
    rebuild();
}

void NavigationList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Tinted icons and the label language follow a theme or language switch.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

} // namespace mofan
