/*
 * Shows one member's capabilities in two modes, a list with status filters and a mount view with
 * search. Two holders load the member's data and feed the counter through listeners, while the
 * mode, filter and search fields decide what toolbar and content show and survive a change of
 * member. Switching mode replaces the content widget, then slides and fades the new one in.
 * Content uses the holders, so it is deleted before they close and built after they exist. The
 * content area has no layout: its child is placed by hand on resizes and animation ticks.
 */
#include "studio/views/capabilities/capability_centre.h"

#include "studio/models/capability_filters.h"
#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/state/capability_steps.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_mount_panel.h"
#include "studio/views/capabilities/member_capability_section.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {
constexpr int kCentrePadding = spaceStep::kLg;
// Share of the content area's width by which new content starts shifted to the right.
constexpr double kCentreSlide = 0.1;
constexpr int kCentreTabGlyph = spaceStep::kLg;
constexpr int kCentreFilterGlyph = spaceStep::kMdLg;
constexpr int kCentreGlyphGap = spaceStep::kXsSm;
constexpr int kCentreHeadTile = 36;
constexpr int kCentreHeadGlyph = spaceStep::kXl;
constexpr int kCentreRefreshGlyph = spaceStep::kLgXl;
constexpr int kCentreRefreshButton = spaceStep::k3xl;
constexpr int kCentreTabHeight = spaceStep::k4xl;
constexpr int kCentreFilterHeight = 30; // the filter chips: between the 32 and 24 steps, as the design sets them
constexpr double kCentreTabRadius = 10;
constexpr double kCentreTabFill = 0.1;
constexpr TextFormat kCentreTitle{studioRole::text, typeStep::kSubtitle, 700};
constexpr TextFormat kCentreCounter{studioRole::accent, typeStep::kCaption, 600};

