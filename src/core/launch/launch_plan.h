#pragma once
// What a launcher run fills in from the layers above the core: the registry's
// contents, the task list and the work started after the tasks. The entry
// point installs the application's plan; tests install their own.
#include "core/config/environment.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class LaunchTask;
class ServiceRegistry;
struct LaunchOptions;

// What the task list is built from.
struct LaunchTaskInputs {
    ServiceRegistry* registry = nullptr;
    Environment environment = Environment::release;
    bool signedIn = false;
    // The application data folder (named, not created).
    QString dataDirectory;
};

struct LaunchPlan {
    // Fills the freshly reset registry. It must register the launcher
    // (registerLauncher), DataPathConfig and UserRepository.
    std::function<QCoro::Task<>(ServiceRegistry&, Environment, std::shared_ptr<LaunchOptions>)> registerDependencies;
    std::function<std::vector<std::shared_ptr<LaunchTask>>(const LaunchTaskInputs&)> buildTasks;
    // Started, not awaited, once every task has run.
    std::function<void()> startBackgroundWork;
};

} // namespace mofan
