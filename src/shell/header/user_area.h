#pragma once
// The right end of the header: the points balance, the user's avatar, which
// opens the user menu, and the update badge once the silent version check
// found a newer client; a tap on the badge checks the update feed and offers
// the newer version in the update hint. It asks the frame's PointsBloc for a new balance every
// 60 s and counts the shown number to each new balance in 500 ms. A tap on the
// balance opens its hint card. The menu and the card float in the window's
// overlay; a change of the window's size places the menu against the avatar
// anew and closes the card.
#include "core/clock/timer_handle.h"
#include "core/launch/launch_app_fn.h"
#include "core/user/user_info.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/spacing_steps.h"
#include "records/broadcast.h"
#include "records/ref.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

namespace mofan {

class ClockAnimation;
class MenuUserBloc;
class PointsBloc;
class PointsDisplay;
class PointsHintCard;
class UpdateBadge;
class UserMenuPanel;
struct UpdateCheck;
struct UserState;

struct UserAreaOptions {
    // The frame's balance; without one the area shows 0 and cannot refresh.
    std::shared_ptr<PointsBloc> points;
    // Runs after sign-out has emptied the stored user (launchApp in the app).
    LaunchAppFn relaunch;
    // The menu's "系统设置": opens the settings dialog over `context`.
    std::function<void(QWidget* context, const Ref<UserInfo>& profile)> openSettings;
};

class UserArea : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshMs = 60 * 1000;
    static constexpr qint64 kBalanceAnimationMs = 500;
    // The menu opens this far below the avatar and ends at least this far
    // before the window's right edge.
    static constexpr int kMenuGap = spaceStep::kSm;
    static constexpr int kMenuEdge = 8;
    inline static const QString kReloadedText = QStringLiteral("更新完成");

    UserArea(Ref<UserInfo> profile, UserAreaOptions options, QWidget* parent = nullptr);
    ~UserArea() override;

    const Ref<UserInfo>& profile() const { return profile_; }

    // What a user sees and taps.
    PointsDisplay* pointsDisplay() const { return pointsDisplay_; }
    QAbstractButton* avatarButton() const { return avatarButton_; }
    UpdateBadge* updateBadge() const { return badge_; }
    // Null while closed.
    UserMenuPanel* menuPanel() const;
    PointsHintCard* hintCard() const;
    bool isMenuOpen() const { return menuEntry_ != nullptr; }
    bool isHintOpen() const { return hintEntry_ != nullptr; }
    bool isCountingBalance() const;
    std::shared_ptr<MenuUserBloc> menuUser() const { return menuUser_; }

    void toggleMenu();
    void closeMenu();
    void toggleHint();
    void closeHint();

    // Where the menu's top-left corner goes in a window `windowWidth` wide
    // for an avatar box at `avatar` (window coordinates).
    static QPoint menuPosition(const QRect& avatar, int windowWidth);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenu();
    QPoint menuOffset() const;
    void keepMenuAtAvatar();
    void openHint();
    void refreshTick();
    void reloadFromHint();
    void onPoints(const UserState& state);
    void showAnimatedBalance();
    double animatedBalance() const;
    void showProfile(const Ref<UserInfo>& profile);
    void markUpdateAvailable();
    void showUpdateCheck(const UpdateCheck& check);
    void onWindowMetricsChanged();
    void observeWindow();
    void openHelp();
    void signOut();

    Ref<UserInfo> profile_;
    UserAreaOptions options_;
    std::shared_ptr<MenuUserBloc> menuUser_;
    Subscription menuSubscription_;
    Subscription pointsSubscription_;
    TimerHandle refreshTimer_;
    std::unique_ptr<ClockAnimation> balanceAnimation_;
    double lastShown_ = 0;
    double tweenFrom_ = 0;
    double tweenTo_ = 0;

    PointsDisplay* pointsDisplay_ = nullptr;
    QAbstractButton* avatarButton_ = nullptr;
    UpdateBadge* badge_ = nullptr;
    QPointer<AnchoredPanelEntry> menuEntry_;
    QPointer<AnchoredPanelEntry> hintEntry_;
    QPointer<QWidget> observedWindow_;
};

} // namespace mofan