// A tab or a filter chip: its label (and glyph), tinted in its colour with a
// thicker line while selected. Its own class, not a TintedChip: it is a
// toggle, whose ground, line and weight follow its selection and the pointer;
// the selected tab's pill is the kit's (paintTintedChip).
class CentreChip : public TapArea {
public:
    CentreChip(QString label, int icon, std::function<QColor(const StudioPalette&)> colour, bool large,
               std::function<void()> onTap)
        : TapArea(std::move(onTap)), label_(std::move(label)), icon_(icon), colour_(std::move(colour)), large_(large)
    {
        // The height is fixed for both kinds. Tabs stretch to share their row, while filter chips
        // keep the width of their size hint so that they can wrap.
        setFixedHeight(large_ ? kCentreTabHeight : kCentreFilterHeight);
        setSizePolicy(large_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setSelected(bool selected)
    {
        // rebuildToolbar sets each chip again on every change, so an unchanged chip must not cost
        // a repaint.
        if (selected_ == selected)
            return;
        selected_ = selected;
        update();
    }
    bool isSelected() const { return selected_; }
    QString label() const { return label_; }

    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(large_ ? typeStep::kBody : typeStep::kCaption);
        // Measured in one weight, between the Medium and Bold that paintEvent uses, so selecting a
        // chip does not change its hint and shift its neighbours.
        f.setWeight(QFont::DemiBold);
        const int text = QFontMetrics(f).horizontalAdvance(label_);
        return {text + kCentreTabGlyph + kCentreGlyphGap + 2 * spaceStep::kMd,
                large_ ? kCentreTabHeight : kCentreFilterHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = StudioPalette::of(this);
        const QColor c = colour_(palette);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The line is centred on the outline, so the 1.5 px pen reaches 0.75 px outside the box;
        // the 1 px inset keeps it within the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (large_) {
            // An unselected tab gets neither ground nor line, just its glyph and label.
            if (selected_)
                paintTintedChip(p, box, c, kCentreTabRadius, kCentreTabFill);
        } else {
            p.setPen(QPen(selected_ ? withOpacity(c, 0.6) : palette.border, selected_ ? 1.5 : 1));
            p.setBrush(selected_ ? withOpacity(c, 0.12) : (isHovered() ? palette.fieldFill : Qt::transparent));
            p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        }
        QFont f = font();
        f.setPixelSize(large_ ? typeStep::kBody : typeStep::kCaption);
        f.setWeight(selected_ ? QFont::Bold : QFont::Medium);
        const QColor ink = selected_ ? c : palette.secondaryText;
        const double text = QFontMetricsF(f).horizontalAdvance(label_);
        const double glyph = large_ ? kCentreTabGlyph : kCentreFilterGlyph;
        // Centres glyph, gap and label as one group: if they take 80 px together in a chip 120 px
        // wide, the glyph starts at 20.
        const double x = (width() - (glyph + kCentreGlyphGap + text)) / 2;
        p.drawImage(QPointF(x, (height() - glyph) / 2), materialIconImage(icon_, int(glyph), ink, devicePixelRatioF()));
        p.setFont(f);
        p.setPen(ink);
        // The rectangle is a little wider than the measured text and clipping is off, so rounding
        // of the advance cannot cut the last character.
        p.drawText(QRectF(x + glyph + kCentreGlyphGap, 0, text + spaceStep::kXs, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label_);
    }

private:
    QString label_;
    int icon_;
    // Asked for on each paint with the palette of that moment, so a repaint after a theme change
    // picks up the new colour.
    std::function<QColor(const StudioPalette&)> colour_;
    bool large_;
    bool selected_ = false;
};

QColor centreAccent(const StudioPalette& palette)
{
    return palette.accent;
}

// The header's members hold the chips as TapArea because CentreChip is local to this file. The
// cast is unchecked, so pass just areas that were created as CentreChip.
CentreChip* chipOf(TapArea* area)
{
    return static_cast<CentreChip*>(area);
}

} // namespace

CapabilityManagementCenter::CapabilityManagementCenter(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), animation_(std::make_unique<ClockAnimation>(kSwitchMs))
{
    setObjectName(QStringLiteral("capabilityCentre"));
    // At 1 the offset is 0 and the opacity full, so the first content appears at rest; the slide
    // is for mode switches.
    animation_->setValue(1);
    animation_->setOnTick([this] { placeContent(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kMd);

    column->addLayout(buildHeader());
    column->addLayout(buildTabs());
    toolbar_ = new QWidget;
    auto* toolbarLayout = new QVBoxLayout(toolbar_);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    buildManagementToolbar();
    // Hands the parentless toolbar to toolbar_. This has to happen before rebuildToolbar calls
    // setVisible, since showing a widget without a parent would open it as a window.
    toolbarLayout->addWidget(managementToolbar_);
    buildEnableToolbar();
    toolbarLayout->addWidget(enableToolbar_);
    column->addWidget(toolbar_);

    contentArea_ = new QWidget;
    contentArea_->setObjectName(QStringLiteral("centreContent"));
    // The area's own size changes are watched here because no layout inside it would pass them on
    // to the content.
    contentArea_->installEventFilter(this);
    column->addWidget(contentArea_, 1);

    // Needs counter_ from buildHeader, which refreshCounter writes to, and must precede
    // rebuildContent, which hands the holders to the new view.
    createHolders();
    rebuildToolbar();
    rebuildContent();
}

// The tile, the title and the counter.
QHBoxLayout* CapabilityManagementCenter::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kMd);
    header->addWidget(new CapabilityIconTile(material::kAutoAwesome, kCentreHeadTile, kCentreHeadGlyph));
    // The stretch of 1 gives the title the spare width and pushes the counter to the right edge.
    header->addWidget(new GeneralText({.text = QStringLiteral("能力管理中心")}, kCentreTitle), 1, Qt::AlignVCenter);
    counter_ = new GeneralText({}, kCentreCounter);
    counter_->setObjectName(QStringLiteral("centreCounter"));
    header->addWidget(counter_, 0, Qt::AlignVCenter);
    return header;
}

// The two modes' tabs.
QHBoxLayout* CapabilityManagementCenter::buildTabs()
{
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(spaceStep::kXs);
    managementTab_ = new CentreChip(QStringLiteral("能力管理"), material::kDashboard, centreAccent, true,
                                    [this] { switchManagementMode(CapabilityManagementMode::management); });
    enableTab_ = new CentreChip(QStringLiteral("能力挂载"), material::kLink, centreAccent, true,
                                [this] { switchManagementMode(CapabilityManagementMode::enable); });
    tabs->addWidget(managementTab_, 1);
    tabs->addWidget(enableTab_, 1);
    return tabs;
}

// The management mode's status filters.
void CapabilityManagementCenter::buildManagementToolbar()
{
    managementToolbar_ = new QWidget;
    // The chips wrap in the narrow member pane of the minimum window.
    auto* chips = new WrapLayout(spaceStep::kSm, spaceStep::kSm, managementToolbar_);
    chips->setContentsMargins(0, 0, 0, 0);
    // No value means no filter, and rebuildToolbar lights this chip for exactly that state.
    allChip_ = new CentreChip(QStringLiteral("全部"), material::kFormatListBulleted, centreAccent, false,
                              [this] { applyCapabilityStatusFilter(std::nullopt); });
    activeChip_ = new CentreChip(
        QStringLiteral("已启用"), material::kCheckCircle, [](const StudioPalette& p) { return p.success; }, false,
        [this] { applyCapabilityStatusFilter(CapabilityStatus::active); });
    inactiveChip_ = new CentreChip(
        QStringLiteral("已禁用"), material::kCapabilityDisable, [](const StudioPalette& p) { return p.inactiveStatus; },
        false, [this] { applyCapabilityStatusFilter(CapabilityStatus::inactive); });
    for (TapArea* chip : {allChip_, activeChip_, inactiveChip_})
        chips->addWidget(chip);
}

// The mount mode's search, its "已挂载" filter and the refresh.
void CapabilityManagementCenter::buildEnableToolbar()
{
    enableToolbar_ = new QWidget;
    auto* enableRow = new QHBoxLayout(enableToolbar_);
    enableRow->setContentsMargins(0, 0, 0, 0);
    enableRow->setSpacing(spaceStep::kSm);
    enableRow->addWidget(materialIcon(material::kSearch, kCentreTabGlyph));
    search_ = new AppTextField({.hint = QStringLiteral("搜索能力..."),
                                .fontSize = typeStep::kBodySmall,
                                .onChanged = [this](const QString& text) { setSearchText(text); }});
    search_->setObjectName(QStringLiteral("mountSearch"));
    enableRow->addWidget(search_, 1);
    onlyMountedChip_ = new CentreChip(QStringLiteral("已挂载"), material::kLink, centreAccent, false,
                                      [this] { toggleOnlyMounted(); });
    enableRow->addWidget(onlyMountedChip_);
    // Reads mountCubit_ at the moment of the press, so after a change of member the button reloads
    // the current holder and not the one it was built with.
    const auto refreshMounts = [this] {
        if (mountCubit_)
            runDetached(mountCubit_->refreshMountData());
    };
    auto* refresh =
        new CircleIconButton(materialIcon(material::kRefresh, kCentreRefreshGlyph), kCentreRefreshButton, refreshMounts);
    refresh->setObjectName(QStringLiteral("refreshMounts"));
    refresh_ = refresh;
    enableRow->addWidget(refresh_);
}

CapabilityManagementCenter::~CapabilityManagementCenter()
{
    // The views go first: they listen to the holders.
    delete content_;
    // Left to the QWidget destructor, the content would be destroyed only after the holders had
    // been closed and the members of this class were gone.
    content_ = nullptr;
    closeHolders();
}

// Makes both holders for the member in params_ and starts their loads without waiting. The
// previous holders must already be closed, because the pointers are simply overwritten.
void CapabilityManagementCenter::createHolders()
{
    const QString name = memberDisplayName(params_.member);
    capabilityCubit_ = params_.makers.capabilityCubit();
    // The new list takes the centre's status choice, so chip and list agree.
    if (statusFilter_)
        capabilityCubit_->setStatusFilter(*statusFilter_);
    // Started after the filter is set, so the load begins with the chosen status already in the
    // holder.
    runDetached(capabilityCubit_->selectVirtualHuman(params_.member.virtualHumanId, name));
    mountCubit_ = params_.makers.mountCubit();
    runDetached(mountCubit_->initialize(params_.studio.id, params_.member.virtualHumanId));
    listSubscription_ = capabilityCubit_->listen([this](const CapabilityListState&) { refreshCounter(); });
    mountSubscription_ = mountCubit_->listen([this](const CapabilityMountState&) { refreshCounter(); });
    // The listeners are attached after the loads have started, so the state is read once directly;
    // a change made before listening is still counted.
    refreshCounter();
}

// Ends the subscriptions before closing, so that a state sent during close() does not come back
// into refreshCounter. The pointers keep the closed holders until createHolders replaces them.
void CapabilityManagementCenter::closeHolders()
{
    listSubscription_ = Subscription();
    mountSubscription_ = Subscription();
    if (capabilityCubit_)
        capabilityCubit_->close();
    if (mountCubit_)
        mountCubit_->close();
}

// The virtual human's id decides. With the same id just the stored records are replaced and the
// holders and content stay; with another id content and holders are torn down and made anew, in
// that order. Mode, status filter, search text and the mounted filter carry over.
void CapabilityManagementCenter::setMember(AIStudioMember member, AIStudio studio)
{
    const AIStudioMember previous = params_.member;
    params_.member = std::move(member);
    params_.studio = std::move(studio);
    if (previous.virtualHumanId == params_.member.virtualHumanId)
        return;
    const QString oldName = memberDisplayName(previous);
    const QString newName = memberDisplayName(params_.member);
    qDebug().noquote() << QStringLiteral("成员切换：从 %1 (%2) 切换到 %3 (%4)")
                              .arg(oldName, previous.virtualHumanId, newName, params_.member.virtualHumanId);
    qDebug().noquote() << QStringLiteral("重新初始化能力管理Cubits - 新成员: ") + newName;
    delete content_;
    content_ = nullptr;
    // These point to the same widget as content_, so they dangle once it is deleted; eventFilter
    // and setSearchText test them.
    section_ = nullptr;
    panel_ = nullptr;
    closeHolders();
    createHolders();
    rebuildContent();
}

void CapabilityManagementCenter::switchManagementMode(CapabilityManagementMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    rebuildToolbar();
    rebuildContent();
    // Progress 0 puts the new content a tenth of the width to the right and fully transparent, for
    // example 80 px in an area of 800. It waits there until the delay has run out.
    animation_->setValue(0);
    placeContent();
    delay_ = Clock::instance().singleShot(kSwitchDelayMs, [this] {
        if (isVisible())
            animation_->forward();
    });
}

// Stores the choice first, so that createHolders can give it to the next member's holder. The
// counter follows through the list listener once the holder's state changes.
void CapabilityManagementCenter::applyCapabilityStatusFilter(std::optional<CapabilityStatus> status)
{
    statusFilter_ = status;
    rebuildToolbar();
    // The holder takes a Nullable, whose empty value stands for all statuses.
    if (capabilityCubit_)
        capabilityCubit_->setStatusFilter(status ? Nullable<CapabilityStatus>(*status) : Nullable<CapabilityStatus>());
}

// The text is kept even while no mount panel exists, and rebuildContent gives it to the next one.
// An existing panel gets it together with the current mounted filter, which toggleOnlyMounted
// relies on.
void CapabilityManagementCenter::setSearchText(const QString& text)
{
    searchText_ = text;
    if (panel_) {
        CapabilityMountPanel::Params next;
        next.studioId = params_.studio.id;
        next.studioName = params_.studio.name;
        next.virtualHumanId = params_.member.virtualHumanId;
        next.virtualHumanName = memberDisplayName(params_.member);
        next.mountCubit = mountCubit_;
        next.searchText = searchText_;
        next.onlyMounted = onlyMounted_;
        next.onMembersUpdated = params_.onMembersUpdated;
        next.capabilityCubit = capabilityCubit_;
        panel_->setParams(std::move(next));
    }
}

void CapabilityManagementCenter::toggleOnlyMounted()
{
    onlyMounted_ = !onlyMounted_;
    rebuildToolbar();
    // Sends the new filter to the panel with the text unchanged. The argument is searchText_
    // itself, and assigning a QString to itself leaves it as it was.
    setSearchText(searchText_);
}

void CapabilityManagementCenter::refreshCapabilityEnables()
{
    // The namespace is needed: this method's name hides the free function, so an unqualified call
    // would find the method, which takes no argument.
    mofan::refreshCapabilityEnables(mountCubit_);
}

QString CapabilityManagementCenter::counterText() const
{
    return counter_->text();
}

TapArea* CapabilityManagementCenter::tab(CapabilityManagementMode mode) const
{
    return mode == CapabilityManagementMode::management ? managementTab_ : enableTab_;
}

TapArea* CapabilityManagementCenter::statusChip(std::optional<CapabilityStatus> status) const
{
    if (!status)
        return allChip_;
    // Any status other than active gives the inactive chip.
    return *status == CapabilityStatus::active ? activeChip_ : inactiveChip_;
}

double CapabilityManagementCenter::contentProgress() const
{
    return animation_->value();
}

// Falls from a tenth of the width to 0 as the eased progress rises: in an area of 800 px, an eased
// value of 0.75 gives 800 * 0.1 * 0.25 = 20.
int CapabilityManagementCenter::contentOffset() const
{
    const double t = ClockAnimation::easeOut().valueForProgress(animation_->value());
    return int(std::round(contentArea_->width() * kCentreSlide * (1.0 - t)));
}

// Follows a different curve from the offset, so fade and slide share their start and end but not
// their pace.
double CapabilityManagementCenter::contentOpacity() const
{
    return ClockAnimation::easeInOut().valueForProgress(animation_->value());
}

void CapabilityManagementCenter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

// Observes without consuming: the events still reach their widgets through the base class.
bool CapabilityManagementCenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == contentArea_ && event->type() == QEvent::Resize) {
        // Goes before placing, because the height the section needs depends on the new width.
        fitContentArea();
        placeContent();
    }
    // The section asks for a new layout when its rows change, for instance after a load. The
    // content area has no layout to hear this, so its minimum height is updated here.
    if (watched == section_ && event->type() == QEvent::LayoutRequest)
        fitContentArea();
    return QWidget::eventFilter(watched, event);
}

