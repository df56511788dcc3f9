/*
 * Waits for the first frame if given one, then takes the connectivity monitor from the registry
 * and checks the connection once. Disposal may come during that wait, so a flag tells the resumed
 * run to stop.
 */
#include "core/launch/connectivity_task.h"

#include "core/clock/clock.h"
#include "core/launch/first_frame_wait.h"
#include "core/launch/launch_context.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/platform/connectivity_monitor.h"
#include "core/registry/service_registry.h"

namespace mofan {

ConnectivityTask::ConnectivityTask() : ConnectivityTask(Options{}) {}

ConnectivityTask::ConnectivityTask(Options options)
    : startAfter_(std::move(options.startAfter)), clock_(options.clock ? *options.clock : Clock::instance())
{
}

QCoro::Task<> ConnectivityTask::run(LaunchContext& context)
{
    // Copied before the wait so that the context reference is not needed after it.
    ServiceRegistry* registry = context.registry;
    co_await afterFirstFrame(startAfter_, clock_);
    // A task disposed while it waited (a relaunch) makes nothing.
    if (disposed_)
        co_return;
    monitor_ = registry->get<ConnectivityMonitor>();
    try {
        co_await ConnectivityMonitor::checkConnectivityOnce();
    } catch (...) {
        logError(QStringLiteral("Couldn't check connectivity status. ") + describeException(std::current_exception()));
    }
}

QCoro::Task<> ConnectivityTask::dispose()
{
    disposed_ = true;
    // Still null when the task is disposed before its wait ended.
    if (monitor_)
        monitor_->cancel();
    monitor_.reset();
    co_return;
}

} // namespace mofan
