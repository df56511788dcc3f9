#include "core/launch/launch_app.h"

#include "core/account/user_repository.h"
#include "core/launch/app_launcher.h"
#include "core/launch/launch_options.h"
#include "core/launch/launch_plan.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "records/one_shot.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace mofan {

namespace {

struct LaunchQueue {
    LaunchPlan plan;
    bool driving = false;
    std::optional<OneShot<>> next; // the run that starts when the current one ends; its callers wait on it
};

LaunchQueue& queue()
{
    static LaunchQueue q;
    return q;
}

QCoro::Task<> runOnce()
{
    auto& q = queue();
    if (!q.plan.registerDependencies || !q.plan.buildTasks)
        throw std::logic_error("launchApp: no launch plan installed");
    co_await AppLauncher::launch(std::make_shared<LaunchOptions>(), detectEnvironment(), q.plan,
                                 ServiceRegistry::instance());
}

// Starts the requested runs one after another until none is left.
QCoro::Task<> drive()
{
    auto& q = queue();
    q.driving = true;
    while (q.next) {
        OneShot<> run = *std::exchange(q.next, std::nullopt);
        std::exception_ptr error;
        try {
            co_await runOnce();
        } catch (...) {
            error = std::current_exception();
        }
        // Waiters resumed here may request again; they find the queue still
        // driving and join a new run that this loop then starts.
        if (error)
            run.fail(error);
        else
            run.complete();
    }
    q.driving = false;
}

} // namespace

void setLaunchPlan(LaunchPlan plan)
{
    queue().plan = std::move(plan);
}

bool isLaunchRunning()
{
    return queue().driving;
}

QCoro::Task<> launchApp()
{
    auto& q = queue();
    if (!q.next)
        q.next.emplace();
    OneShot<> run = *q.next;
    // Starts at once; the errors of runs go to their waiters.
    if (!q.driving)
        runDetached(drive());
    co_await run;
}

QCoro::Task<> signOutAndRelaunch(LaunchAppFn relaunch)
{
    const auto repository = ServiceRegistry::instance().get<UserRepository>();
    co_await repository->clearStoredUser();
    if (relaunch)
        co_await relaunch();
}

} // namespace mofan
