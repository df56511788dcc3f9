#pragma once
// Handed to every launch task: the service registry and the run environment.
#include "core/config/environment.h"

namespace mofan {

class ServiceRegistry;

struct LaunchContext {
    ServiceRegistry* registry = nullptr;
    Environment environment = Environment::release;
};

} // namespace mofan
