// Lottie playback: a real animation file drawn by rlottie, frames on the app
// clock only while playing and shown, and the placeholder for anything that
// cannot be played.
#include "platform/lottie/lottie_view.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "support/kit_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace mofan {
namespace {

// A red square over the whole 100 by 100 canvas, 30 frames at 30 per second.
constexpr char kRedSquare[] = R"({"v":"5.5.2","fr":30,"ip":0,"op":30,"w":100,"h":100,"nm":"square","ddd":0,
"assets":[],"layers":[{"ddd":0,"ind":1,"ty":4,"nm":"box","sr":1,"ao":0,"ip":0,"op":30,"st":0,"bm":0,
"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[50,50,0]},"a":{"a":0,"k":[0,0,0]},
"s":{"a":0,"k":[100,100,100]}},
"shapes":[{"ty":"gr","nm":"g","it":[
{"ty":"rc","nm":"r","d":1,"s":{"a":0,"k":[100,100]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":0}},
{"ty":"fl","nm":"f","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1},
{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},
"o":{"a":0,"k":100},"sk":{"a":0,"k":0},"sa":{"a":0,"k":0}}]}]}]})";

// Each test gets its own temporary folder holding the square animation, and time moves only
// through advance(), so frame numbers can be checked exactly.
class LottieViewTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its file.
        ASSERT_TRUE(dir_.isValid());
        QFile file(dir_.filePath("square.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes reach the disk when the local QFile is destroyed at the end of SetUp, before a
        // test loads the path.
        file.write(kRedSquare);
    }

    QString squarePath() const { return dir_.filePath("square.json"); }

    QTemporaryDir dir_;
};

TEST_F(LottieViewTest, DrawsTheAnimationFittedIntoItsBox)
{
    LottieView view;
    view.resize(200, 100);
    view.setFile(squarePath());
    ASSERT_TRUE(view.isLoaded());
    EXPECT_EQ(view.frameCount(), 30);
    // The 100 by 100 canvas fits a 200 by 100 view at scale 1, which leaves (200 - 100) / 2 = 50
    // pixels on the left.
    EXPECT_EQ(view.animationRect(), QRect(50, 0, 100, 100)) << "kept square, centred";

    // Of 60 by 300 the width is the tighter limit, so the square canvas comes out 60 by 60.
    view.setAnimationSize(QSize(60, 300));
    EXPECT_EQ(view.animationRect().size(), QSize(60, 60)) << "the asked size shrinks to the view";

    const QImage image = test::renderWidget(&view);
    const QRect drawn = view.animationRect();
    EXPECT_TRUE(test::sameColor(image.pixelColor(drawn.center()), Qt::red));
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0) << "nothing outside the animation";
}

TEST_F(LottieViewTest, FramesRunOnlyWhilePlayingAndShown)
{
    LottieView view;
    view.resize(100, 100);
    view.setFile(squarePath());
    view.show();
    advance(1000);
    EXPECT_EQ(view.frame(), 0) << "not playing";

    view.setPlaying(true);
    // 30 frames a second, drawn every 33 ms: the fourth drawing (132 ms in)
    // shows frame 3.
    advance(132);
    EXPECT_EQ(view.frame(), 3);
    // Now 1132 ms have been played. The latest drawing was the 34th, at 34 x 33 = 1122 ms, which
    // is frame 33, and 33 modulo 30 is 3 again.
    advance(1000);
    EXPECT_EQ(view.frame(), 3) << "the frames wrap around after a second";

    // The view is still set to playing here, so only being hidden holds the frame.
    view.hide();
    advance(1000);
    EXPECT_EQ(view.frame(), 3) << "hidden";
    view.show();
    // No time passes between showing and stopping, so the frame is still 3 when the clock moves
    // on.
    view.setPlaying(false);
    advance(1000);
    EXPECT_EQ(view.frame(), 3) << "stopped holds its frame";
    EXPECT_EQ(clock->activeTimerCount(), 0u);
}

