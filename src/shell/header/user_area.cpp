/*
 * Joins the points balance, the avatar and the update badge in one row and controls the hint card
 * and user menu that open below them. Balance states from the points bloc start a count, and its
 * ticks write to the display and to an open hint; profile states from the menu's bloc replace the
 * avatar. An entry pointer for each panel marks it as open, and the toggle, open and close methods
 * work on it. The menu follows the avatar as it moves; a window resize reopens the menu and closes
 * the hint.
 */
#include "shell/header/user_area.h"

#include "core/account/points_bloc.h"
#include "core/clock/clock.h"
#include "core/config/environment_file.h"
#include "core/launch/launch_app.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/update/app_updater.h"
#include "core/update/version_check.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/toast.h"
#include "kit/hover/hover_highlight_box.h"
#include "kit/i18n/localization.h"
#include "kit/images/user_avatar.h"
#include "kit/links/open_link.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/spacing_steps.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "shell/header/menu_user_bloc.h"
#include "shell/header/points_display.h"
#include "shell/header/points_hint_card.h"
#include "shell/header/update_badge.h"
#include "shell/header/user_menu_panel.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>

#include <exception>

namespace mofan {

namespace {

constexpr QMargins kAvatarInset(spaceStep::kXsSm, spaceStep::k2xs, spaceStep::kXsSm, spaceStep::k2xs);
constexpr int kBadgeGap = spaceStep::kXs;

// The avatar in a hover box; a tap opens or closes the user menu.
class AvatarButton : public QAbstractButton {
public:
    explicit AvatarButton(std::function<void()> onTap)
    {
        setObjectName(QStringLiteral("userAvatarButton"));
        setFocusPolicy(Qt::NoFocus);
        const int side = UserAvatar::kSmallSize;
        // Adds the insets on both sides, so the avatar keeps its full size inside the hover box.
        setFixedSize(side + kAvatarInset.left() + kAvatarInset.right(),
                     side + kAvatarInset.top() + kAvatarInset.bottom());
        box_ = new HoverHighlightBox(nullptr, width(), height(), kAvatarInset, this);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
            if (onTap)
                onTap();
        });
    }

    void showProfile(const QString& icon, const QString& name)
    {
        // Deleting the old avatar also takes it out of the box's layout, so the new one stands
        // alone there. On the first call the pointer is null and delete does nothing.
        delete avatar_;
        avatar_ = new UserAvatar(icon, name, false);
        box_->layout()->addWidget(avatar_);
    }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    HoverHighlightBox* box_ = nullptr;
    UserAvatar* avatar_ = nullptr;
};

} // namespace

