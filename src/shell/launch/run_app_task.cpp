/*
 * Prepares notifications, builds the root view from the options factory and hands it to the main
 * window. The application object and the main window must both exist by then; without either the
 * run throws.
 */
#include "shell/launch/run_app_task.h"

#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "core/state/app_bloc_observer.h"
#include "core/state/bloc_observer.h"
#include "platform/notifications/desktop_notifications.h"
#include "shell/window/main_window.h"

#include <QApplication>

#include <stdexcept>

namespace mofan {

RunAppTask::RunAppTask(OptionsFactory options) : options_(std::move(options)) {}

QCoro::Task<> RunAppTask::run(LaunchContext& context)
{
    if (!QApplication::instance())
        throw std::logic_error("RunAppTask: the application object does not exist");
    // Desktop notifications first; the look-up answers later and never holds
    // up the start (a desktop without the service just has none).
    if (context.registry) {
        // A registry that already holds the service keeps it, so a repeated run sets up the same
        // object again.
        if (!context.registry->isRegistered<DesktopNotifications>())
            context.registry->registerSingleton<DesktopNotifications>(std::make_shared<DesktopNotifications>());
        context.registry->get<DesktopNotifications>()->setup(
            {QStringLiteral("tidewell"), QStringLiteral("requireCreate")});
    }
    RootViewOptions options = options_(context);
    RootView* root = co_await RootView::create(std::move(options));
    setBlocObserver(std::make_shared<AppBlocObserver>());
    auto* window = MainWindow::instance();
    if (!window) {
        // No window has taken the root view yet, so it must be deleted here before the exception
        // leaves.
        delete root;
        throw std::logic_error("RunAppTask: the main window has not been set up");
    }
    window->setContent(root);
    // Held as a QPointer, which turns null when the view is destroyed.
    root_ = root;
}

} // namespace mofan
