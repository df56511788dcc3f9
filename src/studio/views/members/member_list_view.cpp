/*
 * Shows a studio's members as a column of cards, or a loading, error or empty body in their place,
 * and carries out what a card's menu asks for. A change of cubit state, search text or selection
 * ends in MemberListView::refresh, which drops the old body and builds a new one, so nothing in a
 * body is updated in place. Members flow from the cubit through the search filter into the cards;
 * taps leave through the callbacks in Params, while menu choices go to openMenuChoice, which opens
 * the status dialog or RemoveMemberDialog. Removal is a coroutine on the member cubit that reloads
 * the studio detail once it succeeds. Widgets may vanish while a callback or an await is pending,
 * so such code holds them by QPointer and the cubits by shared pointer.
 */
#include "studio/views/members/member_list_view.h"

#include "studio/models/member_rules.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/state/studio_cubits.h"
#include "studio/state/virtual_member_cubit.h"
#include "studio/views/member_avatar_stack.h"
#include "studio/views/member_info_card.h"
#include "studio/views/member_status_dialog.h"
#include "studio/views/show_studio_errors.h"
#include "studio/views/studio_roles.h"

#include "core/feedback/toast_presenter.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/popup_menu.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr double kMemberCardRadius = 16;
constexpr int kMemberListSide = spaceStep::kSm;
constexpr int kMemberListTopBottom = spaceStep::kMd;
constexpr int kMemberCardGap = spaceStep::kMd; // 4 under the row and 8 of its own
constexpr int kMemberBadgePadX = spaceStep::kXsSm;
constexpr int kMemberBadgeHeight = 18;
constexpr double kMemberBadgeRadius = 6;
constexpr int kMemberActionIcon = 16;
constexpr int kMemberMenuIcon = 18;
constexpr int kMemberMenuButton = 32;
constexpr int kRemoveDialogRadius = 16;
constexpr int kRemoveDialogIcon = 24;
constexpr int kRemovedMemberIcon = 20;
constexpr int kMemberListSpinner = 28;
constexpr double kMemberListSpinnerStroke = 2.5;
constexpr GeneralText::Overflow kMemberListCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kMemberCardName{studioRole::text, typeStep::kSubtitle, 700};
constexpr TextFormat kMemberListDialogTitle{studioRole::text, typeStep::kTitle, 700};
constexpr TextFormat kMemberListBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kMemberListBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kMemberListCaptionSecondary{studioRole::secondaryText, typeStep::kCaption, 400};
constexpr TextFormat kMemberListSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};

// The context only lends its palette: the button is made without a parent and gets one when a
// caller adds it to a layout. An outline button keeps its default colours, its icon being asked
// for with an invalid QColor; a primary one has fill, text and icon set together so they stay
// readable on the accent.
GeneralButton* actionButton(const QWidget* context, const QString& label, int icon, bool primary,
                            std::function<void()> action)
{
    const StudioPalette palette = StudioPalette::of(context);
    GeneralButton::Params params{.type = primary ? ButtonType::primary : ButtonType::outline,
                                 .onPressed = std::move(action),
                                 .text = label,
                                 .icon = materialIcon(icon, kMemberActionIcon, primary ? palette.onAccent : QColor())};
    if (primary) {
        params.backgroundColor = palette.accent;
        params.textColor = palette.onAccent;
    }
    return new GeneralButton(std::move(params));
}

// The count tag of a card: the text in its state's colour on its tint.
QColor memberCountNeutral(const AppTheme& theme) { return StudioPalette::of(theme).neutral; }

// The mounted case leaves the switch for the return below it, so a value outside the enum also
// ends in the success colour and every path returns.
ChipRole memberCountChip(CapabilityCountState state)
{
    switch (state) {
    case CapabilityCountState::none: return {memberCountNeutral, memberCountNeutral};
    case CapabilityCountState::unmounted: return {studioRole::warning, studioRole::warning};
    case CapabilityCountState::mounted: break;
    }
    return {studioRole::success, studioRole::success};
}

