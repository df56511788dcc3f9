// The sidebar's vector animation: drawn at the asked height, played once or
// over and over, at its own rate or a lower one, on the app clock.
#include "kit/animation/lottie_view.h"
#include "support/kit_test_util.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

const QString kCover = QStringLiteral("assets/images/lottie/ai_virtual_cover.json");

int opaquePixels(QWidget* w)
{
    const QImage image = test::renderWidget(w);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

class LottieViewTest : public test::WithFakeClock {};

} // namespace

TEST_F(LottieViewTest, PlaysOnceToItsLastFrameAndStops)
{
    LottieView view(kCover, {.height = 20});
    ASSERT_TRUE(view.isLoaded());
    EXPECT_EQ(view.size(), QSize(20, 20));
    ASSERT_GT(view.totalFrames(), 1);
    EXPECT_EQ(view.currentFrame(), 0);
    EXPECT_TRUE(view.isPlaying());
    advance(500);
    EXPECT_GT(view.currentFrame(), 0);
    advance(5000);
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(view.currentFrame(), view.totalFrames() - 1);
    EXPECT_GT(opaquePixels(&view), 0) << "the last frame shows the picture";
}

TEST_F(LottieViewTest, RepeatsAtALowerRateWithoutChangingItsSpeed)
{
    LottieView view(kCover, {.height = 20, .repeat = true, .frameRate = 5});
    std::set<int> shown;
    for (int i = 0; i < 20; ++i) {
        advance(200);
        shown.insert(view.currentFrame());
    }
    EXPECT_TRUE(view.isPlaying()) << "still playing after 4 s";
    // 30 frames a second drawn 5 times a second: every sixth frame.
    for (int frame : shown)
        EXPECT_EQ(frame % 6, 0) << frame;
    EXPECT_GT(shown.size(), 3u);
}

TEST_F(LottieViewTest, AMissingFileShowsNothing)
{
    LottieView view(QStringLiteral("assets/images/lottie/none.json"), {.height = 20});
    EXPECT_FALSE(view.isLoaded());
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(view.width(), 0);
}