// Both listeners come here in either mode, but just the holder of the current mode is read. A
// missing holder counts as 0.
void CapabilityManagementCenter::refreshCounter()
{
    if (mode_ == CapabilityManagementMode::management) {
        const std::int64_t total = capabilityCubit_ ? capabilityCubit_->state().totalCount : 0;
        counter_->setText(QStringLiteral("%1 个能力").arg(total));
        return;
    }
    const int mounted =
        mountCubit_ ? countMountedEnables(mountCubit_->state().enables, params_.member.virtualHumanId) : 0;
    const std::int64_t total = mountCubit_ ? mountCubit_->state().totalCount : 0;
    // With 3 mounted of 12 this reads "已挂载 3/12".
    counter_->setText(QStringLiteral("已挂载 %1/%2").arg(mounted).arg(total));
}

void CapabilityManagementCenter::rebuildToolbar()
{
    const bool management = mode_ == CapabilityManagementMode::management;
    chipOf(managementTab_)->setSelected(management);
    chipOf(enableTab_)->setSelected(!management);
    managementToolbar_->setVisible(management);
    enableToolbar_->setVisible(!management);
    chipOf(allChip_)->setSelected(!statusFilter_);
    // An empty optional equals no status, so without a filter both comparisons are false and the
    // first chip alone is lit.
    chipOf(activeChip_)->setSelected(statusFilter_ == CapabilityStatus::active);
    chipOf(inactiveChip_)->setSelected(statusFilter_ == CapabilityStatus::inactive);
    chipOf(onlyMountedChip_)->setSelected(onlyMounted_);
    // The counter's wording and source depend on the mode, so it is renewed with the toolbar.
    refreshCounter();
}

