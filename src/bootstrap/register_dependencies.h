#pragma once
// Everything the service registry holds for one launcher run, registered in
// this order after every reset: the run's options and the launcher, the core
// services, the account group, the notification and task group and the
// settings group. Factories make a new object per lookup, singletons are made
// here, lazy singletons at their first lookup.
#include "core/config/environment.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class DatabaseManager;
class ServiceRegistry;
struct LaunchOptions;

QCoro::Task<> registerDependencies(ServiceRegistry& registry, Environment environment,
                                   std::shared_ptr<LaunchOptions> options);

// Key-value store, file picker, data-path settings (the test variant in
// `unitTest`), image clipboard and the process-wide DatabaseManager.
void registerCoreServices(ServiceRegistry& registry, Environment environment);

// The one DatabaseManager of the process, made at its first use and never
// replaced, so databases opened by an earlier run stay open across relaunches.
std::shared_ptr<DatabaseManager> processDatabaseManager();

} // namespace mofan