UserArea::UserArea(Ref<UserInfo> profile, UserAreaOptions options, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), options_(std::move(options)),
      balanceAnimation_(std::make_unique<ClockAnimation>(kBalanceAnimationMs))
{
    setObjectName(QStringLiteral("userArea"));
    // Callbacks below may fire after the area is gone, as a version check can outlast it; the
    // pointer then reads null and they do nothing.
    QPointer<UserArea> self(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    pointsDisplay_ = new PointsDisplay([self] {
        if (self)
            self->toggleHint();
    });
    row->addWidget(pointsDisplay_, 0, Qt::AlignVCenter);
    auto* avatar = new AvatarButton([self] {
        if (self)
            self->toggleMenu();
    });
    avatarButton_ = avatar;
    avatarButton_->installEventFilter(this);
    row->addWidget(avatarButton_, 0, Qt::AlignVCenter);
    // This gap stays in the row even while the badge is hidden.
    row->addSpacing(kBadgeGap);
    badge_ = new UpdateBadge([self] {
        // Starting the check needs nothing of the area, so only the inner callback, which may run
        // much later, tests self.
        runDetached(checkForUpdateNow([self](const UpdateCheck& check) {
            if (self)
                self->showUpdateCheck(check);
        }));
    });
    badge_->hide();
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    menuUser_ = std::make_shared<MenuUserBloc>(profile_);
    menuUser_->add(MenuUserEventInitial{});
    // Uses avatarButton_, so the row is built first; the listener below handles later profiles.
    showProfile(menuUser_->state().userProfile);
    menuSubscription_ = menuUser_->listen([self](const MenuUserState& state) {
        if (self)
            self->showProfile(state.userProfile);
    });

    balanceAnimation_->setOnTick([this] { showAnimatedBalance(); });
    if (options_.points) {
        pointsSubscription_ = options_.points->listen([self](const UserState& state) {
            if (self)
                self->onPoints(state);
        });
        // Shows the balance the bloc already holds without waiting for its next state. Should the
        // listener deliver the same one, onPoints drops the repeat.
        onPoints(options_.points->state());
    }
    refreshTimer_ = Clock::instance().periodic(kRefreshMs, [self] {
        if (self)
            self->refreshTick();
    });
    // Once per user area; the refresh timer does not repeat it.
    runDetached(checkForUpdatesSilently([self] {
        if (self)
            self->markUpdateAvailable();
    }));
}

// Qt clears QPointer guards only in the base class destructors, so they would still pass while
// this body runs. The timer and subscriptions are therefore cancelled by hand, the subscriptions
// before the menu's bloc closes.
UserArea::~UserArea()
{
    refreshTimer_.cancel();
    closeMenu();
    closeHint();
    if (observedWindow_)
        observedWindow_->removeEventFilter(this);
    menuSubscription_.cancel();
    pointsSubscription_.cancel();
    menuUser_->close();
}

UserMenuPanel* UserArea::menuPanel() const
{
    return menuEntry_ ? qobject_cast<UserMenuPanel*>(menuEntry_->panel()) : nullptr;
}

PointsHintCard* UserArea::hintCard() const
{
    return hintEntry_ ? qobject_cast<PointsHintCard*>(hintEntry_->panel()) : nullptr;
}

bool UserArea::isCountingBalance() const
{
    return balanceAnimation_->isAnimating();
}

void UserArea::showProfile(const Ref<UserInfo>& profile)
{
    // A missing profile, icon or name becomes an empty string.
    const QString icon = profile ? profile->iconUrl.valueOr(QString()) : QString();
    const QString name = profile ? profile->username.valueOr(QString()) : QString();
    static_cast<AvatarButton*>(avatarButton_)->showProfile(icon, name);
}

void UserArea::markUpdateAvailable()
{
    badge_->show();
}

void UserArea::showUpdateCheck(const UpdateCheck& check)
{
    if (check.newerAvailable)
        offerUpdate(this, check);
    else
        showInfoToast(this, i18n("settings.upgrades.upToDate"));
}

// The balance ------------------------------------------------------------------

void UserArea::onPoints(const UserState& state)
{
    const double balance = state.balance();
    if (balance == lastShown_)
        return;
    // lastShown_ holds the last target, not the figure on screen. If 200 arrives during a count to
    // 100, the new run starts at 100 even when the display reads 60.
    tweenFrom_ = lastShown_;
    tweenTo_ = balance;
    lastShown_ = balance;
    // Back to the start, so the run covers the whole way from tweenFrom_ to tweenTo_.
    balanceAnimation_->setValue(0);
    balanceAnimation_->forward();
}

double UserArea::animatedBalance() const
{
    // Linear in the animation's value: from 100 to 250 at 0.4 this gives 100 + 150 * 0.4 = 160.
    return tweenFrom_ + (tweenTo_ - tweenFrom_) * balanceAnimation_->value();
}

void UserArea::showAnimatedBalance()
{
    const double balance = animatedBalance();
    pointsDisplay_->setBalance(balance);
    // An open hint gets the same figure on the same tick, so both count together.
    if (PointsHintCard* card = hintCard())
        card->setBalance(balance);
}

void UserArea::refreshTick()
{
    qDebug().noquote() << QStringLiteral("开始刷新用户的积分");
    try {
        // Thrown to land in the catch below, so a missing bloc and a failing refresh are logged
        // alike and neither leaves the timer's callback.
        if (!options_.points)
            throw std::runtime_error("PointsBloc not found");
        options_.points->add(UserEventRefresh{});
    } catch (...) {
        qDebug().noquote() << QStringLiteral("刷新用户的积分数据失败: ") + describeException(std::current_exception());
    }
}

void UserArea::reloadFromHint()
{
    if (options_.points)
        options_.points->add(UserEventRefresh{});
    // The new balance arrives with the bloc's next state.
    showSuccessToast(this, kReloadedText);
}

// The hint card ----------------------------------------------------------------

void UserArea::toggleHint()
{
    if (hintEntry_)
        closeHint();
    else
        openHint();
}

void UserArea::openHint()
{
    QPointer<UserArea> self(this);
    PointsHintCard::Actions actions;
    actions.reload = [self] {
        if (self)
            self->reloadFromHint();
    };
    actions.close = [self] {
        if (self)
            self->closeHint();
    };
    auto* card = new PointsHintCard(std::move(actions));
    // Starts at the figure the count has reached, so a hint opened midway joins it and follows the
    // next ticks.
    card->setBalance(animatedBalance());
    AnchoredPanelEntry::Params params;
    params.anchor = pointsDisplay_;
    params.panel = card;
    params.offset = PointsHintCard::offsetBelow(pointsDisplay_->height());
    params.width = PointsHintCard::panelSize().width();
    params.height = PointsHintCard::panelSize().height();
    params.onDismiss = actions.close;
    hintEntry_ = AnchoredPanelEntry::show(std::move(params));
}

void UserArea::closeHint()
{
    if (!hintEntry_)
        return;
    AnchoredPanelEntry* entry = hintEntry_;
    // Cleared before the removal: a close request set off by it, such as one from the card's leave
    // event, finds null and returns instead of removing the entry twice.
    hintEntry_ = nullptr;
    entry->remove();
}

// The user menu ----------------------------------------------------------------

QPoint UserArea::menuPosition(const QRect& avatar, int windowWidth)
{
    int left = avatar.x();
    // Shifts the menu only when it would cross the window's right edge. With a menu 200 wide and
    // an edge of 8, say, an avatar at x 900 in a 1000-px window gives 1000 - 200 - 8 = 792, while
    // one at 800 stays put, as its menu ends exactly at 1000.
    if (left + UserMenuPanel::kWidth > windowWidth)
        left = windowWidth - UserMenuPanel::kWidth - kMenuEdge;
    return {left, avatar.y() + avatar.height() + kMenuGap};
}

void UserArea::toggleMenu()
{
    if (menuEntry_)
        closeMenu();
    else
        openMenu();
}

void UserArea::openMenu()
{
    // A hidden avatar gives the menu nothing to hang from, so it is not opened.
    if (!avatarButton_->isVisible() || !window())
        return;
    QPointer<UserArea> self(this);
    UserMenuPanel::Actions actions;
    actions.close = [self] {
        if (self)
            self->closeMenu();
    };
    actions.settings = [self] {
        // The profile is read at the tap, so the settings get the one held then, not the one from
        // when the menu opened.
        if (self && self->options_.openSettings)
            self->options_.openSettings(self, self->menuUser_->state().userProfile);
    };
    actions.help = [self] {
        if (self)
            self->openHelp();
    };
    actions.signOut = [self] {
        if (self)
            self->signOut();
    };
    AnchoredPanelEntry::Params params;
    params.anchor = avatarButton_;
    params.panel = new UserMenuPanel(menuUser_->state(), actions);
    params.offset = menuOffset();
    params.width = UserMenuPanel::kWidth;
    params.onDismiss = actions.close;
    menuEntry_ = AnchoredPanelEntry::show(std::move(params));
}

// From the avatar's top-left corner to the menu's.
QPoint UserArea::menuOffset() const
{
    QWidget* window = this->window();
    const QRect avatar(avatarButton_->mapTo(window, QPoint(0, 0)), avatarButton_->size());
    // menuPosition answers in window coordinates; taking off the avatar's corner makes the result
    // relative to the anchor. Without a shift, x is 0 and y is the avatar's height plus kMenuGap.
    return menuPosition(avatar, window->width()) - avatar.topLeft();
}

// The avatar moved inside the window (a longer or shorter balance, the update
// badge): the menu follows it and still ends inside the window.
void UserArea::keepMenuAtAvatar()
{
    if (menuEntry_ && window())
        menuEntry_->setOffset(menuOffset());
}

void UserArea::closeMenu()
{
    if (!menuEntry_)
        return;
    AnchoredPanelEntry* entry = menuEntry_;
    // Cleared first, as in closeHint, so a dismissal during the removal does nothing.
    menuEntry_ = nullptr;
    entry->remove();
}

void UserArea::openHelp()
{
    const std::optional<QString> address = EnvironmentFile::instance().helpUrl();
    // An address that is set but empty counts as unset.
    if (!address || address->isEmpty()) {
        logWarning(QStringLiteral("[UserArea] 使用手册的地址未设置 (HELP_URL)"));
        return;
    }
    // Only http and https addresses reach the browser.
    runDetached(openLinkInBrowser(*address));
}

void UserArea::signOut()
{
    runDetached(signOutAndRelaunch(options_.relaunch));
}

// The window -------------------------------------------------------------------

void UserArea::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The area can be reparented between shows, so its window is looked up at each one.
    observeWindow();
}

