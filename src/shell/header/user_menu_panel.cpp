/*
 * Builds the menu's content once, in the constructor, from the user state it is given. Each
 * entry's tap is routed through run, which closes the menu before it calls the action chosen by
 * the owner. Painting draws the rounded surface and its outline, and the child widgets appear on
 * top.
 */
#include "shell/header/user_menu_panel.h"

#include "kit/images/user_avatar.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/header/user_menu_entry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kUserMenuPanelCornerRadius = 16;
constexpr double kOutlineWidth = 1;
constexpr int kHeaderInset = spaceStep::kMd;
constexpr int kNameGap = spaceStep::kSm;
constexpr double kNameSize = typeStep::kBody;
constexpr int kDividerInset = spaceStep::kLg;
constexpr QMargins kSignOutInset(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);

} // namespace

UserMenuPanel::UserMenuPanel(const MenuUserState& state, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("userMenuPanel"));
    setFixedWidth(kWidth);
    const Ref<UserInfo>& profile = state.userProfile;
    // A null profile and a missing field both end as an empty string, so the header is built in
    // either case.
    const QString icon = profile ? profile->iconUrl.valueOr(QString()) : QString();
    const QString name = profile ? profile->username.valueOr(QString()) : QString();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The layout takes the panel's size limits from its content and updates them when the content
    // changes.
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kHeaderInset, kHeaderInset, kHeaderInset, kHeaderInset);
    header->setSpacing(kNameGap);
    avatar_ = new UserAvatar(icon, name, true);
    header->addWidget(avatar_, 0, Qt::AlignVCenter);
    GeneralText::Params nameText;
    nameText.text = name;
    nameText.fontSize = kNameSize;
    nameText.maxLines = 1;
    nameText.overflow = GeneralText::Overflow::ellipsis;
    name_ = new GeneralText(std::move(nameText));
    name_->setObjectName(QStringLiteral("userMenuName"));
    name_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addWidget(name_, 1, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new HorizontalDivider(kDividerInset));

    // Wraps the action in run and stores it as the entry's onTap, replacing one already set in the
    // parameters. Entries land in the column in the order of the calls, and in the list that
    // entry() searches.
    auto add = [this, column](UserMenuEntry::Params params, std::function<void()> action) {
        params.onTap = [this, action = std::move(action)] { run(action); };
        auto* entry = new UserMenuEntry(std::move(params));
        entries_ << entry;
        column->addWidget(entry);
    };
    // Only the first three fields are given; the chevron and the inset keep the defaults of
    // Params.
    add({QStringLiteral("help"), QStringLiteral("assets/icons/24x/question-circle.svg"), QStringLiteral("使用手册")},
        actions_.help);
    add({QStringLiteral("settings"), QStringLiteral("assets/icons/24x/settings.svg"), QStringLiteral("系统设置")},
        actions_.settings);
    column->addWidget(new HorizontalDivider(kDividerInset));
    UserMenuEntry::Params signOut{QStringLiteral("logout"), QStringLiteral("assets/icons/24x/power-switch.svg"),
                                  QStringLiteral("退出登录")};
    signOut.showChevron = false;
    signOut.inset = kSignOutInset;
    add(std::move(signOut), actions_.signOut);
}

UserMenuEntry* UserMenuPanel::entry(const QString& actionKey) const
{
    for (UserMenuEntry* e : entries_)
        if (e->actionKey() == actionKey)
            return e;
    return nullptr;
}

// The reference points into a closure held by the tapped entry, which is a child of this panel.
// Once close has run, both may be gone, so nothing after it may read a member; only the local copy
// is used. An empty close or action is skipped.
void UserMenuPanel::run(const std::function<void()>& action)
{
    // The panel goes with the menu: keep the action past the close.
    const std::function<void()> keep = action;
    if (actions_.close)
        actions_.close();
    if (keep)
        keep();
}

void UserMenuPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // No shadow: a hairline in the divider colour sets it off from a page of
    // the same colour.
    const double half = kOutlineWidth / 2;
    QPainterPath panel;
    // A pen is centred on its path, so the path is pulled in by half the pen's width. With a width
    // of 1 and a panel 300 wide, it runs from 0.5 to 299.5 and the outline stays inside the
    // widget.
    panel.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kUserMenuPanelCornerRadius, kUserMenuPanelCornerRadius);
    p.fillPath(panel, themeColorsOf(this).surface);
    // Stroked after the fill, which would otherwise cover the inner half of the line.
    p.setPen(QPen(themeColorsOf(this).divider, kOutlineWidth));
    p.drawPath(panel);
}

} // namespace mofan
