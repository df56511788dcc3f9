/*
 * Connects the shell to a launch run in stages. registerShell() puts the services in the registry
 * at once, but hands over the launch steps as functions that make their tasks when called. The
 * interface step copies the contributions and passes them to shellRootViewOptions(), whose
 * callbacks in turn build the main frame through buildShellFrame(). The registry and the clock
 * travel along this path as plain pointers, so both must outlive the interface built from them.
 */
#include "shell/register_shell.h"

#include "core/account/points_bloc.h"
#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/launch/launch_app.h"
#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "core/update/app_updater.h"
#include "kit/dialogs/dialog_insufficient_points_presenter.h"
#include "kit/feedback/window_toast_presenter.h"
#include "platform/files/file_picker_service.h"
#include "shell/composition/app_composition.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "shell/launch/hot_key_reset_task.h"
#include "shell/launch/localization_task.h"
#include "shell/launch/run_app_task.h"
#include "shell/launch/window_state_store.h"
#include "shell/launch/window_task.h"
#include "shell/main_frame/main_frame.h"
#include "shell/root/root_view.h"

#include <QDesktopServices>
#include <QUrl>

namespace mofan {

namespace {

const QString kShellWindowTitle = QStringLiteral("墨帆");

// Reduces the profile request to yes or no: the profile itself is dropped, and anything but a
// right result gives false.
QCoro::Task<bool> shellProfileAvailable(std::shared_ptr<UserRepository> repository)
{
    const auto profile = co_await repository->getCurrentUserProfile();
    co_return profile.isRight();
}

// Keeps the repository alive while its request runs.
QCoro::Task<Result<Ref<UserInfo>>> shellFetchProfile(std::shared_ptr<UserRepository> repository)
{
    co_return co_await repository->getCurrentUserProfile();
}

MainFrame* buildShellFrame(const ShellContributions& contributions, ServiceRegistry& registry, Clock& clock,
                           RootView& root, QWidget* content)
{
    // The profile callback stored in the options runs after this function has returned. It keeps
    // the registry's address and looks the repository up on each call.
    ServiceRegistry* r = &registry;
    MainFrameOptions options;
    options.router = root.router();
    options.appearance = root.appearanceSettings();
    // The expired-login bloc is optional: without a registration options.auth keeps its default,
    // and get() is not called.
    if (registry.isRegistered<AuthBloc>())
        options.auth = registry.get<AuthBloc>();
    options.loadProfile = [r] { return shellFetchProfile(r->get<UserRepository>()); };
    options.relaunch = [] { return launchApp(); };
    options.checkForceUpdate = [](QWidget* frame) { return checkForceUpdate(frame); };
    options.clock = &clock;
    options.extensions = contributions.frameExtensions(root);
    return new MainFrame(content, std::move(options));
}

} // namespace

RootViewOptions shellRootViewOptions(std::shared_ptr<const ShellContributions> contributions,
                                     ServiceRegistry& registry, Clock& clock)
{
    ServiceRegistry* r = &registry;
    Clock* frameClock = &clock;
    RootViewOptions options;
    // The store is fetched right here, so it must be registered before the options are built. The
    // user repository is looked up only when the profile check runs.
    options.store = registry.get<KeyValueStore>();
    options.profileAvailable = [r] { return shellProfileAvailable(r->get<UserRepository>()); };
    options.pages = contributions->pages;
    options.provideHolders = [contributions](RootView& root) { contributions->provideAppHolders(root); };
    // Shares ownership of the contributions, so they live as long as this factory does, while the
    // registry and the clock are only pointed to.
    options.shellFactory = [contributions, r, frameClock](RootView& root, QWidget* content) -> QWidget* {
        return buildShellFrame(*contributions, *r, *frameClock, root, content);
    };
    return options;
}

void registerShell(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    registry.registerFactory<FilePickerService>([] { return std::make_shared<FilePickerService>(); });
    // How the widget-free services show their error toasts.
    registry.registerSingleton<ToastPresenter>(std::make_shared<WindowToastPresenter>());
    // How the balance check tells that the points are used up.
    registry.registerSingleton<InsufficientPointsPresenter>(std::make_shared<DialogInsufficientPointsPresenter>());
    // Where the updater sends the download address of a newer version.
    AppUpdater::instance().setOpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); });

    // Loads the balance when first read (the header's user area reads it at once).
    app.addFrameHolders([](const FrameContext& at, const Ref<UserInfo>&) {
        // Goes into the frame's own holders, not the root view's, so the balance belongs to one
        // frame. The first event is added inside the maker, which means that a bloc is never
        // handed out without its loading having been asked for.
        at.frame.holders().provide<PointsBloc>([] {
            auto points = std::make_shared<PointsBloc>();
            points->add(UserEventInitial{});
            return points;
        });
    });

    // A pointer to the run's clock, copied into the steps below; the interface step passes it on
    // to the main frame, so the clock has to last as long as that frame.
    Clock* clock = &app.clock();
    app.setLaunchTask(LaunchStep::localization,
                      [](const LaunchTaskInputs&) { return std::make_shared<LocalizationTask>(); });
    app.setLaunchTask(LaunchStep::window, [clock](const LaunchTaskInputs& inputs) {
        // The store comes from the inputs given to the step, so it is looked up when the window
        // task is made and not during registration.
        auto stateStore = std::make_shared<WindowStateStore>(inputs.registry->get<KeyValueStore>());
        return std::make_shared<WindowTask>(kShellWindowTitle, inputs.signedIn, stateStore, *clock);
    });
    app.setLaunchTask(LaunchStep::hotKeyReset,
                      [](const LaunchTaskInputs&) { return std::make_shared<HotKeyResetTask>(); });
    // Made once every part has contributed; the root view keeps a copy of
    // the contributions, so it never reaches back into this run's composition.
    app.setLaunchTask(LaunchStep::userInterface, [&app, clock](const LaunchTaskInputs&) {
        // The outer function reads the composition through a reference, so the composition must
        // still exist when this step is made. Whatever is contributed after this copy does not
        // reach the interface. The inner function holds just the copy and the clock, and takes the
        // registry from the launch context.
        auto contributions = std::make_shared<const ShellContributions>(app.contributions());
        return std::make_shared<RunAppTask>([contributions, clock](LaunchContext& context) {
            return shellRootViewOptions(contributions, *context.registry, *clock);
        });
    });
}

} // namespace mofan
