#pragma once
// Launch task: starts the user interface. Builds a new root view (appearance
// settings, theme, route table) for this run and shows it in the main window,
// replacing the previous run's; installs the app's observer of state holders.
#include "core/launch/launch_task.h"
#include "shell/root/root_view.h"

#include <functional>

namespace mofan {

class RunAppTask : public LaunchTask {
public:
    // Gives the root view's options for the run (pages and shell frame come
    // from the layers above the shell).
    using OptionsFactory = std::function<RootViewOptions(LaunchContext&)>;

    explicit RunAppTask(OptionsFactory options);

    QString name() const override { return QStringLiteral("RunAppTask"); }
    QCoro::Task<> run(LaunchContext& context) override;

    RootView* rootView() const { return root_; }

private:
    OptionsFactory options_;
    QPointer<RootView> root_;
};

} // namespace mofan