// Builds the chip at a fixed size, so a badge cannot change its text later without being measured
// again; cards avoid this by being rebuilt on each refresh.
TintedChip* memberCountBadge(const QString& text, CapabilityCountState state)
{
    auto* chip = new TintedChip({.padding = QMargins(kMemberBadgePadX, 0, kMemberBadgePadX, 0),
                                 .radius = kMemberBadgeRadius,
                                 .role = memberCountChip(state)},
                                text);
    // This has to come before the font is read below, because the width is measured with the
    // chip's own family and size.
    applyTextFormat(chip, {memberCountChip(state).text, typeStep::kCaptionSmall, 600});
    // As wide as the text's advance in the regular weight: the semibold text sits a little tight.
    QFont regular = chip->font();
    regular.setWeight(QFont::Normal);
    // The width is the text's advance plus one padding on each side: an advance of 20 gives 20 + 2
    // * kMemberBadgePadX. The height does not depend on the text.
    chip->setFixedSize(QFontMetrics(regular).horizontalAdvance(text) + 2 * kMemberBadgePadX, kMemberBadgeHeight);
    return chip;
}

} // namespace

// Keeps the order of the input. Both sides are lower-cased, so case does not matter, and a match
// anywhere within the name or the role is enough.
QList<AIStudioMember> filterMembersBySearch(const QList<AIStudioMember>& members, const QString& searchText)
{
    // The length is taken before trimming. "a " therefore counts as two characters and then
    // searches for "a", while two spaces become an empty query, which every name contains, so
    // everyone is listed.
    if (searchText.size() < 2)
        return members;
    const QString query = searchText.trimmed().toLower();
    QList<AIStudioMember> shown;
    for (const AIStudioMember& m : members) {
        // The id stands in only for an absent nickname; one that is present but empty stays empty
        // here, unlike in the card's nameText, which replaces it with a fixed label.
        const QString name = m.nickname ? *m.nickname : m.virtualHumanId;
        const QString role = m.customRole ? *m.customRole : QString();
        if (name.toLower().contains(query) || role.toLower().contains(query))
            shown.append(m);
    }
    return shown;
}

// With 2 of 5 mounted the text is "2/5". A total of zero or less gives "0/0" whatever the mounted
// count says.
QString memberCapabilityBadgeText(const AIStudioMember& member)
{
    if (member.totalCapabilities < 1)
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2").arg(member.mountedCapabilities).arg(member.totalCapabilities);
}

