/*
 * Lays out the header bar: arrows and route-bound tools on the left, panel toggles in the middle,
 * the caller's items and the user area on the right. A route change or an appearance notification
 * discards the route-bound parts and builds them anew from the current state, so those widgets may
 * hold snapshots. A press runs the other way, into an action or a cubit setter, whose notification
 * then brings the rebuild. The header has no layout of its own: placeLayers() sets the geometry by
 * hand and has to run after whatever changes a size.
 */
#include "shell/header/app_header.h"

#include "kit/feedback/toast.h"
#include "kit/hover/hover_highlight_box.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/vertical_divider.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/header/user_area.h"
#include "shell/router/app_routes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace mofan {

namespace {

constexpr int kArrowSize = 16;
// Tied to the {6, 4, 6, 4} passed with it: 28 - 12 = 16 and 24 - 8 = 16, exactly the arrow's size.
// Change them together.
constexpr QSize kArrowBox(28, 24);
constexpr int kGapBeforeTools = spaceStep::kSm;
constexpr QSize kSegment(28, 24);
constexpr int kSegmentIcon = 16;
constexpr double kSegmentRadius = 5;
constexpr double kSegmentBorder = 0.5;
constexpr int kGapBeforeDelete = 44; // off the spacing scale: keeps the delete button well apart
constexpr int kDeleteIcon = 16;
constexpr QSize kToggleIcon(20, 18);
// Same arithmetic with {2, 1, 2, 1}: 24 - 4 = 20 and 20 - 2 = 18, the size of kToggleIcon.
constexpr QSize kToggleBox(24, 20);
constexpr int kDividerHeight = 14;
constexpr int kRagDividerHeight = 12;
constexpr int kGapBeforeUserArea = spaceStep::kSm;

// A widget that runs an action when pressed (on the press, not the release)
// and again on a double click.
class Tappable : public QWidget {
public:
    // The layout makes the child a child widget of this one. Presses on it arrive here only as
    // long as it does not accept them itself.
    Tappable(QWidget* child, std::function<void()> onTap) : onTap_(std::move(onTap))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onTap_)
            onTap_();
    }
    // Qt sends the second press of a quick pair as a double click instead of a press. Without this
    // override, two fast clicks on the back arrow would go back only once.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onTap_)
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

// One half of the list/grid switch: a bordered box, filled when selected and
// lightly filled under the pointer, rounded on its outer side.
class Segment : public TapArea {
public:
    // `selected` is a function, not a value, so each paint asks for the current state; an empty
    // one counts as not selected.
    Segment(const QString& icon, bool leftHalf, std::function<bool()> selected, std::function<void()> onTap)
        : TapArea(std::move(onTap)), leftHalf_(leftHalf), selected_(std::move(selected))
    {
        setFixedSize(kSegment);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SvgIcon(icon, QSize(kSegmentIcon, kSegmentIcon)), 0, Qt::AlignCenter);
    }
    bool isSelected() const { return selected_ && selected_(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half the pen width, because a stroke is centred on its path. A 28 x 24 segment
        // gives a box from 0.25 to 27.75 across and 0.25 to 23.75 down, and the 0.5 border stays
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(kSegmentBorder / 2, kSegmentBorder / 2, -kSegmentBorder / 2,
                                                   -kSegmentBorder / 2);
        QPainterPath path;
        const double r = kSegmentRadius;
        if (leftHalf_) {
            path.moveTo(box.right(), box.top());
            // Qt measures angles counter-clockwise from three o'clock. The left half goes from 90
            // to 180 degrees round the top corner, then from 180 to 270 round the bottom one;
            // arcTo() draws the straight edges between them. The right half mirrors this with
            // negative sweeps.
            path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 90, 90);
            path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 180, 90);
            path.lineTo(box.right(), box.bottom());
        } else {
            path.moveTo(box.left(), box.top());
            path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
            path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
            path.lineTo(box.left(), box.bottom());
        }
        path.closeSubpath();
        // Selection wins over hovering, so the selected half does not change under the pointer.
        const QColor fill = isSelected() ? theme.appColors.hoverBG3
                            : isHovered() ? theme.fixedColors.hoverHighlight
                                          : theme.fixedColors.clear;
        p.fillPath(path, fill);
        p.setPen(QPen(theme.appColors.shader4, kSegmentBorder));
        p.drawPath(path);
    }

