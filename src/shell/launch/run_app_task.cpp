#include "shell/launch/run_app_task.h"

#include "core/state/app_bloc_observer.h"
#include "core/state/bloc_observer.h"
#include "shell/window/main_window.h"

#include <QApplication>

#include <stdexcept>

namespace mofan {

RunAppTask::RunAppTask(OptionsFactory options) : options_(std::move(options)) {}

QCoro::Task<> RunAppTask::run(LaunchContext& context)
{
    if (!QApplication::instance())
        throw std::logic_error("RunAppTask: the application object does not exist");
    RootViewOptions options = options_(context);
    RootView* root = co_await RootView::create(std::move(options));
    setBlocObserver(std::make_shared<AppBlocObserver>());
    auto* window = MainWindow::instance();
    if (!window) {
        delete root;
        throw std::logic_error("RunAppTask: the main window has not been set up");
    }
    window->setContent(root);
    root_ = root;
}

} // namespace mofan
