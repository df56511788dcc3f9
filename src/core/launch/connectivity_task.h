#pragma once
// Launch task: makes the registry's connectivity monitor (which starts
// listening) and asks the platform once for the connection state; the answer
// is not used. Disposal cancels the monitor's subscription.
#include "core/launch/launch_task.h"

#include <memory>

namespace mofan {

class ConnectivityMonitor;

class ConnectivityTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("ConnectivityTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

private:
    std::shared_ptr<ConnectivityMonitor> monitor_;
};

} // namespace mofan