TEST_F(LottieViewTest, WhatCannotBePlayedShowsThePlaceholder)
{
    QFile notLottie(dir_.filePath("other.json"));
    ASSERT_TRUE(notLottie.open(QIODevice::WriteOnly));
    notLottie.write(R"({"hello":"world"})");
    // The QFile lives until the end of the test, so it is closed by hand to put its contents on
    // disk before a case loads it.
    notLottie.close();

    struct Case {
        const char* name;
        std::function<void(LottieView&)> load;
    };
    // The square file plays when given to setFile, so its refusal by setAsset comes from where it
    // lies and not from what it holds.
    const std::vector<Case> cases = {
        {"a missing shipped animation", [](LottieView& v) { v.setAsset("assets/images/lottie/not_shipped.json"); }},
        {"a path outside the assets", [this](LottieView& v) { v.setAsset(squarePath()); }},
        {"a file that is no animation", [&](LottieView& v) { v.setFile(notLottie.fileName()); }},
        {"nothing", [](LottieView& v) { v.setAsset(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LottieView view;
        view.resize(100, 100);
        c.load(view);
        EXPECT_FALSE(view.isLoaded());
        // Playing is requested after the failed load and before showing, so both conditions for
        // running are met and only the missing animation keeps the timer from starting.
        view.setPlaying(true);
        view.show();
        EXPECT_EQ(clock->activeTimerCount(), 0u) << "nothing to play";
        const QImage image = test::renderWidget(&view);
        const FixedColors& colors = themeOf(&view).fixedColors;
        EXPECT_TRUE(test::sameColor(image.pixelColor(50, 38), colors.imageFallback, 40)) << "the head";
        EXPECT_GT(image.pixelColor(50, 8).alpha(), 0) << "the round backdrop";
        // The corner point lies about 68 pixels from the centre (48 across and 48 down), beyond
        // the radius of 50 that a circle in this view can have at most.
        EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0) << "outside the circle";
    }
}


// The sidebar's decoration: the shipped animation at a given height, once to
// its last frame or over and over at a lower drawing rate.
const QString kCover = QStringLiteral("assets/images/lottie/ai_virtual_cover.json");

TEST_F(LottieViewTest, PlaysOnceToItsLastFrameAndStops)
{
    LottieView view;
    view.setAsset(kCover);
    ASSERT_TRUE(view.isLoaded());
    EXPECT_EQ(view.widthForHeight(20), 20);
    view.setFixedSize(20, 20);
    view.setRepeat(false);
    view.setPlaying(true);
    test::showActive(&view);
    // With a single frame the later check for a frame above 0 could not hold, so the test stops
    // here.
    ASSERT_GT(view.frameCount(), 1);
    EXPECT_EQ(view.frame(), 0);
    advance(500);
    EXPECT_GT(view.frame(), 0);
    // In all 5.5 seconds pass, which must outlast the shipped animation. Without repeat the frame
    // stays on the last index, frameCount() - 1, instead of wrapping to 0.
    advance(5000);
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(view.frame(), view.frameCount() - 1);
    const QImage image = test::renderWidget(&view);
    int opaque = 0;
    // Counts the pixels that are not fully transparent; one is enough, since the exact picture
    // belongs to the asset.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 0) << "the last frame shows the picture";
}

TEST_F(LottieViewTest, RepeatsAtALowerRateWithoutChangingItsSpeed)
{
    LottieView view;
    view.setAsset(kCover);
    view.setFixedSize(20, 20);
    view.setFrameRate(5);
    view.setPlaying(true);
    test::showActive(&view);
    std::set<int> shown;
    // Each step of 200 ms spans one drawing at 5 per second, and 200 ms of a 30 frame per second
    // animation is 6 frames: 6, 12, 18 and so on. Frames after a wrap stay multiples of 6 only if
    // the frame count is one too, which matters when the asset is replaced.
    for (int i = 0; i < 20; ++i) {
        advance(200);
        shown.insert(view.frame());
    }
    EXPECT_TRUE(view.isPlaying()) << "still playing after 4 s";
    // 30 frames a second drawn 5 times a second: every sixth frame.
    for (int frame : shown)
        EXPECT_EQ(frame % 6, 0) << frame;
    // A view stuck on frame 0 would pass the check for multiples of 6, so several different frames
    // are required as well; the set drops repeats.
    EXPECT_GT(shown.size(), 3u);
}

TEST_F(LottieViewTest, ADecorationThatCannotBePlayedShowsNothing)
{
    LottieView view;
    view.resize(20, 20);
    // With the placeholder turned off, a failed load must leave the whole picture transparent,
    // unlike the grey-box case above where the backdrop and head are drawn.
    view.setPlaceholderShown(false);
    view.setAsset(QStringLiteral("assets/images/lottie/none.json"));
    view.setPlaying(true);
    EXPECT_FALSE(view.isLoaded());
    const QImage image = test::renderWidget(&view);
    // The fatal check leaves the test at the first painted pixel instead of reporting up to 400 of
    // them.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
}

} // namespace
} // namespace mofan
