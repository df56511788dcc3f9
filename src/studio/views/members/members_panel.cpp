/*
 * Builds the two-pane members tab and keeps the selection, the search text and the shared member
 * state in step. A pick in the list goes through selectMember, which stores a copy of the member
 * and hands it to both the list and the detail pane; a listener on the member cubit later swaps
 * that copy when its data changes. Typing and both ways of clearing end in setSearchText, which
 * passes the filter to the list. Loading starts with the first show, and a reported change forces
 * it again. Steps that must wait for the current event to finish are queued on the panel itself.
 */
#include "studio/views/members/members_panel.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/state/members_loading.h"
#include "studio/state/virtual_member_cubit.h"
#include "studio/views/members/member_detail_pane.h"
#include "studio/views/members/member_list_view.h"
#include "studio/views/members/virtual_human_dialog.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kMembersPanelPadding = spaceStep::kLg;
constexpr int kMembersSearchHeight = 36;
constexpr int kMembersAddHeight = 40;
// The position here is the index controller() takes: selectMember runs index 0, the 250 ms entry,
// and the constructor sets the last entry repeating. Reordering the values changes what both of
// them get.
constexpr qint64 kPanelAnimationMs[] = {250, 150, 400, 150, 800};
} // namespace

PanelAnimations::PanelAnimations()
{
    for (qint64 ms : kPanelAnimationMs)
        controllers_.push_back(std::make_unique<ClockAnimation>(ms));
    controllers_.back()->repeat();
}

PanelAnimations::~PanelAnimations()
{
    dispose();
}

// Runs twice when a panel goes away, from the panel's destructor and then from this class's own;
// clearing empty containers does nothing, so the second run has no effect. After it controller()
// throws std::out_of_range, because it reads with at().
void PanelAnimations::dispose()
{
    controllers_.clear();
    keyed_.clear();
    callbacks_.clear();
}

MembersPanel::MembersPanel(AIStudio studio, std::shared_ptr<AIStudioCubit> cubit, StudioMakers makers, QWidget* parent)
    : QWidget(parent), studio_(std::move(studio)), cubit_(std::move(cubit))
{
    setObjectName(QStringLiteral("membersPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    listPane_ = new QWidget;
    listPane_->setObjectName(QStringLiteral("membersListPane"));
    listPane_->setFixedWidth(kListWidth);
    auto* left = new QVBoxLayout(listPane_);
    left->setContentsMargins(kMembersPanelPadding, kMembersPanelPadding, kMembersPanelPadding, kMembersPanelPadding);
    left->setSpacing(spaceStep::kMd);
    const auto text = [](const QString& t, int size, int weight, bool secondary) {
        auto* label = new GeneralText({.text = t,
                                       .fontSize = size,
                                       .fontWeight = weight,
                                       .maxLines = 1,
                                       .overflow = GeneralText::Overflow::ellipsis,
                                       .colorOf = [secondary](const AppTheme& th) {
                                           const StudioPalette p = StudioPalette::of(th);
                                           return secondary ? p.secondaryText : p.text;
                                       }});
        // Ignored drops the label's own width from the layout, so a long studio name is cut with
        // an ellipsis inside the fixed pane instead of asking for more room.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    left->addWidget(text(QStringLiteral("工作室成员"), typeStep::kTitle, 700, false));
    subtitle_ = text(studio_.name + QStringLiteral(" • 成员列表"), typeStep::kCaption, 400, true);
    left->addWidget(subtitle_);
    // The callbacks handed to the child widgets hold this guarded pointer, which turns null once
    // the panel is destroyed, so a late call does nothing.
    QPointer<MembersPanel> self(this);
    list_ = new MemberListView({.cubit = cubit_,
                                .studio = studio_,
                                .onMemberSelected =
                                    [self](const AIStudioMember& m) {
                                        if (self)
                                            self->selectMember(m);
                                    },
                                .onClearFilters =
                                    [self] {
                                        if (self)
                                            self->clearMemberFilters();
                                    }});
    left->addWidget(list_, 1);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(spaceStep::kXsSm);
    searchRow->addWidget(materialIcon(material::kSearch, 16));
    search_ = new AppTextField({.hint = QStringLiteral("搜索成员..."),
                                .fontSize = typeStep::kBodySmall,
                                .onChanged = [self](const QString& t) {
                                    if (self)
                                        self->setSearchText(t);
                                }});
    search_->setObjectName(QStringLiteral("memberSearch"));
    search_->setFixedHeight(kMembersSearchHeight);
    searchRow->addWidget(search_, 1);
    auto* clear = new CircleIconButton(materialIcon(material::kClose, 14), 24, [self] {
        if (self)
            self->clearMemberFilters();
    });
    clear->setObjectName(QStringLiteral("memberSearchClear"));
    searchClear_ = clear;
    // The search text starts empty; setSearchText shows the button as soon as there is something
    // to clear.
    searchClear_->hide();
    searchRow->addWidget(searchClear_);
    left->addLayout(searchRow);

    const StudioPalette palette = StudioPalette::of(this);
    add_ = new GeneralButton({.onPressed =
                                  [self] {
                                      if (self)
                                          self->openAddVirtualHumansDialog();
                                  },
                              .text = QStringLiteral("添加成员"),
                              .icon = materialIcon(material::kPersonAdd, 18, palette.onAccent),
                              .height = kMembersAddHeight,
                              .backgroundColor = palette.accent,
                              .textColor = palette.onAccent,
                              .mainAxisSizeMin = false});
    add_->setObjectName(QStringLiteral("addMember"));
    left->addWidget(add_);
    row->addWidget(listPane_);

    detail_ = new MemberDetailPane({.studio = studio_,
                                    .onMembersUpdated =
                                        [self] {
                                            if (self)
                                                self->onMembersUpdated();
                                        },
                                    .makers = std::move(makers)});
    row->addWidget(detail_, 1);
    // Without a cubit the panel still builds, but it neither loads nor follows members. The
    // listener captures the bare panel pointer, so it relies on subscription_ ending with the
    // panel.
    if (cubit_)
        subscription_ = cubit_->memberCubit()->listen([this](const VirtualMemberState&) { followMembers(); });
}

MembersPanel::~MembersPanel()
{
    // The destructor body runs before the members are destroyed and before QWidget deletes the
    // child widgets, so the controllers go while the panes still exist.
    animations_.dispose();
}

void MembersPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hiding and showing the tab again sends more show events; only the first one starts a load.
    if (started_)
        return;
    started_ = true;
    // After the first frame.
    QPointer<MembersPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->ensureDataLoaded(false);
        },
        Qt::QueuedConnection);
}

