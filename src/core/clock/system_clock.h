#pragma once
// The real clock: wall time from the system, timers from Qt's event loop.
#include "core/clock/clock.h"

namespace mofan {

class SystemClock : public Clock {
public:
    SystemClock();
    ~SystemClock() override;

    qint64 nowMs() const override;
    TimerHandle singleShot(qint64 ms, std::function<void()> fn) override;
    TimerHandle periodic(qint64 ms, std::function<void()> fn) override;

private:
    class Host;
    std::shared_ptr<Host> host_;
};

} // namespace mofan