private:
    bool leftHalf_;
    std::function<bool()> selected_;
};

// Puts the children side by side, centred vertically. The returned box owns them, but has no
// parent itself until the caller places it.
QWidget* row(std::initializer_list<QWidget*> children, int spacing = 0)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

// A header icon that acts and highlights under the pointer while it is on,
// and takes, while off, the grey of an arrow that cannot go.
class HeaderIconButton : public Tappable {
public:
    // `primaryWhileOn`: the primary colour while on, else the icon's own.
    // A subclass calls refresh() once what `on` reads is set.
    HeaderIconButton(SvgIcon* icon, std::function<bool()> on, std::function<void()> act, bool primaryWhileOn)
        : Tappable(new HoverHighlightBox(icon, kArrowBox.width(), kArrowBox.height(), {6, 4, 6, 4}),
                   [this, act] {
                       // Asks on_ at the moment of the press, so a state that changed since the
                       // last refresh() still decides. on_ is initialised after the base that
                       // receives this lambda, which works because the lambda runs only on a later
                       // press.
                       if (on_() && act)
                           act();
                   }),
          icon_(icon), box_(findChild<HoverHighlightBox*>()), on_(std::move(on)), primaryWhileOn_(primaryWhileOn)
    {
    }
    bool isOn() const { return on_(); }
    // Brings colour and highlight in line with what on_ returns now. Nothing here watches that
    // state, so whoever changes it has to call this.
    void refresh()
    {
        const bool on = on_();
        const QColor onColor = primaryWhileOn_ ? themeColorsOf(this).primary : QColor();
        icon_->setColor(on ? onColor : themeOf(this).fixedColors.arrowDisabled);
        box_->setHighlightEnabled(on);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        Tappable::changeEvent(event);
        // The colours were handed to the icon as fixed values and would otherwise stay those of
        // the previous theme.
        if (event->type() == QEvent::PaletteChange)
            refresh();
    }

    SvgIcon* icon_;

private:
    HoverHighlightBox* box_;
    std::function<bool()> on_;
    bool primaryWhileOn_;
};

// A back or forward arrow: primary while it can go, grey otherwise.
class HeaderArrow : public HeaderIconButton {
public:
    HeaderArrow(SvgIcon* icon, std::function<bool()> enabled, std::function<void()> go)
        : HeaderIconButton(icon, std::move(enabled), std::move(go), true)
    {
        icon_->setMirroredInRtl(true);
        // Safe to call here because `enabled` is already stored in the base and does not depend on
        // members of this class.
        refresh();
    }
    bool isActive() const { return isOn(); }
    QColor color() const { return icon_->tint(); }
};

// The delete button: in the icon colour while on; while off in the grey of
// an arrow that cannot go, and a press does nothing.
class HeaderDeleteButton : public HeaderIconButton {
public:
    HeaderDeleteButton(bool on, std::function<void()> remove)
        : HeaderDeleteButton(new SvgIcon(QStringLiteral("assets/icons/16x/delete.svg"), QSize(kDeleteIcon, kDeleteIcon)),
                             on, std::move(remove))
    {
    }
    void setOn(bool on)
    {
        deletable_ = on;
        refresh();
    }

private:
    // The predicate reads deletable_, which is initialised only after the base constructor. The
    // base therefore must not call it while constructing; the first refresh() is in the body
    // below.
    HeaderDeleteButton(SvgIcon* icon, bool on, std::function<void()> remove)
        : HeaderIconButton(icon, [this] { return deletable_; }, std::move(remove), false), deletable_(on)
    {
        refresh();
    }

    bool deletable_;
};

