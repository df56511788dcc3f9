#pragma once
// Launch task: makes the registry's connectivity monitor (which starts
// listening) and asks the platform once for the connection state; the answer
// is not used. Disposal cancels the monitor's subscription.
//
// Given the first frame, it waits for it first (at most the wait limit of
// first_frame_wait.h): the platform's network status backends (a plugin of
// each kind, and a D-Bus connection) take several milliseconds to load that
// the first screen does not need. The later launch steps wait with it.
#include "core/launch/launch_task.h"
#include "records/one_shot.h"

#include <memory>
#include <optional>

namespace mofan {

class Clock;
class ConnectivityMonitor;

class ConnectivityTask : public LaunchTask {
public:
    struct Options {
        std::optional<OneShot<>> startAfter;
        // The clock of the wait for startAfter; the app clock when null.
        Clock* clock = nullptr;
    };

    ConnectivityTask();
    explicit ConnectivityTask(Options options);

    QString name() const override { return QStringLiteral("ConnectivityTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

private:
    std::optional<OneShot<>> startAfter_;
    Clock& clock_;
    bool disposed_ = false;
    std::shared_ptr<ConnectivityMonitor> monitor_;
};

} // namespace mofan
