#pragma once
// One launcher run builds the application for one signed-in user, or none:
// it disposes the previous run's tasks, resets and refills the service
// registry, finds out whether a user is signed in and runs the launch tasks.
// The launcher itself lives in the registry as a lazy singleton whose disposal
// disposes its tasks, so at most one exists at a time.
#include "core/launch/launch_context.h"
#include "core/launch/launch_plan.h"
#include "core/launch/launch_result.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace mofan {

class LaunchTask;
class ServiceRegistry;
struct LaunchOptions;

// The task list changed while it was being walked.
class ConcurrentModificationError : public std::runtime_error {
public:
    ConcurrentModificationError() : std::runtime_error("Concurrent modification during iteration") {}
};

class AppLauncher : public std::enable_shared_from_this<AppLauncher> {
public:
    explicit AppLauncher(LaunchContext context);

    LaunchContext& context() { return context_; }
    const std::vector<std::shared_ptr<LaunchTask>>& tasks() const { return tasks_; }
    void addTasks(std::vector<std::shared_ptr<LaunchTask>> tasks);

    // Awaits each task's run in list order with the launcher's context.
    QCoro::Task<> runTasks();
    // Awaits each task's dispose in list order, then empties the list. A
    // failing dispose does not stop the others; the first error is rethrown
    // once the list is empty.
    QCoro::Task<> dispose();

    // One whole run. A failing task ends it: the remaining tasks do not run,
    // the background work does not start and the error reaches the caller.
    static QCoro::Task<LaunchResult> launch(std::shared_ptr<LaunchOptions> options, Environment environment,
                                            LaunchPlan plan, ServiceRegistry& registry);

private:
    LaunchContext context_;
    std::vector<std::shared_ptr<LaunchTask>> tasks_;
};

// The first two registrations of every run: the run's options (a factory
// handing out this object) and the launcher (a lazy singleton made with a new
// context of registry and environment, disposed with its tasks).
void registerLauncher(ServiceRegistry& registry, Environment environment, std::shared_ptr<LaunchOptions> options);

} // namespace mofan