void UserArea::observeWindow()
{
    QWidget* window = this->window();
    if (window == observedWindow_)
        return;
    // The filter moves along with the area, so the former window is no longer watched.
    if (observedWindow_)
        observedWindow_->removeEventFilter(this);
    observedWindow_ = window;
    if (window)
        window->installEventFilter(this);
}

void UserArea::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Covers the area moving within its parent; the event filter covers the avatar moving within
    // the area.
    keepMenuAtAvatar();
}

bool UserArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == avatarButton_ && event->type() == QEvent::Move)
        keepMenuAtAvatar();
    // After the window has laid its children out anew.
    if (watched == observedWindow_ && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &UserArea::onWindowMetricsChanged, Qt::QueuedConnection);
    // Events are only observed here; the base class's answer lets them go on to the avatar and the
    // window.
    return QWidget::eventFilter(watched, event);
}

void UserArea::onWindowMetricsChanged()
{
    // Reopening builds the menu from the current state and places it for the new window width. The
    // entry is tested first, so a resize does not open a menu that was closed.
    if (menuEntry_) {
        closeMenu();
        // The avatar gone: the menu stays closed.
        if (avatarButton_->isVisible())
            openMenu();
    }
    // Unlike the menu, the hint is not reopened; with none open this does nothing.
    closeHint();
}

} // namespace mofan