// Lays out avatar, texts and menu button in one row. The text methods used here read member_,
// which the initialiser list has already filled; the card keeps its own copy of the record and
// never refreshes it, so a changed member needs a new card.
StudioMemberCard::StudioMemberCard(AIStudioMember member, bool isSelected, std::function<void()> onTap,
                                   std::function<void(const QString&)> onMenu, QWidget* parent)
    : TapArea(std::move(onTap), parent), member_(std::move(member)), selected_(isSelected), onMenu_(std::move(onMenu))
{
    setObjectName(QStringLiteral("studioMemberCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kSm, spaceStep::kMd);
    row->setSpacing(spaceStep::kMd);
    row->addWidget(new MemberPictureTile(member_, kAvatarSize, kAvatarSize / 2.0), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(spaceStep::k2xs);
    auto* name = new GeneralText({.text = nameText(), .maxLines = 1, .overflow = kMemberListCut, .yieldsWidth = true},
                                 kMemberCardName);
    column->addWidget(name);
    auto* role = new GeneralText({.text = roleText(), .maxLines = 1, .overflow = kMemberListCut, .yieldsWidth = true},
                                 kMemberListCaptionSecondary);
    column->addWidget(role);
    auto* badge =
        memberCountBadge(badgeText(), capabilityCountState(member_.totalCapabilities, member_.mountedCapabilities));
    badge->setObjectName(QStringLiteral("capabilityBadge"));
    column->addWidget(badge, 0, Qt::AlignLeft);
    // The text column takes all spare width, which keeps the menu button at the right edge.
    row->addLayout(column, 1);
    QPointer<StudioMemberCard> self(this);
    // The card can be deleted by a refresh between the click and the choice, so both the click and
    // the choice check the pointer again. menu_ is read at click time, by which point the
    // assignment below has been made.
    auto* menu = new CircleIconButton(materialIcon(material::kCapabilityMenu, kMemberMenuIcon), kMemberMenuButton, [self] {
        if (self)
            showMemberActionsMenu(self->menu_, [self](const QString& value) {
                if (self)
                    self->chooseMenuValue(value);
            });
    });
    menu->setObjectName(QStringLiteral("memberMenu"));
    menu_ = menu;
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

QString StudioMemberCard::nameText() const
{
    // A missing and an empty nickname are treated alike, so the name line is never blank for want
    // of a nickname.
    return member_.nickname && !member_.nickname->isEmpty() ? *member_.nickname : QStringLiteral("虚拟成员");
}

QString StudioMemberCard::roleText() const
{
    return member_.customRole && !member_.customRole->isEmpty() ? *member_.customRole : QStringLiteral("未设置角色");
}

QString StudioMemberCard::badgeText() const
{
    return memberCapabilityBadgeText(member_);
}

// Derives its state from the same two counts as the badge built in the constructor, so the two
// must be changed together.
QColor StudioMemberCard::badgeColour() const
{
    return capabilityCountColour(capabilityCountState(member_.totalCapabilities, member_.mountedCapabilities),
                                 StudioPalette::of(this));
}

// Passes on just the two values that openMenuChoice handles; anything else, or a card without a
// menu callback, does nothing. The strings must match the entries in showMemberActionsMenu.
void StudioMemberCard::chooseMenuValue(const QString& value)
{
    if (onMenu_ && (value == QStringLiteral("config") || value == QStringLiteral("remove")))
        onMenu_(value);
}

// Refuses a tap that begins on the menu button, so opening the menu does not also select the
// member. The button is laid out directly in the card, so its geometry and pos share the card's
// coordinates.
bool StudioMemberCard::startsTap(const QPoint& pos) const
{
    return !menu_->geometry().contains(pos);
}

// Paints from back to front: shadow, then card body, then ring. The avatar, texts and button are
// child widgets and are drawn over all of it.
void StudioMemberCard::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on the box's edge, so a pen of 1.5 reaches 0.75 outwards; the inset
    // of 1 keeps it from being clipped at the widget's bounds.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (selected_) {
        // A soft shadow under the selected card.
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(palette.accent, 0.08));
        p.drawRoundedRect(box.adjusted(-1, 1, 1, 2), kMemberCardRadius, kMemberCardRadius);
    }
    // Hovering shows only on an unselected card; a selected one keeps its accent border and tint.
    p.setPen(QPen(selected_ ? palette.accent : palette.border, selected_ ? 1.5 : 1));
    p.setBrush(selected_ ? withOpacity(palette.accent, 0.08)
                         : (isHovered() ? palette.fieldFill : palette.capabilityCard));
    p.drawRoundedRect(box, kMemberCardRadius, kMemberCardRadius);
    if (selected_) {
        // The accent ring around the avatar.
        if (auto* tile = findChild<MemberPictureTile*>()) {
            // Around a 48 pixel tile this gives a circle 54 across. The 3 pixel pen straddles that
            // line, covering radius 25.5 to 28.5, which leaves a 1.5 pixel gap to a round avatar
            // of radius 24.
            const QRectF ring = QRectF(tile->geometry()).adjusted(-3, -3, 3, 3);
            p.setPen(QPen(palette.accent, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring);
        }
    }
}

// Opens at the anchor's lower left corner, converted to screen coordinates. A null anchor shows
// nothing and onChoose is not called.
void showMemberActionsMenu(QWidget* anchor, std::function<void(const QString&)> onChoose)
{
    if (!anchor)
        return;
    QList<PopupMenuEntry> entries;
    entries.append({QStringLiteral("config"), QStringLiteral("状态设置"), material::kSettings});
    PopupMenuEntry remove{QStringLiteral("remove"), QStringLiteral("移除成员"), material::kPersonRemove};
    remove.color = StudioPalette::of(anchor).danger;
    entries.append(remove);
    showPopupMenu(anchor, anchor->mapToGlobal(anchor->rect().bottomLeft()), entries, std::move(onChoose));
}

// Builds the whole dialog up front; only the two buttons change afterwards, through setRemoving.
// The member is a copy, so the box keeps showing the record as it was when the dialog was opened.
RemoveMemberDialog::RemoveMemberDialog(AIStudioMember member, std::shared_ptr<VirtualMemberCubit> members,
                                       std::shared_ptr<AIStudioCubit> studio, QWidget* parent)
    : DialogSurface(kRemoveDialogRadius, parent), member_(std::move(member)), members_(std::move(members)), studio_(std::move(studio))
{
    setObjectName(QStringLiteral("removeMemberDialog"));
    setFixedWidth(kWidth);
    const StudioPalette palette = StudioPalette::of(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kLg);
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kMd);
    head->addWidget(materialIcon(material::kWarning, kRemoveDialogIcon, palette.danger));
    auto* title = new GeneralText(
        {.text = QStringLiteral("确认移除成员"), .maxLines = 1, .overflow = kMemberListCut, .yieldsWidth = true},
        kMemberListDialogTitle);
    title->setObjectName(QStringLiteral("dialogTitle"));
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("removedMember"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    boxRow->addWidget(materialIcon(material::kPerson, kRemovedMemberIcon, memberStatusColour(member_.status, this)));
    auto* texts = new QVBoxLayout;
    // Falls back in steps: a nickname that is not empty, then the virtual human's name, then
    // "Unknown".
    QString name = member_.nickname && !member_.nickname->isEmpty()
                       ? *member_.nickname
                       : (member_.virtualHuman && !member_.virtualHuman->name.isEmpty() ? member_.virtualHuman->name
                                                                                        : QStringLiteral("Unknown"));
    auto* nameLine = new GeneralText({.text = name, .maxLines = 1, .overflow = kMemberListCut, .yieldsWidth = true},
                                     kMemberListBodySemibold);
    texts->addWidget(nameLine);
    const QString role = member_.customRole && !member_.customRole->isEmpty() ? *member_.customRole
                                                                               : QStringLiteral("未设置角色");
    auto* roleLine = new GeneralText({.text = role, .maxLines = 1, .overflow = kMemberListCut, .yieldsWidth = true},
                                     kMemberListCaptionSecondary);
    texts->addWidget(roleLine);
    boxRow->addLayout(texts, 1);
    statusChip_ = new MemberStatusChip(member_.status);
    boxRow->addWidget(statusChip_, 0, Qt::AlignVCenter);
    column->addWidget(box);
    auto* question =
        new GeneralText({.text = QStringLiteral("您确定要将此成员从工作室中移除吗？\n"), .textAlign = Qt::AlignHCenter},
                        kMemberListBodySecondary);
    question->setObjectName(QStringLiteral("removeQuestion"));
    column->addWidget(question);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Capturing this is enough here, as the button is a child of the dialog and cannot outlive it.
    cancel_ = new GeneralButton({.type = ButtonType::outline,
                                 .onPressed = [this] { closeModalDialog(this); },
                                 .text = QStringLiteral("取消")});
    cancel_->setObjectName(QStringLiteral("cancel"));
    QPointer<RemoveMemberDialog> self(this);
    confirm_ = new GeneralButton({.onPressed =
                                      [self] {
                                          if (self)
                                              runDetached(self->confirm());
                                      },
                                  .text = QStringLiteral("确认移除"),
                                  .backgroundColor = palette.danger,
                                  .textColor = palette.onAccent});
    confirm_->setObjectName(QStringLiteral("confirm"));
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// Locks both buttons while a removal runs, so it can be neither started twice nor cancelled from
// here. The label is emptied while the button is in its loading state, and the one put back must
// equal the label given in the constructor.
void RemoveMemberDialog::setRemoving(bool removing)
{
    removing_ = removing;
    cancel_->setEnabled(!removing);
    confirm_->setEnabled(!removing);
    confirm_->setButtonText(removing ? QString() : QStringLiteral("确认移除"));
    confirm_->setLoading(removing);
}

// Runs the removal and then closes the dialog, or on failure unlocks it for another try. The
// dialog may be gone once the await returns, so from there on only the locals and the checked self
// pointer are used, not the members directly.
QCoro::Task<> RemoveMemberDialog::confirm()
{
    // A second call during a running removal returns at once, as does one without a member cubit.
    // After a success removing_ stays true, so a dialog that is still closing cannot start again.
    if (removing_ || !members_)
        co_return;
    QPointer<RemoveMemberDialog> self(this);
    const QString studioId = member_.studioId;
    const QString memberId = member_.id;
    // These copies live in the coroutine's frame and keep both cubits alive until the removal is
    // over, even if the dialog is destroyed first.
    std::shared_ptr<VirtualMemberCubit> members = members_;
    std::shared_ptr<AIStudioCubit> studio = studio_;
    setRemoving(true);
    std::exception_ptr failure;
    try {
        auto remove = members->removeMember(studioId, memberId);
        co_await std::move(remove);
    } catch (...) {
        // The exception is only stored here, so that success and failure are both handled after
        // the try block and the toast can take its text from it.
        failure = std::current_exception();
    }
    if (!failure) {
        // The dialog may have been closed by other means during the await; closed_, set through
        // markClosed, prevents closing it a second time.
        if (self && !self->closed_)
            closeModalDialog(self);
        // This does not depend on the dialog: the detail is reloaded even if it was closed
        // meanwhile, since the member has been removed all the same.
        if (studio)
            runDetached(studio->detailCubit()->loadStudioDetail(studioId));
        co_return;
    }
    // The member is back in the list; the toast says why.
    presentErrorToast(QStringLiteral("移除失败：") + studioFailureText(failure));
    if (self && !self->closed_)
        self->setRemoving(false);
}

// Does nothing without a studio cubit. Otherwise the task finishes when the task from
// showModalDialog does.
QCoro::Task<> showRemoveMemberDialog(QWidget* context, AIStudioMember member, std::shared_ptr<AIStudioCubit> studio)
{
    if (!studio)
        co_return;
    auto* dialog = new RemoveMemberDialog(std::move(member), studio->memberCubit(), studio);
    QPointer<RemoveMemberDialog> guard(dialog);
    // Tells the dialog that it was closed, which a confirm still in flight reads before touching
    // it. The guard covers a dialog already deleted when the callback comes.
    std::function<void()> onClosed = [guard] {
        if (guard)
            guard->markClosed();
    };
    auto shown = showModalDialog(dialog, context, onClosed);
    co_await std::move(shown);
}

// Every report from the member cubit rebuilds the body. Without a cubit there is no subscription
// and refresh leaves the view empty.
MemberListView::MemberListView(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("memberListView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    if (params_.cubit)
        subscription_ =
            params_.cubit->memberCubit()->listen([this](const VirtualMemberState&) { refresh(); });
    // Builds the first body from whatever state the cubit already holds, without waiting for a
    // change.
    refresh();
}

MemberListView::~MemberListView() = default;

void MemberListView::setSearchText(const QString& text)
{
    // A refresh replaces the scroll area and so loses the scroll position; text that has not
    // changed must not cause one.
    if (text == params_.searchText)
        return;
    params_.searchText = text;
    refresh();
}

void MemberListView::setSelectedMember(std::optional<AIStudioMember> member)
{
    // Compares the whole record, not just the id, so a newer copy of the same member still
    // rebuilds the cards. Two empty selections count as equal.
    if (member == params_.selectedMember)
        return;
    params_.selectedMember = std::move(member);
    refresh();
}

// Null when the member is filtered out, unknown, or no list is shown. The pointer is good only
// until the next refresh.
StudioMemberCard* MemberListView::cardOf(const QString& memberId) const
{
    for (StudioMemberCard* card : cards_)
        if (card->member().id == memberId)
            return card;
    return nullptr;
}

QStringList MemberListView::stateTexts() const
{
    QStringList texts;
    // Names and roles on cards are texts too, so a list answers with nothing rather than with the
    // cards' contents.
    if (!body_ || content_ == Content::list)
        return texts;
    for (GeneralText* t : body_->findChildren<GeneralText*>())
        texts << t->text();
    return texts;
}

QList<GeneralButton*> MemberListView::stateButtons() const
{
    return body_ && content_ != Content::list ? body_->findChildren<GeneralButton*>() : QList<GeneralButton*>();
}

// Replaces the body with one for the current state. Loading and error bodies appear only while no
// members are held, so a reload or a failure with members present leaves the cards in view.
void MemberListView::refresh()
{
    // The cards belong to the body dropped below, so their pointers are forgotten first.
    cards_.clear();
    if (body_) {
        body_->hide();
        // A refresh can be set off by a click on a card or button inside this very body. Deleting
        // it at once would destroy the sender during its own handler, so it is hidden now and
        // deleted when control is back in the event loop.
        body_->deleteLater();
        body_ = nullptr;
    }
    if (!params_.cubit)
        return;
    const VirtualMemberState& state = params_.cubit->memberCubit()->state();
    const QList<AIStudioMember> members = state.members;
    // The filter works on a copy, while the unfiltered list is kept to tell the two empty bodies
    // apart: five members with no match give noMatch, no members at all give noMembers.
    const QList<AIStudioMember> shown =
        params_.searchText.isEmpty() ? members : filterMembersBySearch(members, params_.searchText);
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setSpacing(spaceStep::kMd);
    if (state.isLoading && members.isEmpty())
        showLoading(column);
    else if (state.errorMessage && members.isEmpty())
        showError(column, *state.errorMessage);
    else if (shown.isEmpty())
        showEmpty(column, !members.isEmpty());
    else
        showList(column, shown);
    column_->addWidget(body_, 1);
}

void MemberListView::showLoading(QVBoxLayout* column)
{
    content_ = Content::loading;
    column->addStretch(1);
    column->addWidget(new LoadingSpinner(kMemberListSpinner, StudioPalette::of(this).accent, kMemberListSpinnerStroke),
                      0, Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = QStringLiteral("正在加载成员数据..."), .textAlign = Qt::AlignHCenter},
                                      kMemberListBodySemibold));
    column->addWidget(
        new GeneralText({.text = QStringLiteral("请稍候，我们正在为您准备团队成员信息"), .textAlign = Qt::AlignHCenter},
                        kMemberListCaptionSecondary));
    column->addStretch(1);
}

// Reached only from refresh after its cubit check, so the cubit is set. Both buttons capture the
// cubit and not the view, and the studio id is the one held when the body was built.
void MemberListView::showError(QVBoxLayout* column, const QString& message)
{
    content_ = Content::error;
    column->addStretch(1);
    column->addWidget(new GeneralText({.text = QStringLiteral("加载成员数据失败"), .textAlign = Qt::AlignHCenter},
                                      kMemberListSubtitleSemibold));
    column->addWidget(new GeneralText({.text = message, .textAlign = Qt::AlignHCenter}, kMemberListCaptionSecondary));
    const QString studioId = params_.studio.id;
    std::shared_ptr<AIStudioCubit> cubit = params_.cubit;
    column->addWidget(actionButton(this, QStringLiteral("重试加载"), material::kRefresh, true,
                                   [cubit, studioId] { runDetached(cubit->memberCubit()->loadMembers(studioId)); }),
                      0, Qt::AlignHCenter);
    column->addWidget(actionButton(this, QStringLiteral("清除错误"), material::kClose, false,
                                   [cubit] { cubit->memberCubit()->clearError(); }),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
}

// The flag says whether members exist that the search has hidden; only then is there a filter to
// clear, and so a button.
void MemberListView::showEmpty(QVBoxLayout* column, bool anyMembers)
{
    column->addStretch(1);
    if (anyMembers) {
        QPointer<MemberListView> self(this);
        content_ = Content::noMatch;
        column->addWidget(new GeneralText({.text = QStringLiteral("没有找到匹配的成员"), .textAlign = Qt::AlignHCenter},
                                          kMemberListSubtitleSemibold));
        column->addWidget(
            new GeneralText({.text = QStringLiteral("尝试调整筛选条件或搜索关键词"), .textAlign = Qt::AlignHCenter},
                            kMemberListCaptionSecondary));
        // The view does not reset its own search text: the owner is asked to, and the cards come
        // back when it calls setSearchText.
        column->addWidget(actionButton(this, QStringLiteral("清除筛选"), material::kClose, true,
                                       [self] {
                                           if (self && self->params_.onClearFilters)
                                               self->params_.onClearFilters();
                                       }),
                          0, Qt::AlignHCenter);
    } else {
        content_ = Content::noMembers;
        column->addWidget(new GeneralText({.text = QStringLiteral("暂无成员"), .textAlign = Qt::AlignHCenter},
                                          kMemberListSubtitleSemibold));
        column->addWidget(
            new GeneralText({.text = QStringLiteral("点击左下角按钮添加您的第一个成员"), .textAlign = Qt::AlignHCenter},
                            kMemberListCaptionSecondary));
    }
    column->addStretch(1);
}

// Makes one card per member, in the given order, and records it in cards_ for cardOf. The list has
// its own padding, so the body's margins are dropped to let the scroll area reach the edges.
void MemberListView::showList(QVBoxLayout* column, const QList<AIStudioMember>& shown)
{
    QPointer<MemberListView> self(this);
    content_ = Content::list;
    column->setContentsMargins(0, 0, 0, 0);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(kMemberListSide, kMemberListTopBottom, kMemberListSide, kMemberListTopBottom);
    rows->setSpacing(kMemberCardGap);
    for (const AIStudioMember& m : shown) {
        // Matched by id, so the highlight survives when the cubit holds a newer copy of the
        // selected member.
        const bool selected = params_.selectedMember && params_.selectedMember->id == m.id;
        auto* card = new StudioMemberCard(
            m, selected,
            [self, m] {
                if (self && self->params_.onMemberSelected)
                    self->params_.onMemberSelected(m);
            },
            [self, m](const QString& value) {
                if (self)
                    self->openMenuChoice(m, value);
            });
        cards_.append(card);
        rows->addWidget(card);
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    rows->addStretch(1);
    column->addWidget(plainScrollArea(list, Qt::Vertical), 1);
}

// Defers the dialog to a later turn of the event loop. Any value other than "config" or "remove"
// opens nothing.
void MemberListView::openMenuChoice(const AIStudioMember& member, const QString& value)
{
    QPointer<MemberListView> self(this);
    std::shared_ptr<AIStudioCubit> cubit = params_.cubit;
    if (!cubit)
        return;
    // Once the current frame has been drawn.
    QMetaObject::invokeMethod(
        qApp,
        [self, cubit, member, value] {
            if (!self)
                return;
            if (value == QStringLiteral("config")) {
                // The studio's own member list (the page's online count) follows the change.
                std::function<void()> onUpdated = [cubit, studioId = self->params_.studio.id] {
                    runDetached(cubit->detailCubit()->loadStudioDetail(studioId));
                    presentInfoToast(QStringLiteral("成员更新成功"));
                };
                runDetached(showMemberStatusDialog(self, member, std::move(onUpdated), cubit->memberCubit()));
            } else if (value == QStringLiteral("remove")) {
                // No update callback is needed here, since RemoveMemberDialog::confirm reloads the
                // studio detail itself.
                runDetached(showRemoveMemberDialog(self, member, cubit));
            }
        },
        Qt::QueuedConnection);
}

} // namespace mofan
