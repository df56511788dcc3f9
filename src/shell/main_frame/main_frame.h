#pragma once
// The frame around every page of a signed-in user: the title row (logo,
// product name, header, window buttons), the resizable sidebar and the
// content area that hosts the routed page. It loads the profile once, shows a
// progress indicator until it has it (and the failure page when the user has
// no workspace), provides the frame-wide state holders, relaunches the app 3 s
// after an expired login, and holds the theme hot key while it lives.
#include "core/api/auth_bloc.h"
#include "core/clock/timer_handle.h"
#include "core/launch/launch_app_fn.h"
#include "core/result/result.h"
#include "core/state/holder_scope.h"
#include "core/user/user_info.h"
#include "records/broadcast.h"
#include "records/ref.h"
#include "shell/main_frame/main_frame_extensions.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AppHeader;
class AppRouter;
class AppearanceSettingsCubit;
class Clock;
class ClockAnimation;
class HomeSettingBloc;
class ResizeHandle;
class SlidePanel;
class ThemeHotKeyBinder;
class WindowTitleBar;

struct MainFrameOptions {
    // The route table whose current location the sidebar and header follow.
    AppRouter* router = nullptr;
    std::shared_ptr<AppearanceSettingsCubit> appearance;
    // The expired-login signal (the registry's instance in the app).
    std::shared_ptr<AuthBloc> auth;
    // GET "/api/v1/get-user" in the app.
    std::function<QCoro::Task<Result<Ref<UserInfo>>>()> loadProfile;
    // Starts the application anew (launchApp in the app).
    LaunchAppFn relaunch;
    // Shows the compulsory update hint when the server demands an update.
    std::function<QCoro::Task<>(QWidget* frame)> checkForceUpdate;
    Clock* clock = nullptr; // the app clock when null
    // What the other parts of the application add to the frame.
    MainFrameExtensions extensions;
};

class MainFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinRowWidth = 500;
    static constexpr qint64 kRelaunchDelayMs = 3000;

    MainFrame(QWidget* content, MainFrameOptions options, QWidget* parent = nullptr);
    ~MainFrame() override;

    // The frame above the widget, or null.
    static MainFrame* of(const QWidget* widget);

    // The frame-wide state holders: provide<T>(maker), read<T>().
    HolderScope& holders() { return holders_; }

    const Ref<UserInfo>& profile() const { return profile_; }
    bool isLoading() const { return !profile_ && !failedView_; }
    bool showsWorkspaceFailure() const { return failedView_ != nullptr; }
    std::shared_ptr<HomeSettingBloc> homeSettings() const { return homeSettings_; }
    // The path of the route shown, none without a match.
    std::optional<QString> currentRoute() const { return route_; }

    QWidget* content() const { return content_; }
    AppHeader* header() const { return header_; }
    WindowTitleBar* titleBar() const { return titleBar_; }
    SlidePanel* sidebar() const { return sidebar_; }
    ResizeHandle* resizeHandle() const { return handle_; }
    ThemeHotKeyBinder* themeHotKey() const { return hotKey_.get(); }
    // Where the content's left edge is now (it moves to its target over the
    // frame's duration).
    double contentLeft() const { return contentLeft_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> loadProfile(QPointer<MainFrame> self);
    void onProfile(Ref<UserInfo> profile);
    void buildFrame();
    void onAuthState(const AuthState& state);
    void onRouteChanged();
    void beforeOpen(const QString& route);
    void rebuildSidebar();
    void relayout();
    void moveContentTo(double left, qint64 durationMs);
    void placeContent();

    MainFrameOptions options_;
    Clock& clock_;
    HolderScope holders_;
    QPointer<QWidget> content_;
    Ref<UserInfo> profile_;
    std::optional<QString> route_;
    std::shared_ptr<HomeSettingBloc> homeSettings_;
    std::unique_ptr<ThemeHotKeyBinder> hotKey_;
    Subscription authSubscription_;
    Subscription homeSubscription_;
    TimerHandle relaunchTimer_;
    bool unauthorized_ = false;

    QWidget* spinner_ = nullptr;
    QWidget* failedView_ = nullptr;
    SlidePanel* sidebar_ = nullptr;
    ResizeHandle* handle_ = nullptr;
    WindowTitleBar* titleBar_ = nullptr;
    AppHeader* header_ = nullptr;
    std::vector<QPointer<QWidget>> overlays_;

    double contentLeft_ = 0;
    double contentFrom_ = 0;
    double contentTarget_ = -1;
    std::unique_ptr<ClockAnimation> contentMove_;
};

} // namespace mofan
