#pragma once
// The app clock a FakeClock for as long as the object lives, for fixtures
// whose environment does not fake it: listed as the first base, it is in
// place before the environment makes anything that reads the clock, and goes
// after it.
//
//   class PaneScreenshots : public test::FakeAppClock, public PaneEnv, ... {};
//   fakeClock->advance(400);   // a dialog's fade
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"

#include <memory>

namespace mofan::test {

class FakeAppClock {
protected:
    FakeAppClock() { Clock::setInstance(fakeClock); }
    ~FakeAppClock() { Clock::setInstance(nullptr); }
    FakeAppClock(const FakeAppClock&) = delete;
    FakeAppClock& operator=(const FakeAppClock&) = delete;

    std::shared_ptr<FakeClock> fakeClock = std::make_shared<FakeClock>();
};

} // namespace mofan::test
