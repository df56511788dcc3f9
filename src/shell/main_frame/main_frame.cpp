/*
 * Builds the main frame in two stages. The constructor puts up the spinner, subscribes to sign-in
 * and route changes and starts the profile load; a profile with workspaces then leads through
 * onProfile to buildFrame, which makes the state holders, sidebar, title row and overlays. From
 * then on, window resizes and new HomeSettingBloc states both end in relayout, which works out the
 * geometry again and slides the content to its new left edge. homeSettings_ is null until the
 * second stage, so code that can run earlier checks it first.
 */
#include "shell/main_frame/main_frame.h"

#include "core/account/points_bloc.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/layout/vertical_divider.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/header/app_header.h"
#include "shell/main_frame/home_setting_bloc.h"
#include "shell/main_frame/main_frame_layout.h"
#include "shell/main_frame/resize_handle.h"
#include "shell/main_frame/theme_hot_key_binder.h"
#include "shell/main_frame/workspace_load_failed_view.h"
#include "shell/router/app_router.h"
#include "shell/router/navigation.h"
#include "shell/router/route_history.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"
#include "shell/window/logo_header.h"
#include "shell/window/window_title_bar.h"

#include <QPainter>
#include <QResizeEvent>

#include <exception>

namespace mofan {

namespace {

constexpr int kSpinnerSize = 28;
constexpr double kSpinnerStroke = 3;
constexpr int kTitleDividerHeight = 14;
constexpr double kSlideSeconds = MainFrameLayout::kSlideMs / 1000.0;

const QString kExpiredLogin = QStringLiteral("账号登录已失效，请重新登录~");

// Both arguments are taken by value so that they live in the coroutine while the check is awaited.
// A std::exception is logged and goes no further, so a failed check does not hold up the frame.
QCoro::Task<> checkUpdate(std::function<QCoro::Task<>(QWidget*)> check, QPointer<MainFrame> frame)
{
    try {
        co_await check(frame);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Version check failed: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

MainFrame::MainFrame(QWidget* content, MainFrameOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), clock_(options_.clock ? *options_.clock : Clock::instance()),
      content_(content)
{
    setObjectName(QStringLiteral("MainFrame"));
    // The page stays hidden until buildFrame shows it, so it is not seen beside the spinner or the
    // failure view.
    if (content_) {
        content_->setParent(this);
        content_->hide();
    }
    spinner_ = new LoadingSpinner(kSpinnerSize, themeColorsOf(this).primary, kSpinnerStroke, this);

    // Listens from the start: a 401 on the profile request itself leads back
    // to sign-in this way.
    if (options_.auth) {
        QPointer<MainFrame> self(this);
        authSubscription_ = options_.auth->listen([self](const AuthState& state) {
            if (self)
                self->onAuthState(state);
        });
    }
    if (options_.router) {
        connect(options_.router, &AppRouter::locationChanged, this, [this] { onRouteChanged(); });
        const RouteDefinition* match = options_.router->match(options_.router->location());
        route_ = match ? std::optional<QString>(match->path) : std::nullopt;
    }
    if (options_.checkForceUpdate)
        runDetached(checkUpdate(options_.checkForceUpdate, QPointer<MainFrame>(this)));
    // Comes last because a QCoro task runs at once up to its first suspension: a load that is
    // ready immediately builds the frame inside this call, and that reads route_.
    runDetached(loadProfile(QPointer<MainFrame>(this)));
}

MainFrame::~MainFrame()
{
    // The subscriptions go before the holders are closed, so that closing a bloc cannot call back
    // into a frame being torn down.
    authSubscription_.cancel();
    homeSubscription_.cancel();
    holders_.closeAll();
}

MainFrame* MainFrame::of(const QWidget* widget)
{
    // Starts with the widget itself. parentWidget() also leads out of a dialog to its parent, so a
    // dialog parented inside the frame finds it too. A null widget gives null.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<MainFrame*>(const_cast<QWidget*>(w)))
            return frame;
    return nullptr;
}

QCoro::Task<> MainFrame::loadProfile(QPointer<MainFrame> self)
{
    if (!self->options_.loadProfile)
        co_return;
    // The copy keeps the function alive through the await even if the frame, and options_ with it,
    // is deleted meanwhile; `self` is checked again for the same reason.
    auto load = self->options_.loadProfile;
    const Result<Ref<UserInfo>> result = co_await load();
    if (!self)
        co_return;
    // A failure keeps the progress indicator; an expired login relaunches.
    if (result.isRight())
        self->onProfile(result.value());
}

void MainFrame::onProfile(Ref<UserInfo> profile)
{
    if (!profile)
        return;
    // profile_ is left unset on this path, so isLoading() turns false through failedView_ alone.
    // spinner_ is nulled because relayout still tests it.
    if (!profile->userWorkspaces || profile->userWorkspaces->isEmpty()) {
        delete spinner_;
        spinner_ = nullptr;
        failedView_ = new WorkspaceLoadFailedView(this);
        failedView_->setGeometry(rect());
        failedView_->show();
        return;
    }
    profile_ = std::move(profile);
    buildFrame();
}

void MainFrame::buildFrame()
{
    delete spinner_;
    spinner_ = nullptr;
    auto appearance = options_.appearance;
    const double menuOffset = appearance ? appearance->state().menuOffset : 0.0;
    const bool menuCollapsed = appearance ? appearance->state().isMenuCollapsed : false;
    // Held weakly by the store callback: a drag that ends after the cubit is gone stores nothing.
    std::weak_ptr<AppearanceSettingsCubit> weakAppearance = appearance;
    homeSettings_ = std::make_shared<HomeSettingBloc>(
        HomeSettingBloc::initialState(WorkspaceSetting::choose(*profile_), menuCollapsed, menuOffset, width()),
        [weakAppearance](double offset) {
            if (auto cubit = weakAppearance.lock())
                cubit->setMenuOffset(offset);
        });
    homeSettings_->add(HomeSettingEventInitial{});
    auto home = homeSettings_;
    holders_.provide<HomeSettingBloc>([home] { return home; });
    if (auto auth = options_.auth)
        holders_.provide<AuthBloc>([auth] { return auth; });
    // These run before the widgets below are made, because building those reads holders: the
    // header's PointsBloc comes from holders_ further down, and this method does not provide it
    // itself.
    for (const auto& provide : options_.extensions.holders)
        if (provide)
            provide(*this, profile_);
    hotKey_ = std::make_unique<ThemeHotKeyBinder>(weakAppearance);

    sidebar_ = new SlidePanel(nullptr, kSlideSeconds, this);
    // At its width before its panel comes: a panel laid out first at a new
    // widget's default width builds its list compact, then wide again.
    const MainFrameLayout initial = MainFrameLayout::of(homeSettings_->state(), width());
    sidebar_->setGeometry(0, 0, static_cast<int>(initial.sidebarWidth), height());
    rebuildSidebar();
    handle_ = new ResizeHandle(homeSettings_, this);

    AppHeader::Actions actions;
    actions.goBack = [] { RouteHistory::instance().goBack(); };
    actions.goForward = [] { RouteHistory::instance().goForward(); };
    actions.canGoBack = [] { return RouteHistory::instance().canGoBack(); };
    actions.canGoForward = [] { return RouteHistory::instance().canGoForward(); };
    QPointer<MainFrame> self(this);
    actions.deleteSelectedView = [self] {
        if (self && self->options_.extensions.deleteSelected)
            self->options_.extensions.deleteSelected(*self);
    };
    actions.userArea.points = holders_.read<PointsBloc>();
    actions.userArea.relaunch = options_.relaunch;
    actions.userArea.openSettings = options_.extensions.openSettings;
    header_ = new AppHeader(profile_, appearance, std::move(actions));
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setRoute(route_);
    QList<QWidget*> items;
    for (const auto& make : options_.extensions.headerItems)
        if (QWidget* item = make ? make(*this) : nullptr)
            items << item;
    header_->setItems(items);
    titleBar_ = new WindowTitleBar(titleBarBrand() << header_ << new VerticalDivider(kTitleDividerHeight), this);

    for (const auto& make : options_.extensions.overlays)
        if (QWidget* overlay = make ? make(*this) : nullptr) {
            overlay->setParent(this);
            overlays_.emplace_back(overlay);
        }
    homeSubscription_ = homeSettings_->listen([self](const HomeSettingState&) {
        if (self)
            self->relayout();
    });
    // Raised in turn, so the last ends on top: the handle above the sidebar whose edge it covers,
    // the content above the sidebar it overlaps in a narrow window, the overlays above the rest.
    std::vector<QWidget*> layers{sidebar_, handle_, titleBar_, content_.data()};
    for (const QPointer<QWidget>& overlay : overlays_)
        layers.push_back(overlay.data());
    for (QWidget* layer : layers)
        if (layer) {
            layer->show();
            layer->raise();
        }
    relayout();
}

void MainFrame::onAuthState(const AuthState& state)
{
    // unauthorized_ is never reset, so several expired requests in a row give one toast and one
    // relaunch.
    if (state.authorize || unauthorized_)
        return;
    unauthorized_ = true;
    showErrorToast(this, kExpiredLogin);
    auto relaunch = options_.relaunch;
    relaunchTimer_ = clock_.singleShot(kRelaunchDelayMs, [relaunch] {
        if (relaunch)
            runDetached(relaunch());
    });
}

void MainFrame::onRouteChanged()
{
    const RouteDefinition* match = options_.router ? options_.router->match(options_.router->location()) : nullptr;
    // Kept up to date even before the frame is built, since buildFrame passes route_ on to the
    // sidebar and header.
    route_ = match ? std::optional<QString>(match->path) : std::nullopt;
    if (!homeSettings_)
        return;
    // The sidebar stays (scrolled where it was) and highlights the new page.
    if (auto* panel = qobject_cast<SidebarPanel*>(sidebar_->child()))
        panel->setCurrentRoute(route_);
    else
        rebuildSidebar();
    header_->setRoute(route_);
}

void MainFrame::rebuildSidebar()
{
    SidebarActions actions;
    actions.pushRoute = [](const QString& route) { goToPage(route); };
    QPointer<MainFrame> self(this);
    actions.beforeOpen = [self](const QString& route) {
        if (self)
            self->beforeOpen(route);
    };
    std::function<QWidget*()> newDocumentPanel;
    // Left empty without an extension, so SidebarPanel receives no maker rather than one that
    // returns null.
    if (options_.extensions.newDocumentPanel)
        newDocumentPanel = [self]() -> QWidget* {
            return self ? self->options_.extensions.newDocumentPanel(*self) : nullptr;
        };
    sidebar_->setChild(new SidebarPanel(route_, std::move(actions), std::move(newDocumentPanel)));
}

void MainFrame::beforeOpen(const QString& route)
{
    // Entries match on the exact route; several for the same route run in list order.
    for (const auto& entry : options_.extensions.beforeOpen)
        if (entry.route == route && entry.run)
            entry.run(*this);
}

void MainFrame::relayout()
{
    if (spinner_)
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    if (failedView_)
        failedView_->setGeometry(rect());
    if (!homeSettings_)
        return;
    // The bloc's handler leaves the state alone. If it emitted, the listener set in buildFrame
    // would lead back into relayout.
    homeSettings_->add(HomeSettingEventCheckScreenSize{double(width())});
    const MainFrameLayout layout = MainFrameLayout::of(homeSettings_->state(), width());
    const int sidebarWidth = static_cast<int>(layout.sidebarWidth);
    sidebar_->setDuration(layout.durationMs / 1000.0);
    sidebar_->setGeometry(0, 0, sidebarWidth, height());
    // Lies over the sidebar's last 3 pixels: at a width of 210 it starts at 207.
    handle_->setGeometry(sidebarWidth - ResizeHandle::kWidth, 0, ResizeHandle::kWidth, height());
    titleBar_->setGeometry(0, 0, std::max(width(), kMinRowWidth), WindowTitleBar::kHeight);
    header_->setHeaderLead(static_cast<int>(layout.headerLead));
    for (const QPointer<QWidget>& overlay : overlays_)
        if (overlay)
            overlay->setGeometry(rect());
    moveContentTo(layout.contentLeft, layout.durationMs);
}

void MainFrame::moveContentTo(double left, qint64 durationMs)
{
    // -1 marks content not yet placed; real targets are 0 or the sidebar's width. An unchanged
    // target leaves a running move alone, and only the geometry is refreshed below.
    if (contentTarget_ < 0) {
        // The first layout places the content at once.
        contentTarget_ = left;
        contentLeft_ = left;
    } else if (left != contentTarget_) {
        // Starts from where the content is now, not from the old target, so a move cut short by
        // the next one goes on without a jump. From 210 to 64, a curve value of 0.5 puts it at 210
        // - 146 * 0.5 = 137.
        contentFrom_ = contentLeft_;
        contentTarget_ = left;
        contentMove_ = std::make_unique<ClockAnimation>(durationMs);
        const QEasingCurve curve = MainFrameLayout::curve();
        contentMove_->setOnTick([this, curve] {
            contentLeft_ = contentFrom_ + (contentTarget_ - contentFrom_) * curve.valueForProgress(contentMove_->value());
            placeContent();
        });
        contentMove_->forward();
    }
    placeContent();
}

void MainFrame::placeContent()
{
    if (!content_)
        return;
    const int left = static_cast<int>(std::lround(contentLeft_));
    // A window 400 wide still gives the page 500, which runs past the right edge; one lower than
    // the title bar gives height 0 rather than a negative one.
    content_->setGeometry(left, WindowTitleBar::kHeight, std::max(width() - left, kMinRowWidth),
                          std::max(0, height() - WindowTitleBar::kHeight));
}

void MainFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MainFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).surface);
}

} // namespace mofan
