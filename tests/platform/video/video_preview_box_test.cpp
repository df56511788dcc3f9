// The video preview plays a real file through libmpv and draws its frames.
#include "platform/video/mpv_player.h"
#include "platform/video/video_preview_box.h"
#include "support/async.h"
#include "support/widget_images.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace mofan {
namespace {

// A two-second red test clip made with the FFmpeg command-line tool.
QString makeClip(const QTemporaryDir& dir)
{
    // An empty path is this helper's way to say that no clip could be made; the test then skips
    // instead of failing.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess process;
    // The lavfi source generates the picture itself, so no input file is needed: 2 seconds at 10
    // frames each, 20 frames in all. yuv420p halves the colour planes in both directions and so
    // needs even sizes, which 64 x 36 has.
    process.start(ffmpeg, {"-loglevel", "error", "-f", "lavfi", "-i", "color=c=red:s=64x36:d=2:r=10", "-pix_fmt",
                           "yuv420p", "-y", path});
    // waitForFinished() is also false when the program did not start or took over 30 seconds, so
    // the exit code is looked at only after a finished run.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return path;
}

TEST(VideoPreviewBox, PlaysTheClipFittedOnBlackAndPausesOnRequest)
{
    QTemporaryDir dir;
    const QString clip = makeClip(dir);
    if (clip.isEmpty())
        GTEST_SKIP() << "ffmpeg is not available";

    QWidget window;
    window.resize(320, 400);
    // The window is the box's parent and deletes it, so the raw pointer is valid as long as the
    // window is.
    auto* box = new VideoPreviewBox(QUrl::fromLocalFile(clip).toString(), &window);
    box->resize(box->sizeHint());
    window.show();
    ASSERT_TRUE(box->player()->isValid());
    EXPECT_EQ(box->sizeHint(), QSize(320, 180)) << "as wide as the window, 9/16 of that high";

    // The file is opened and decoded while events are processed, so a frame appears only some time
    // after the box is shown.
    ASSERT_TRUE(test::pumpUntil([&] { return box->player()->hasFrame(); }, 15000));
    const QImage shown = test::renderWidget(box, Qt::black);
    const QColor centre = shown.pixelColor(160, 60);
    // The clip's colour passes through YUV and lossy compression and does not come back as exactly
    // (255, 0, 0), hence limits instead of equality.
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 80);
    // 64 x 36 is 16:9 like the box, so the video fills it; the corner is video too.
    EXPECT_GT(shown.pixelColor(2, 2).red(), 150);

    QTest::mouseClick(box->playButton(), Qt::LeftButton);
    EXPECT_TRUE(test::pumpUntil([&] { return box->player()->isPaused(); }, 5000));
}

TEST(VideoPreviewBox, EachBoxOwnsItsPlayer)
{
    auto first = std::make_unique<VideoPreviewBox>(QStringLiteral("file:///nonexistent.mp4"));
    // A QPointer becomes null when its object is deleted, so it can show that the player went away
    // together with the box.
    QPointer<MpvPlayer> firstPlayer = first->player();
    first.reset();
    EXPECT_TRUE(firstPlayer.isNull()) << "disposed with its box";
    VideoPreviewBox second(QStringLiteral("file:///nonexistent.mp4"));
    EXPECT_TRUE(second.player()->isValid());
    EXPECT_FALSE(second.player()->hasFrame()) << "an address that cannot be opened raises nothing";
}

} // namespace
} // namespace mofan