void MembersPanel::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    // The divider takes x = 279, the last pixel column of the 280 px list pane. Children are drawn
    // over their parent, so it shows only while the pane paints no background there.
    p.fillRect(QRect(kListWidth - 1, 0, 1, height()), palette.border);
}

void MembersPanel::ensureDataLoaded(bool force)
{
    // The namespace is spelled out because this method has the same name and would hide the free
    // function.
    if (cubit_)
        mofan::ensureDataLoaded(cubit_, studio_.id, Clock::instance(), force);
}

void MembersPanel::setStudio(const AIStudio& studio)
{
    if (studio == studio_)
        return;
    studio_ = studio;
    subtitle_->setText(studio_.name + QStringLiteral(" • 成员列表"));
    // With nothing selected the detail pane is not told now; the next selectMember passes it the
    // new studio.
    if (selected_)
        detail_->setMember(selected_, studio_);
}

void MembersPanel::onMembersUpdated()
{
    qDebug().noquote() << QStringLiteral("[MembersPanel] 成员数据更新回调被触发");
    // A capability created from the management page tells the panel itself
    // and through the change action: the load the first call starts is
    // already after the change.
    if (reloadedThisTurn_)
        return;
    reloadedThisTurn_ = true;
    // The flag drops only when control is back in the event loop. Two calls in one handler give
    // one load: the first raises the flag and loads, the second returns early, and a call in a
    // later turn loads again. The panel is the context object, so Qt discards the queued call if
    // the panel dies first.
    QMetaObject::invokeMethod(this, [this] { reloadedThisTurn_ = false; }, Qt::QueuedConnection);
    ensureDataLoaded(true);
}

void MembersPanel::selectMember(const AIStudioMember& member)
{
    // Only the id is compared, so picking the same member again does not restart the animation.
    // Newer data for that id arrives through followMembers.
    if (selected_ && selected_->id == member.id)
        return;
    selected_ = member;
    list_->setSelectedMember(selected_);
    detail_->setMember(selected_, studio_);
    // Going back to 0 first makes the run start from the beginning even when the previous one was
    // cut short by a quick second pick.
    animations_.controller(0).setValue(0);
    animations_.controller(0).forward();
}

void MembersPanel::clearMemberFilters()
{
    search_->controller()->clear();
    // Called directly so the filter resets whether or not clearing the field reports a change; if
    // it did, the equality test in setSearchText ends this second call.
    setSearchText(QString());
}

void MembersPanel::openAddVirtualHumansDialog()
{
    runDetached(showVirtualHumanDialog(this, studio_, cubit_));
}

void MembersPanel::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    searchClear_->setVisible(!searchText_.isEmpty());
    list_->setSearchText(searchText_);
}

// Looks up the selected id in the new state and queues a swap if that member's content differs.
// When no member has the id, the stored copy stays selected.
void MembersPanel::followMembers()
{
    if (!selected_ || !cubit_)
        return;
    const QString id = selected_->id;
    for (const AIStudioMember& m : cubit_->memberCubit()->state().members) {
        if (m.id != id)
            continue;
        if (m == *selected_)
            return;
        // After the frame, when the selection still has that id.
        QPointer<MembersPanel> self(this);
        // Copied because the loop's reference points into the cubit's state, which may be replaced
        // before the queued call runs.
        const AIStudioMember fresh = m;
        QMetaObject::invokeMethod(
            this,
            [self, fresh] {
                // The user may have picked another member in between: a swap queued for A is
                // dropped once B is selected. selectMember cannot be used for the swap, as it
                // returns early on an equal id.
                if (!self || !self->selected_ || self->selected_->id != fresh.id)
                    return;
                self->selected_ = fresh;
                self->list_->setSelectedMember(self->selected_);
                self->detail_->setMember(self->selected_, self->studio_);
            },
            Qt::QueuedConnection);
        return;
    }
}

} // namespace mofan
