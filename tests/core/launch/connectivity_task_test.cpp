// The connectivity step leaves the first frame alone: it makes the monitor
// once the frame is on screen, after the wait limit when no frame comes, at
// once when it is given none, and not at all once disposed while waiting.
#include "core/clock/fake_clock.h"
#include "core/launch/connectivity_task.h"
#include "core/launch/first_frame_wait.h"
#include "core/launch/launch_context.h"
#include "core/platform/connectivity_monitor.h"
#include "support/async.h"
#include "support/scoped_registry.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// The ways the wait can end. The test takes each through the same loop body and prints its number,
// 0 to 3 in this order, when a check fails.
enum class FrameCase { painted, neverComes, noneGiven, disposedWhileWaiting };

} // namespace

TEST(ConnectivityTaskTest, TheMonitorIsMadeOnlyAfterTheFirstFrame)
{
    for (const FrameCase frameCase :
         {FrameCase::painted, FrameCase::neverComes, FrameCase::noneGiven, FrameCase::disposedWhileWaiting}) {
        SCOPED_TRACE(static_cast<int>(frameCase));
        // A fresh registry for each case, so a monitor made in one case cannot satisfy the next.
        test::ScopedRegistry registry;
        bool made = false;
        // The singleton is lazy, so the flag turns true at the moment something first asks for the
        // monitor.
        registry->registerLazySingleton<ConnectivityMonitor>([&made] {
            made = true;
            return std::make_shared<ConnectivityMonitor>();
        });
        FakeClock clock;
        OneShot<> frame;
        ConnectivityTask::Options options;
        if (frameCase != FrameCase::noneGiven)
            options.startAfter = frame;
        options.clock = &clock;
        ConnectivityTask task(std::move(options));
        LaunchContext context{&*registry, Environment::release};

        bool done = false;
        // The lambda captures nothing and takes pointers as parameters, which are copied into the
        // coroutine's frame; it therefore does not depend on the lambda object staying alive.
        auto run = [](ConnectivityTask* t, LaunchContext* c, bool* finished) -> QCoro::Task<> {
            co_await t->run(*c);
            *finished = true;
        };
        auto running = run(&task, &context, &done);
        // Gives the task a chance to load the monitor too early before the flags are checked.
        mofan::test::processPendingEvents();
        if (frameCase == FrameCase::noneGiven) {
            ASSERT_TRUE(pumpUntil([&] { return done; }));
            EXPECT_TRUE(made);
            continue;
        }
        EXPECT_FALSE(made) << "nothing loaded before the first frame";
        EXPECT_FALSE(done) << "the later steps wait too";
        switch (frameCase) {
        case FrameCase::painted:
            frame.complete();
            break;
        case FrameCase::neverComes:
            // Tests the limit from both sides: one millisecond short of it nothing may happen, and
            // the next millisecond ends the wait.
            clock.advance(kFirstFrameWaitLimitMs - 1);
            mofan::test::processPendingEvents();
            EXPECT_FALSE(done);
            clock.advance(1);
            break;
        default:
            // Disposes while run() is suspended, then lets the frame arrive. run() must still
            // finish, or the later steps would hang, but without making the monitor.
            mofan::test::runTask(task.dispose());
            frame.complete();
            break;
        }
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(made, frameCase != FrameCase::disposedWhileWaiting);
        // In the disposed case this is the second call, so dispose() has to bear being repeated.
        mofan::test::runTask(task.dispose());
    }
}
