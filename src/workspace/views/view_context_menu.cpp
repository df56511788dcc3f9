/*
 * Builds the action menu of a card and puts it on screen. One ordered list of actions drives the
 * rows, and two lookups give each action its label key and icon. showViewContextMenu turns the
 * global pointer into a position in the page area and hands the menu to an anchored panel entry. A
 * row click and choose() take the same path through the stored callback, which removes the entry
 * before it adds a copy or delete event to the view list.
 */
#include "workspace/views/view_context_menu.h"

#include "core/logging/log.h"
#include "kit/i18n/localization.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "records/value.h"
#include "shell/main_frame/home_setting_bloc.h"
#include "shell/main_frame/main_frame.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/menu_action_row.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kSidebarBase = 210;
constexpr double kMinMenuShift = -260;
constexpr double kMaxMenuShift = -64;
constexpr double kHeaderHeight = 40;
constexpr int kViewContextMenuShadowMargin = 6;
constexpr int kViewContextMenuElevationBlur = 8; // elevation 4

} // namespace

QList<ViewMoreActionType> viewMenuActions()
{
    return {ViewMoreActionType::duplicate, ViewMoreActionType::delete_};
}

// Everything but duplicate gets the delete label, so a third action would need its own branch here
// and in viewMoreActionIcon.
QString viewMoreActionLabelKey(ViewMoreActionType action)
{
    return action == ViewMoreActionType::duplicate ? QStringLiteral("disclosureAction.duplicate")
                                                   : QStringLiteral("disclosureAction.delete");
}

QString viewMoreActionIcon(ViewMoreActionType action)
{
    return action == ViewMoreActionType::duplicate ? QStringLiteral("assets/icons/16x/copy.svg")
                                                   : QStringLiteral("assets/icons/16x/delete.svg");
}

QRectF viewMenuAnchor(QPointF pointerInWindow, double resizeOffset)
{
    logDebug(QStringLiteral("resizeOffset: ") + toString(resizeOffset));
    const double width = kSidebarBase + resizeOffset;
    // With resizeOffset 0 the shift is -210, so a pointer at (400, 300) gives a top left of (190,
    // 260). An offset of 100 makes the width 310 and the shift stops at -260; an offset of -180
    // makes it 30 and the shift stops at -64.
    const double shift = std::clamp(-width, kMinMenuShift, kMaxMenuShift);
    logDebug(QStringLiteral("MenuWidth: ") + toString(width) + QStringLiteral(", X Offset: ") + toString(shift));
    // The pointer becomes the bottom right corner, so the rectangle is -shift wide and 40 high.
    // showViewContextMenu uses only its top left.
    return QRectF(pointerInWindow + QPointF(shift, -kHeaderHeight), pointerInWindow);
}

ViewContextMenu::ViewContextMenu(std::function<void(ViewMoreActionType)> onChoose, QWidget* parent)
    : QWidget(parent), onChoose_(std::move(onChoose))
{
    setObjectName(QStringLiteral("viewContextMenu"));
    auto* column = new QVBoxLayout(this);
    // Margins as high as the corner radius keep the first and last row clear of the rounded
    // corners that paintEvent draws.
    column->setContentsMargins(0, kRadius, 0, kRadius);
    column->setSpacing(0);
    for (ViewMoreActionType action : viewMenuActions()) {
        MenuActionRow::Params row;
        row.icon = viewMoreActionIcon(action);
        row.iconSize = kIconSize;
        row.label = i18n(viewMoreActionLabelKey(action));
        row.labelSize = kLabelSize;
        row.color = themeOf(this).fixedColors.viewMenuText;
        row.height = kRowHeight;
        row.sidePadding = kSidePadding;
        row.gap = kGap;
        row.onClick = [this, action] { choose(action); };
        auto* widget = new MenuActionRow(std::move(row));
        widget->setObjectName(QStringLiteral("viewMenuRow"));
        rows_ << widget;
        column->addWidget(widget);
    }
    setFixedWidth(kWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kViewContextMenuElevationBlur);
    shadow->setOffset(0, 2);
    shadow->setColor(themeOf(this).colorScheme().shadow);
    setGraphicsEffect(shadow);
}

QStringList ViewContextMenu::labels() const
{
    QStringList out;
    // The cast holds because the constructor puts nothing but MenuActionRow objects into rows_.
    for (QWidget* row : rows_)
        out << static_cast<MenuActionRow*>(row)->label();
    return out;
}

void ViewContextMenu::choose(ViewMoreActionType action)
{
    // The callback closes the menu: keep it out of this object's life.
    auto onChoose = onChoose_;
    if (onChoose)
        onChoose(action);
}

void ViewContextMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(path, themeColorsOf(this).surface);
    p.setPen(QPen(themeColorsOf(this).divider, 1));
    p.drawPath(path);
}

ViewContextMenu* showViewContextMenu(QWidget* card, QPoint pointerGlobal, ViewEntity view,
                                     std::shared_ptr<ViewListBloc> viewList)
{
    QWidget* window = card->window();
    MainFrame* frame = MainFrame::of(card);
    const double resizeOffset =
        frame && frame->homeSettings() ? frame->homeSettings()->state().resizeOffset : 0.0;
    const QPointF pointer = window->mapFromGlobal(QPointF(pointerGlobal));
    const QRectF anchor = viewMenuAnchor(pointer, resizeOffset);
    // The page area is the anchor's frame; without a main frame, the window.
    QWidget* pageArea = frame && frame->content() ? frame->content() : window;
    QPoint offset = anchor.topLeft().toPoint();
    // The shift leads from window coordinates to those of the page area. With the window itself as
    // the frame there is no sidebar or header to subtract, so the plain pointer position is used.
    if (pageArea == window)
        offset = pointer.toPoint();

    // The callbacks are made before the entry exists, so they share this holder, which is filled
    // once show() returns. The QPointer inside turns null when the entry is destroyed, which makes
    // a second removal a no-op.
    auto entry = std::make_shared<QPointer<AnchoredPanelEntry>>();
    auto* menu = new ViewContextMenu([entry, view, viewList](ViewMoreActionType action) {
        if (*entry)
            (*entry)->remove();
        if (!viewList)
            return;
        if (action == ViewMoreActionType::duplicate)
            viewList->add(ViewsEventCopyView{view.id});
        else
            viewList->add(ViewsEventDeleteView{view});
    });
    AnchoredPanelEntry::Params params;
    params.anchor = pageArea;
    params.panel = menu;
    params.offset = offset;
    params.width = ViewContextMenu::kWidth;
    params.onDismiss = [entry] {
        if (*entry)
            (*entry)->remove();
    };
    params.takeFocus = true;
    params.decorationMargins = QMargins(kViewContextMenuShadowMargin, kViewContextMenuShadowMargin, kViewContextMenuShadowMargin, kViewContextMenuShadowMargin);
    *entry = AnchoredPanelEntry::show(std::move(params));
    return menu;
}

} // namespace mofan
