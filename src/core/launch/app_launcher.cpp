/*
 * Runs a launch as one fixed sequence: the old launcher's tasks are disposed, the registry is
 * reset and refilled, the data folder and sign-in state are read, and the plan's tasks run on a
 * new launcher. The registry holds the launcher between runs, which is how the next launch finds
 * the previous tasks. Tasks run one at a time in list order and share the launcher's context, and
 * the list must keep its size while it is walked.
 */
#include "core/launch/app_launcher.h"

#include "core/account/user_repository.h"
#include "core/launch/data_path_config.h"
#include "core/launch/launch_options.h"
#include "core/launch/launch_task.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/registry/service_registry.h"

namespace mofan {

AppLauncher::AppLauncher(LaunchContext context) : context_(context) {}

void AppLauncher::addTasks(std::vector<std::shared_ptr<LaunchTask>> tasks)
{
    tasks_.insert(tasks_.end(), std::make_move_iterator(tasks.begin()), std::make_move_iterator(tasks.end()));
}

QCoro::Task<> AppLauncher::runTasks()
{
    // Holds the launcher alive while the coroutine is suspended, since a registry reset may drop
    // the other owner. The launcher must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto task = tasks_[i];
        co_await task->run(context_);
        // Compares sizes only: with 3 tasks, one that adds a fourth makes this throw as soon as
        // its own run ends.
        if (tasks_.size() != count)
            throw ConcurrentModificationError();
    }
}

QCoro::Task<> AppLauncher::dispose()
{
    auto self = shared_from_this();
    const std::size_t count = tasks_.size();
    std::exception_ptr firstError;
    for (std::size_t i = 0; i < count; ++i) {
        auto task = tasks_[i];
        // A task that fails to dispose must not keep the later ones (and their
        // timers) alive, nor be disposed again by the next launch.
        try {
            co_await task->dispose();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
        if (tasks_.size() != count)
            throw ConcurrentModificationError();
    }
    // Emptied before rethrowing, so a second dispose finds nothing to do.
    tasks_.clear();
    if (firstError)
        std::rethrow_exception(firstError);
}

QCoro::Task<LaunchResult> AppLauncher::launch(std::shared_ptr<LaunchOptions> options, Environment environment,
                                              LaunchPlan plan, ServiceRegistry& registry)
{
    if (registry.isReady<AppLauncher>()) {
        try {
            auto previous = registry.get<AppLauncher>();
            co_await previous->dispose();
        } catch (...) {
            logError(QStringLiteral("AppLauncher dispose error: ") + describeException(std::current_exception()));
        }
    }

    // The reset must come after the old tasks' disposal, and everything fetched below relies on
    // registerDependencies having refilled the registry.
    co_await registry.reset();
    co_await plan.registerDependencies(registry, environment, options);

    const QString dataDirectory = co_await registry.get<DataPathConfig>()->dataPath();

    bool signedIn = false;
    try {
        const auto profile = co_await registry.get<UserRepository>()->getCurrentUserProfile();
        signedIn = profile.isRight();
    } catch (...) {
        signedIn = false; // any failure means signed out
    }

    auto launcher = registry.get<AppLauncher>();
    launcher->addTasks(plan.buildTasks(LaunchTaskInputs{&registry, environment, signedIn, dataDirectory}));
    co_await launcher->runTasks();

    if (plan.startBackgroundWork)
        plan.startBackgroundWork();
    co_return LaunchResult{};
}

void registerLauncher(ServiceRegistry& registry, Environment environment, std::shared_ptr<LaunchOptions> options)
{
    registry.registerFactory<LaunchOptions>([options] { return options; });
    // The factory keeps a plain pointer, so the registry must outlive every launcher it makes.
    ServiceRegistry* registryPointer = &registry;
    registry.registerLazySingleton<AppLauncher>(
        [registryPointer, environment] {
            return std::make_shared<AppLauncher>(LaunchContext{registryPointer, environment});
        },
        [](std::shared_ptr<AppLauncher> launcher) { return launcher->dispose(); });
}

} // namespace mofan
