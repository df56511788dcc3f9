#include "core/launch/launch_app.h"

#include "core/launch/app_launcher.h"
#include "core/launch/launch_options.h"
#include "core/launch/launch_plan.h"
#include "core/registry/service_registry.h"
#include "core/user/user_repository.h"

#include <coroutine>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mofan {

namespace {

// One requested run and the callers waiting for it.
struct RunTicket {
    bool done = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    struct Awaiter {
        std::shared_ptr<RunTicket> ticket;
        bool await_ready() const noexcept { return ticket->done; }
        void await_suspend(std::coroutine_handle<> handle) { ticket->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
};

struct LaunchQueue {
    LaunchPlan plan;
    bool driving = false;
    std::shared_ptr<RunTicket> next; // the run that starts when the current one ends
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

// Runs queued tickets one after another until none is left.
QCoro::Task<> drive()
{
    auto& q = queue();
    q.driving = true;
    while (q.next) {
        auto ticket = std::exchange(q.next, nullptr);
        try {
            co_await runOnce();
        } catch (...) {
            ticket->error = std::current_exception();
        }
        ticket->done = true;
        // Waiters resumed here may request again; they find the queue still
        // driving and join a new ticket that this loop then runs.
        auto waiters = std::exchange(ticket->waiters, {});
        for (auto handle : waiters)
            handle.resume();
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
        q.next = std::make_shared<RunTicket>();
    auto ticket = q.next;
    if (!q.driving) {
        // Starts at once and runs on by itself; errors are kept in the tickets.
        [[maybe_unused]] auto driver = drive();
    }
    // Named first: GCC 12 destroys a braced temporary awaited in place twice.
    RunTicket::Awaiter awaiter{ticket};
    co_await std::move(awaiter);
    if (ticket->error)
        std::rethrow_exception(ticket->error);
}

QCoro::Task<> signOutAndRelaunch()
{
    co_await UserRepository().clearStoredUser();
    co_await launchApp();
}

} // namespace mofan