// Replaces the content with a fresh view for the current mode. At most one of section_ and panel_
// is set afterwards, and content_ points to the same widget.
void CapabilityManagementCenter::rebuildContent()
{
    delete content_;
    content_ = nullptr;
    section_ = nullptr;
    panel_ = nullptr;
    // The effect belongs to the content widget and was deleted with it; placeContent would
    // otherwise use a dangling pointer.
    fade_ = nullptr;
    if (mode_ == CapabilityManagementMode::management) {
        // Turns null when the centre is destroyed, so a callback that arrives later does nothing.
        QPointer<CapabilityManagementCenter> self(this);
        section_ = new MemberCapabilitySection({.member = params_.member,
                                                .capabilityCubit = capabilityCubit_,
                                                .onMembersUpdated = params_.onMembersUpdated,
                                                .onCapabilitiesChanged =
                                                    [self] {
                                                        if (self)
                                                            self->refreshCapabilityEnables();
                                                    }},
                                               contentArea_);
        section_->installEventFilter(this);
        content_ = section_;
    } else {
        CapabilityMountPanel::Params panel;
        panel.studioId = params_.studio.id;
        panel.studioName = params_.studio.name;
        panel.virtualHumanId = params_.member.virtualHumanId;
        panel.virtualHumanName = memberDisplayName(params_.member);
        panel.mountCubit = mountCubit_;
        panel.searchText = searchText_;
        panel.onlyMounted = onlyMounted_;
        panel.onMembersUpdated = params_.onMembersUpdated;
        panel.capabilityCubit = capabilityCubit_;
        panel.makeCapabilityCubit = params_.makers.capabilityCubit;
        panel_ = new CapabilityMountPanel(std::move(panel), contentArea_);
        content_ = panel_;
    }
    fitContentArea();
    placeContent();
    // A child added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    content_->show();
}