AppHeader::AppHeader(Ref<UserInfo> profile, std::shared_ptr<AppearanceSettingsCubit> appearance, Actions actions,
                     QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), appearance_(std::move(appearance)), actions_(std::move(actions))
{
    setFixedHeight(kHeight);
    // Its panel toggles and buttons stay usable while a toast shows.
    keepClearOfToasts(this);
    left_ = new QWidget(this);
    leftRow_ = new QHBoxLayout(left_);
    leftRow_->setContentsMargins(0, 0, 0, 0);
    leftRow_->setSpacing(0);
    // An empty strip before the arrows, zero wide until setHeaderLead() widens it to push them
    // along.
    leadSpace_ = new QWidget;
    leadSpace_->setFixedSize(0, 1);
    leftRow_->addWidget(leadSpace_);
    // The arrows call their predicate without checking it, and calling an empty std::function
    // throws. A missing one is replaced by "cannot go"; a missing goBack or goForward needs no
    // substitute, as the press handler checks it.
    auto canBack = actions_.canGoBack ? actions_.canGoBack : std::function<bool()>([] { return false; });
    auto canForward = actions_.canGoForward ? actions_.canGoForward : std::function<bool()>([] { return false; });
    back_ = new HeaderArrow(materialIcon(material::kArrowBackIosNew, kArrowSize), canBack, actions_.goBack);
    back_->setObjectName(QStringLiteral("backArrow"));
    forward_ = new HeaderArrow(materialIcon(material::kArrowForwardIos, kArrowSize), canForward, actions_.goForward);
    forward_->setObjectName(QStringLiteral("forwardArrow"));
    leftRow_->addWidget(back_, 0, Qt::AlignVCenter);
    leftRow_->addWidget(forward_, 0, Qt::AlignVCenter);
    leftRow_->addStretch(1);

    // Created after left_, which spans the whole header, so it stacks above that layer and
    // receives its own clicks.
    userArea_ = new UserArea(profile_, actions_.userArea, this);

    if (appearance_) {
        // The callback holds a guarded pointer, so a notification that comes after the header is
        // gone does nothing.
        QPointer<AppHeader> self(this);
        appearanceSubscription_ = appearance_->listen([self](const AppearanceSettingsState&) {
            if (self)
                self->rebuildRouteParts();
        });
    }
}

QWidget* AppHeader::backArrow() const
{
    return back_;
}

QWidget* AppHeader::forwardArrow() const
{
    return forward_;
}

// Without a value the route matches neither page below, which leaves the header without creation
// tools and toggles. The arrows are refreshed as well, since moving to a route can change where
// they can go.
void AppHeader::setRoute(std::optional<QString> route)
{
    route_ = std::move(route);
    refreshArrows();
    rebuildRouteParts();
}

void AppHeader::setHeaderLead(int lead)
{
    if (lead == lead_)
        return;
    lead_ = lead;
    // A negative lead counts as zero width.
    leadSpace_->setFixedWidth(std::max(0, lead));
    placeLayers();
}

void AppHeader::setDeleteEnabled(bool enabled)
{
    if (enabled == deleteEnabled_)
        return;
    // Remembered even while no delete button exists; the next buildCreationTools() starts its
    // button from this value.
    deleteEnabled_ = enabled;
    if (delete_)
        delete_->setOn(enabled);
}

// The arrows do not follow the history by themselves. Call this when it changes without a
// setRoute().
void AppHeader::refreshArrows()
{
    back_->refresh();
    forward_->refresh();
}

