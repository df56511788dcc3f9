/*
 * Shows the chosen member as an info card above the capability centre, or a placeholder when there
 * is none. setMember stores the new data, hands it to a centre that already exists and calls
 * showMember only if the member differs; showMember switches the areas and creates or deletes
 * their contents. The card is replaced on each such change, while the centre lives on from member
 * to member until none is chosen. The card sits in a scroll area of fixed height, nested in the
 * one that scrolls the whole pane.
 */
#include "studio/views/members/member_detail_pane.h"

#include "studio/views/capabilities/capability_centre.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/member_info_card.h"

#include "kit/icons/material_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kMemberPaneSide = spaceStep::kXl;
// Also part of the height worked out in sizeCardArea, which has to match the card holder's top and
// bottom margins.
constexpr int kMemberPaneTop = spaceStep::kLg;
// Room the capability centre keeps (header, tabs, chips, an empty state); in a
// lower window the card and the centre scroll together instead of squeezing it.
constexpr int kMemberCentreMinimumHeight = 440;
constexpr int kMemberPanePlaceholderTile = 80;
} // namespace

MemberDetailPane::MemberDetailPane(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("memberDetailPane"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    placeholder_ = new QWidget;
    placeholder_->setObjectName(QStringLiteral("memberPlaceholder"));
    auto* empty = new QVBoxLayout(placeholder_);
    empty->setSpacing(spaceStep::kMd);
    empty->addStretch(1);
    empty->addWidget(new CapabilityIconTile(material::kPerson, kMemberPanePlaceholderTile, 36), 0, Qt::AlignHCenter);
    empty->addWidget(new GeneralText({.text = QStringLiteral("选择成员查看详情"),
                                      .fontSize = typeStep::kTitle,
                                      .fontWeight = 600,
                                      .textAlign = Qt::AlignHCenter,
                                      .colorOf = [](const AppTheme& t) { return StudioPalette::of(t).text; }}));
    empty->addWidget(
        new GeneralText({.text = QStringLiteral("在左侧成员列表中点击任意成员\n即可查看详细信息"),
                         .fontSize = typeStep::kBody,
                         .textAlign = Qt::AlignHCenter,
                         .lineHeight = 1.4,
                         .colorOf = [](const AppTheme& t) { return StudioPalette::of(t).secondaryText; }}));
    empty->addStretch(1);
    column_->addWidget(placeholder_, 1);

    cardHolder_ = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardHolder_);
    cardColumn->setContentsMargins(kMemberPaneSide, kMemberPaneTop, kMemberPaneSide, kMemberPaneTop);
    cardArea_ = new QScrollArea;
    cardArea_->setObjectName(QStringLiteral("memberCardArea"));
    cardArea_->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the width of the viewport, so the card gets the resize events it
    // needs to restack.
    cardArea_->setWidgetResizable(true);
    cardArea_->setWidget(cardHolder_);
    cardArea_->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the widget's background filling on.
    cardHolder_->setAutoFillBackground(false);

    centreHolder_ = new QWidget;
    auto* centreRow = new QHBoxLayout(centreHolder_);
    centreRow->setContentsMargins(kMemberPaneSide, kMemberPaneTop, kMemberPaneSide, kMemberPaneTop);
    // A floor, not a fixed minimum: a centre whose rows need more grows the pane's scroll.
    centreRow->addStrut(kMemberCentreMinimumHeight - 2 * kMemberPaneTop);

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(cardArea_, 0);
    // All spare height goes to the centre, as the card area has a fixed height and no stretch.
    bodyColumn->addWidget(centreHolder_, 1);
    paneArea_ = new QScrollArea;
    paneArea_->setObjectName(QStringLiteral("memberPaneArea"));
    paneArea_->setFrameShape(QFrame::NoFrame);
    paneArea_->setWidgetResizable(true);
    paneArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paneArea_->setWidget(body);
    paneArea_->viewport()->setAutoFillBackground(false);
    column_->addWidget(paneArea_, 1);
    // Comes last because it shows and hides the widgets built above and puts the card and centre
    // into their holders.
    showMember();
}

MemberDetailPane::~MemberDetailPane()
{
    // Deleted here, while the pane's members still exist; left to the QWidget base, it would go
    // only after they were destroyed. Deleting null is harmless.
    delete centre_;
}

void MemberDetailPane::setMember(std::optional<AIStudioMember> member, AIStudio studio)
{
    // Copied before params_ is overwritten, as both comparisons below need the old member.
    const std::optional<AIStudioMember> previous = params_.member;
    params_.member = std::move(member);
    params_.studio = std::move(studio);
    const QString before = previous ? previous->virtualHumanId : QString();
    const QString after = params_.member ? params_.member->virtualHumanId : QString();
    // Comparing ids is not enough: no member and a member with an empty virtualHumanId both give
    // an empty string, so presence is compared too.
    const bool otherVirtualHuman = previous.has_value() != params_.member.has_value() || before != after;
    // Runs even when the member is equal, since the studio may have changed. For a first member
    // there is no centre yet, and showMember builds it from params_.
    if (params_.member && centre_)
        centre_->setMember(*params_.member, params_.studio);
    if (!(previous == params_.member))
        showMember();
    // An edit to the same virtual human, such as a new status, rebuilds the card but leaves the
    // scroll position alone.
    if (otherVirtualHuman) {
        // After the current frame, when the card area is still there.
        QPointer<QScrollArea> area(cardArea_);
        QMetaObject::invokeMethod(
            this,
            [area] {
                if (area)
                    area->verticalScrollBar()->setValue(0);
            },
            Qt::QueuedConnection);
    }
}

void MemberDetailPane::showMember()
{
    const bool any = params_.member.has_value();
    placeholder_->setVisible(!any);
    paneArea_->setVisible(any);
    cardArea_->setVisible(any);
    centreHolder_->setVisible(any);
    // Dropping the centre also drops its state, so the next member starts with a new one.
    if (!any) {
        delete centre_;
        centre_ = nullptr;
        delete card_;
        card_ = nullptr;
        return;
    }
    rebuildCard();
    // Built only for the first member after none; later ones reach it through setMember. The
    // callback and makers are taken from params_ at this point.
    if (!centre_) {
        centre_ = new CapabilityManagementCenter({.member = *params_.member,
                                                  .studio = params_.studio,
                                                  .onMembersUpdated = params_.onMembersUpdated,
                                                  .makers = params_.makers});
        centreHolder_->layout()->addWidget(centre_);
    }
}

// Needs params_.member to hold a value, which showMember has checked before calling.
void MemberDetailPane::rebuildCard()
{
    // The new card goes in before the old one goes, so the area keeps its range.
    MemberInfoCard* old = card_;
    card_ = new MemberInfoCard(*params_.member);
    // Carries the old layout over, so the new card starts at the same height. This comes before
    // the connect, so it does not trigger sizeCardArea; the call at the end covers it.
    if (old)
        card_->setStacked(old->isStacked());
    connect(card_, &MemberInfoCard::stackingChanged, this, &MemberDetailPane::sizeCardArea);
    cardHolder_->layout()->addWidget(card_);
    delete old;
    sizeCardArea();
}

// Runs after each rebuild and whenever the card restacks. The two kMemberPaneTop are the holder's
// margins: a card with a hint of 120 gets an area of 120 plus both, so it fits without scrolling
// inside.
void MemberDetailPane::sizeCardArea()
{
    // The card area is as tall as its card (every card of a width is as
    // tall), so a new card keeps the area's scroll position.
    if (card_)
        cardArea_->setFixedHeight(card_->sizeHint().height() + 2 * kMemberPaneTop);
}

} // namespace mofan
