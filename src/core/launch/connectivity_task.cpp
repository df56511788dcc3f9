#include "core/launch/connectivity_task.h"

#include "core/launch/launch_context.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/platform/connectivity_monitor.h"
#include "core/registry/service_registry.h"

namespace mofan {

QCoro::Task<> ConnectivityTask::run(LaunchContext& context)
{
    monitor_ = context.registry->get<ConnectivityMonitor>();
    try {
        co_await ConnectivityMonitor::checkConnectivityOnce();
    } catch (...) {
        logError(QStringLiteral("Couldn't check connectivity status. ") + describeException(std::current_exception()));
    }
}

QCoro::Task<> ConnectivityTask::dispose()
{
    if (monitor_)
        monitor_->cancel();
    monitor_.reset();
    co_return;
}

} // namespace mofan