void AppHeader::rebuildRouteParts()
{
    if (creationTools_) {
        // A rebuild can be started by a press on one of these very widgets, so they are hidden now
        // and deleted only when control is back in the event loop. Hiding also makes the row's
        // layout skip the old tools at once.
        creationTools_->hide();
        creationTools_->deleteLater();
        creationTools_ = nullptr;
        // The button lives inside the tools, so its pointer has to go with them;
        // setDeleteEnabled() would otherwise reach a deleted widget.
        delete_ = nullptr;
    }
    if (toggles_) {
        toggles_->hide();
        toggles_->deleteLater();
        toggles_ = nullptr;
    }
    if (route_ == routes::creationII) {
        creationTools_ = buildCreationTools();
        // The last item of the row is the stretch. Inserting at count - 1 keeps the tools before
        // it: with strip, two arrows and stretch the count is 4, and the tools take index 3.
        leftRow_->insertWidget(leftRow_->count() - 1, creationTools_, 0, Qt::AlignVCenter);
    }
    // The creation page gets both the tools and its toggles; the agent page gets only toggles,
    // wired to the separate rag panel states.
    if (route_ == routes::creationII || route_ == routes::aiAgent) {
        toggles_ = buildPanelToggles(route_ == routes::aiAgent);
        toggles_->setParent(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        toggles_->show();
    }
    placeLayers();
}

QWidget* AppHeader::buildCreationTools()
{
    auto appearance = appearance_;
    // Without appearance settings this is false: the list half looks selected and neither half
    // does anything.
    auto isGrid = [appearance] { return appearance && appearance->state().isGridView; };
    auto* list = new Segment(QStringLiteral("assets/icons/24x/sidebar-unordered-list.svg"), true,
                             [isGrid] { return !isGrid(); },
                             [appearance, isGrid] {
                                 // Acts only when the view would really change; pressing the half
                                 // that is already selected sends nothing to the cubit.
                                 if (appearance && isGrid())
                                     appearance->setGridView(false);
                             });
    list->setObjectName(QStringLiteral("listViewButton"));
    auto* grid = new Segment(QStringLiteral("assets/icons/24x/sidebar-grid.svg"), false, isGrid,
                             [appearance, isGrid] {
                                 if (appearance && !isGrid())
                                     appearance->setGridView(true);
                             });
    grid->setObjectName(QStringLiteral("gridViewButton"));
    delete_ = new HeaderDeleteButton(deleteEnabled_, actions_.deleteSelectedView);
    delete_->setObjectName(QStringLiteral("deleteViewButton"));
    // The two plain widgets are spacers, sized below by their positions 0 and 2. Adding or moving
    // an entry here means adjusting those indices. The cast below relies on row() installing a
    // QHBoxLayout.
    auto* tools = row({new QWidget, row({list, grid}), new QWidget, delete_, new VerticalDivider(kDividerHeight)});
    auto* layout = static_cast<QHBoxLayout*>(tools->layout());
    layout->itemAt(0)->widget()->setFixedSize(kGapBeforeTools, 1);
    layout->itemAt(2)->widget()->setFixedSize(kGapBeforeDelete, 1);
    tools->setObjectName(QStringLiteral("creationTools"));
    return tools;
}

QWidget* AppHeader::buildPanelToggles(bool ragPanels)
{
    // A copy taken at build time. It stays right because each appearance notification builds new
    // toggles.
    const AppearanceSettingsState state = appearance_ ? appearance_->state() : AppearanceSettingsState{};
    auto appearance = appearance_;
    using Setter = void (AppearanceSettingsCubit::*)(bool);
    struct Toggle {
        const char* icon;
        bool on;
        Setter set;
        const char* name;
    };
    // Each entry pairs a state with the setter for that same panel, and both must pick the same
    // side of ragPanels. With ragPanels set and the left panel open, a press on the first toggle
    // calls setRagLeftPanelExpanded(false).
    const Toggle toggles[] = {
        {"assets/icons/24x/window-left.svg", ragPanels ? state.isRagLeftPanelExpanded : state.isLeftPanelExpanded,
         ragPanels ? &AppearanceSettingsCubit::setRagLeftPanelExpanded : &AppearanceSettingsCubit::setLeftPanelExpanded,
         "leftPanelToggle"},
        {"assets/icons/24x/window-bottom.svg",
         ragPanels ? state.isRagBottomPanelExpanded : state.isBottomPanelExpanded,
         ragPanels ? &AppearanceSettingsCubit::setRagBottomPanelExpanded
                   : &AppearanceSettingsCubit::setBottomPanelExpanded,
         "bottomPanelToggle"},
        {"assets/icons/24x/window-right.svg", ragPanels ? state.isRagRightPanelExpanded : state.isRightPanelExpanded,
         ragPanels ? &AppearanceSettingsCubit::setRagRightPanelExpanded
                   : &AppearanceSettingsCubit::setRightPanelExpanded,
         "rightPanelToggle"},
    };
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("panelToggles"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < std::size(toggles); ++i) {
        const Toggle& t = toggles[i];
        if (i > 0)
            layout->addWidget(new VerticalDivider(ragPanels ? kRagDividerHeight : kDividerHeight), 0, Qt::AlignVCenter);
        const QColor color = t.on ? themeColorsOf(this).primary : themeOf(this).fixedColors.toggleOff;
        auto* icon = new SvgIcon(QString::fromLatin1(t.icon), kToggleIcon, color);
        // Copied into locals because the lambda outlives the toggles array.
        const bool on = t.on;
        const Setter set = t.set;
        auto* toggle = new Tappable(new HoverHighlightBox(icon, kToggleBox.width(), kToggleBox.height(), {2, 1, 2, 1}),
                                    [appearance, set, on] {
                                        if (appearance)
                                            ((*appearance).*set)(!on);
                                    });
        toggle->setObjectName(QLatin1String(t.name));
        toggle->setProperty("on", on);
        layout->addWidget(toggle, 0, Qt::AlignVCenter);
    }
    return box;
}

// The header owns its items. The old ones are deleted before the new list is read, so the list
// must not contain an item from the previous call. One already destroyed elsewhere has become
// null, and deleting null does nothing.
void AppHeader::setItems(const QList<QWidget*>& items)
{
    for (const QPointer<QWidget>& old : items_)
        delete old.data();
    items_.clear();
    for (QWidget* item : items) {
        item->setParent(this);
        // setParent() hides a widget, so it has to be shown again.
        item->show();
        items_ << item;
    }
    placeLayers();
}

QList<QWidget*> AppHeader::items() const
{
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& item : items_)
        if (item)
            shown << item.data();
    // Leaves out items that were destroyed elsewhere since setItems().
    return shown;
}