void CapabilityManagementCenter::fitContentArea()
{
    // The section's rows are as tall as their texts and are scrolled by the
    // pane around the centre; the mount panel scrolls its own list.
    int needed = 0;
    if (section_) {
        const int width = contentArea_->width();
        needed = section_->hasHeightForWidth() ? section_->heightForWidth(width) : section_->sizeHint().height();
    }
    contentArea_->setMinimumHeight(needed);
}

// Applies the current progress to the content's position and opacity. It runs on every tick and
// resize, and does nothing between the deletion of one view and the creation of the next.
void CapabilityManagementCenter::placeContent()
{
    if (!content_)
        return;
    // The content keeps the area's full size while shifted, so its texts do not rewrap during the
    // slide; the part beyond the right edge is clipped by the area.
    content_->setGeometry(contentOffset(), 0, contentArea_->width(), contentArea_->height());
    const double opacity = contentOpacity();
    if (opacity >= 1.0) {
        if (fade_) {
            // At full opacity the effect is removed, since it would keep drawing the content
            // through an offscreen pixmap. Setting null deletes the effect, so fade_ must be
            // cleared as well.
            content_->setGraphicsEffect(nullptr);
            fade_ = nullptr;
        }
        return;
    }
    // Created once per fade and owned by the content; later ticks change just its opacity.
    if (!fade_) {
        fade_ = new QGraphicsOpacityEffect(content_);
        content_->setGraphicsEffect(fade_);
    }
    fade_->setOpacity(opacity);
}

} // namespace mofan
