// The screenshot folder asked for on the real clock fails the test, naming the
// picture; on a FakeClock it does not.
#include "support/screenshots.h"

#include "support/fake_app_clock.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

TEST(ScreenshotsOnTheClock, APictureOnTheRealClockFailsNamingIt)
{
    EXPECT_NONFATAL_FAILURE(screenshotPath(QStringLiteral("pane-light.png")), "pane-light.png is taken on the real clock");
    EXPECT_NONFATAL_FAILURE(screenshotDir(), "screenshots_test.cpp is taken on the real clock");
}

class ScreenshotsOnAFakeClock : public FakeAppClock, public ::testing::Test {};

TEST_F(ScreenshotsOnAFakeClock, APictureOnAFakeClockPasses)
{
    EXPECT_TRUE(appClockIsFake());
    EXPECT_TRUE(screenshotPath(QStringLiteral("pane-light.png")).endsWith(QStringLiteral("/pane-light.png")));
}

} // namespace
