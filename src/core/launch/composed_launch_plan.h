#pragma once
// A launch plan whose every run is composed anew: right after the registry was
// reset, `compose` makes the run's composition (every part registers its
// services and sets its launch steps), and the run's tasks are the ones the
// composition builds. The composition is kept until the next run replaces it.
#include "core/config/environment.h"
#include "core/launch/launch_plan.h"

#include <functional>
#include <memory>

namespace mofan {

class LaunchComposition;
class ServiceRegistry;
struct LaunchOptions;

using ComposeLaunch =
    std::function<std::shared_ptr<LaunchComposition>(ServiceRegistry&, Environment, std::shared_ptr<LaunchOptions>)>;

LaunchPlan composedLaunchPlan(ComposeLaunch compose, std::function<void()> startBackgroundWork = {});

} // namespace mofan