void AppHeader::placeLayers()
{
    left_->setGeometry(0, 0, width(), height());
    // At least as tall as the header, and as wide as the area asks to be.
    const QSize areaSize = userArea_->sizeHint().expandedTo(QSize(0, height()));
    userArea_->setGeometry(width() - areaSize.width(), 0, areaSize.width(), height());
    // Right to left from the user area, each followed by the same gap.
    int right = userArea_->x() - kGapBeforeUserArea;
    // Runs backwards so that the last item lies next to the user area and the list reads left to
    // right. With the user area at x 800 and a gap g, a last item 100 wide starts at 700 - g, and
    // the one before it ends at 700 - 2g.
    for (auto it = items_.crbegin(); it != items_.crend(); ++it) {
        QWidget* item = *it;
        if (!item)
            continue;
        const QSize size = item->sizeHint();
        item->setGeometry(right - size.width(), (height() - size.height()) / 2, size.width(), size.height());
        item->raise();
        right -= size.width() + kGapBeforeUserArea;
    }
    if (toggles_) {
        // Centred on the whole header, not on the space left between its neighbours. In a narrow
        // window the layers can overlap; the raise() calls put the toggles above the items and the
        // user area above everything.
        const QSize hint = toggles_->sizeHint();
        toggles_->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(),
                              hint.height());
        toggles_->raise();
    }
    userArea_->raise();
}

void AppHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

bool AppHeader::event(QEvent* event)
{
    // The user area grew or shrank (a longer balance, the update badge).
    if (event->type() == QEvent::LayoutRequest)
        placeLayers();
    // Passed on in either case, so QWidget still does its own handling of the event.
    return QWidget::event(event);
}

void AppHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The colour is looked up at each paint, so a theme change needs no stored value updated here.
    p.fillRect(rect(), themeColorsOf(this).surface);
}

} // namespace mofan
