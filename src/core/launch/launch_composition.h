#pragma once
// What one launcher run is composed of, widget-free: the run's registry,
// environment and options, the clock its timers use, the first-frame signal,
// and the task of each launch step. Every part of the application registers
// its services in the registry and sets the steps it owns; the run then takes
// its tasks from here in step order. A new composition is made for every run,
// right after the registry was reset.
#include "core/config/environment.h"
#include "core/launch/launch_plan.h"
#include "core/launch/launch_step.h"
#include "records/one_shot.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mofan {

class Clock;
class LaunchTask;
class ServiceRegistry;
struct LaunchOptions;

// What the caller of a run may hand in.
struct LaunchCompositionOptions {
    // The clock of the launch timers and of the frame; the app clock when null.
    Clock* clock = nullptr;
    // Completes with the first frame on screen; work that must not slow it
    // down waits for it.
    std::optional<OneShot<>> firstFrame;
};

class LaunchComposition {
public:
    using Options = LaunchCompositionOptions;

    // Makes a step's task once the run knows whether a user is signed in and
    // where the data folder is.
    using TaskMaker = std::function<std::shared_ptr<LaunchTask>(const LaunchTaskInputs&)>;

    LaunchComposition(ServiceRegistry& registry, Environment environment, std::shared_ptr<LaunchOptions> launchOptions,
                      Options options = {});
    virtual ~LaunchComposition();
    LaunchComposition(const LaunchComposition&) = delete;
    LaunchComposition& operator=(const LaunchComposition&) = delete;

    ServiceRegistry& registry() const { return registry_; }
    Environment environment() const { return environment_; }
    const std::shared_ptr<LaunchOptions>& launchOptions() const { return launchOptions_; }
    Clock& clock() const { return clock_; }
    // The caller's first-frame signal; none where the interface step does not
    // run (unit tests), since no frame would come.
    std::optional<OneShot<>> firstFrame() const;

    // Sets the task of a step; a later call replaces an earlier one.
    void setLaunchTask(LaunchStep step, TaskMaker maker);
    bool hasLaunchTask(LaunchStep step) const;

    // The tasks of the steps that run in the inputs' environment, in step
    // order; a step nobody set is skipped.
    std::vector<std::shared_ptr<LaunchTask>> buildLaunchTasks(const LaunchTaskInputs& inputs) const;

private:
    ServiceRegistry& registry_;
    Environment environment_;
    std::shared_ptr<LaunchOptions> launchOptions_;
    Options options_;
    Clock& clock_;
    std::array<TaskMaker, kLaunchSteps.size()> makers_;
};

} // namespace mofan
