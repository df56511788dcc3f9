// The cover editor on real clips: the hidden player learns the length, the
// strip is captured by the stand-in FFmpeg (which records each run), the
// marker's resting place is sought and captured (of two captures on their
// way, the later place's frame stays), and the crop box cuts the cover shown
// in the two Kuaishou previews.
#include "media/views/cover_editor.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "media/media_test_env.h"
#include "media/views/cover_crop_box.h"
#include "media/views/kuaishou_previews.h"
#include "platform/video/mpv_player.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Draws a blue picture with a yellow ellipse in its middle third and returns it as JPEG bytes.
// Calls with different sizes give different bytes, which is how the tests tell one captured frame
// from another with a plain ==.
QByteArray coverEditorJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    painter.setBrush(QColor(250, 200, 40));
    painter.drawEllipse(QRect(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Picks the second argument of each recorded run, the value that follows -ss. value(1) yields an
// empty string for a run with fewer arguments, so a malformed run shows up as a failed comparison
// instead of an assertion in QList.
QStringList seekOffsets(const QList<QStringList>& runs)
{
    QStringList out;
    for (const QStringList& run : runs)
        out << run.value(1);
    return out;
}

class CoverEditorTest : public ::testing::Test {
protected:
    // A skip raised here also keeps the test body from running. The 1920x1080 answer has to be in
    // place before openEditor, because the editor captures its strip while it loads.
    void SetUp() override
    {
        if (test::systemFfmpeg().isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        ffmpeg.setAnswer(coverEditorJpeg({1920, 1080}));
    }
    // Makes a real clip of the given length and returns once the editor has finished loading, so
    // callers start with ten strip runs already recorded. The checks are EXPECT because ASSERT
    // needs a void function. The clip's name has Chinese characters and a space, so the path must
    // survive being handed on whole.
    std::unique_ptr<CoverEditor> openEditor(double seconds)
    {
        const QString clip = test::makeMediaClip(ffmpeg.folder() + QStringLiteral("/封面 clip.mp4"), seconds);
        EXPECT_FALSE(clip.isEmpty());
        auto editor = std::make_unique<CoverEditor>(clip, *clock);
        EXPECT_TRUE(test::pumpUntil([&] { return !editor->isLoading(); }, 30000));
        return editor;
    }

    test::RecordingFfmpeg ffmpeg;
    // The fake clock stands still until a test advances it, so the debounce timer fires at a
    // moment the test picks. The player and the FFmpeg runs work in real time and have to be
    // waited for with pumpUntil.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
};

TEST_F(CoverEditorTest, LoadsTenFramesAcrossTheClipAndCutsTheFirst)
{
    auto editor = openEditor(17.6);
    EXPECT_NEAR(editor->duration(), 17.6, 0.001);
    // The offsets are whole seconds two apart, apart from the last: a tenth step would land on 18,
    // past the end of the 17.6 s clip, and 17 is expected instead.
    EXPECT_EQ(seekOffsets(ffmpeg.runs()), QStringList({"0", "2", "4", "6", "8", "10", "12", "14", "16", "17"}));
    EXPECT_EQ(editor->frames().size(), 10);
    EXPECT_EQ(editor->selectedFrame(), editor->frames().at(0));
    // The editor itself is not shown in this test, so isVisible() would be false for all its
    // children. isVisibleTo asks whether the child would appear if the editor did.
    EXPECT_FALSE(editor->spinner()->isVisibleTo(editor.get()));
    ASSERT_TRUE(editor->cropBox());
    // A 3:4 box of the full height 1080 is 810 wide, and centred in 1920 it starts at (1920 - 810)
    // / 2 = 555. The cut cover has the same shape, scaled to 300x400.
    EXPECT_NEAR(editor->cropBox()->layout().cropX, 555, 0.01);
    EXPECT_EQ(QImage::fromData(editor->croppedCover()).size(), QSize(300, 400));
    EXPECT_TRUE(editor->discoveryPreview()->isVisibleTo(editor.get()));
    EXPECT_TRUE(editor->profilePreview()->isVisibleTo(editor.get()));
    EXPECT_TRUE(editor->player()->pixelFormat().size() > 0);

    // Previews 400 high.
    struct Preview {
        KuaishouPreview* preview;
        double width;
        QRectF cover;
    };
    const QList<Preview> previews = {{editor->discoveryPreview(), 206.2, {28.4, 67.9, 74.1, 98.8}},
                                     {editor->profilePreview(), 202.5, {27.2, 176.5, 50.6, 67.5}}};
    // The expected numbers are rounded to one decimal, so 0.05 allows for that rounding and little
    // more. Both cover rectangles keep the 3:4 shape of the cut cover, for example 74.1 by 98.8.
    for (const Preview& p : previews) {
        EXPECT_TRUE(p.preview->hasMockup());
        EXPECT_NEAR(p.preview->mockupWidth(), p.width, 0.05);
        EXPECT_NEAR(p.preview->coverRect().x(), p.cover.x(), 0.05);
        EXPECT_NEAR(p.preview->coverRect().y(), p.cover.y(), 0.05);
        EXPECT_NEAR(p.preview->coverRect().width(), p.cover.width(), 0.05);
        EXPECT_NEAR(p.preview->coverRect().height(), p.cover.height(), 0.05);
    }
    EXPECT_EQ(editor->discoveryPreview()->titleLabel()->text(), "发现页");
    EXPECT_EQ(editor->profilePreview()->titleLabel()->text(), "个人页");
}

TEST_F(CoverEditorTest, OnlyTheRestingMarkerIsSoughtAndCaptured)
{
    auto editor = openEditor(90);
    const int stripRuns = ffmpeg.runs().size();
    ASSERT_EQ(stripRuns, 10);
    auto* strip = editor->strip();
    // The fixed width gives the marker a range of 0 to 360, which the times below rest on: x / 360
    // * 90 s, so x = 100 is 25 s and x = 360 is 90 s.
    strip->resize(400, 100);

    // A press 10 px from the left puts the marker at 0, 5 px from the right at 360.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 40));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(10, 40));
    EXPECT_DOUBLE_EQ(editor->sliderX(), 0);
    EXPECT_EQ(editor->timeLabel(), "00:00");
    editor->setSliderX(100);
    EXPECT_EQ(editor->timeLabel(), "00:25");
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(395, 40));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(395, 40));
    EXPECT_DOUBLE_EQ(editor->sliderX(), 360);
    EXPECT_EQ(editor->timeLabel(), "01:30");

    // All the moves above happened without the clock advancing, so they share one debounce window.
    // One millisecond short of its end no run may have been added; the next millisecond ends it.
    clock->advance(CoverEditor::kSliderDebounceMs - 1);
    test::processPendingEvents();
    EXPECT_EQ(ffmpeg.runs().size(), stripRuns) << "still moving";
    clock->advance(1);
    ASSERT_TRUE(test::pumpUntil([&] { return ffmpeg.runs().size() == stripRuns + 1 && editor->lastSeek(); }, 20000));
    ASSERT_TRUE(test::pumpUntil([&] { return ffmpeg.log().endsWith("end"); }, 20000));
    EXPECT_EQ(ffmpeg.runs().last().value(1), "90") << "one capture, at the resting place";
    EXPECT_DOUBLE_EQ(*editor->lastSeek(), 90);

    // Dragging the marker past the end stays at 360.
    const QRectF marker = strip->markerRect();
    QTest::mousePress(strip, Qt::LeftButton, {}, marker.center().toPoint());
    QTest::mouseMove(strip, marker.center().toPoint() + QPoint(30, 0));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, marker.center().toPoint() + QPoint(30, 0));
    EXPECT_DOUBLE_EQ(editor->sliderX(), 360);
}

TEST_F(CoverEditorTest, OfTwoRestingPlacesCapturedAtOnceTheLaterOnesFrameStays)
{
    test::UdpLogListener logs;
    auto editor = openEditor(90);
    const QByteArray first = coverEditorJpeg({640, 360});
    const QByteArray later = coverEditorJpeg({320, 180});
    ffmpeg.setAnswerAt(QStringLiteral("22"), first);
    ffmpeg.setAnswerAt(QStringLiteral("45"), later);
    // The capture at 22 s is slow: it ends only after the one at 45 s.
    ffmpeg.holdAt(QStringLiteral("22"));
    // On the 90 s clip x = 88 is 88 / 360 * 90 = 22 s, and x = 180 below is 45 s. The wait for the
    // eleventh run, after the strip's ten, makes sure the first capture is under way before the
    // marker moves on; otherwise the debounce would merge the two places into one.
    editor->setSliderX(88);
    clock->advance(CoverEditor::kSliderDebounceMs);
    ASSERT_TRUE(test::pumpUntil([&] { return ffmpeg.runs().size() == 11; }, 20000));
    editor->setSliderX(180);
    clock->advance(CoverEditor::kSliderDebounceMs);
    ASSERT_TRUE(test::pumpUntil([&] { return editor->selectedFrame() == later; }, 20000));
    EXPECT_EQ(ffmpeg.runs().last().value(1), "45");

    ffmpeg.release();
    // Each capture logs its cost once its frame has come, just before it is shown.
    ASSERT_TRUE(test::pumpUntil([&] {
        return test::stripAnsi(logs.lines()).filter(QStringLiteral("captureSingleFrame time cost")).size() == 2;
    }, 20000));
    // The log line is written just before the frame would be shown, so the pending events must run
    // to give a wrongly accepted frame the chance to appear.
    test::processPendingEvents();
    EXPECT_EQ(editor->selectedFrame(), later) << "the earlier place's late frame is not shown";
    EXPECT_DOUBLE_EQ(*editor->lastSeek(), 45);
}

TEST_F(CoverEditorTest, ClosingStopsTimersAndPlayerAndDropsLateWork)
{
    auto editor = openEditor(12);
    QPointer<MpvPlayer> player = editor->player();
    // The spy starts after loading, so signals sent while the strip was captured are not counted.
    QSignalSpy changed(editor.get(), &CoverEditor::changed);
    const QByteArray before = editor->selectedFrame();
    // The new answer differs from the strip's frames, so a late capture that got through would
    // change selectedFrame().
    ffmpeg.setAnswer(coverEditorJpeg({640, 360}));

    editor->setSliderX(200);
    clock->advance(CoverEditor::kSliderDebounceMs); // the seek and capture start
    editor->setSliderX(300);                         // a timer pending again
    // The first timer has fired and is gone, so the single active one belongs to the move to 300.
    // Disposing therefore meets both kinds of unfinished work: a started capture and a waiting
    // timer.
    EXPECT_EQ(clock->activeTimerCount(), 1u);
    editor->dispose();
    EXPECT_EQ(clock->activeTimerCount(), 0u);
    EXPECT_TRUE(player.isNull()) << "the player is disposed";
    EXPECT_EQ(editor->player(), nullptr);
    // The condition is never true, so this just runs the event loop for 1.5 s, and its result is
    // deliberately ignored.
    test::pumpUntil([&] { return false; }, 1500); // let any capture finish
    EXPECT_EQ(editor->selectedFrame(), before) << "late work is dropped";
    EXPECT_EQ(changed.count(), 0);
}

// The editor's fake clock is the app clock too, as screenshots are taken on it.
class CoverEditorScreenshots : public CoverEditorTest, public testing::WithParamInterface<Brightness> {
protected:
    // The base class is built first, so its clock already exists here. The destructor clears the
    // instance again so that later tests do not inherit a clock that stands still.
    CoverEditorScreenshots() { Clock::setInstance(clock); }
    ~CoverEditorScreenshots() override { Clock::setInstance(nullptr); }
};

TEST_P(CoverEditorScreenshots, LandscapeAndPortrait)
{
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    struct Shot {
        QString name;
        QString size;
        QSize frame;
    };
    // Clip and captured frame have the same shape in each case, 16:9 or 9:16, so player, strip and
    // crop box all deal with one aspect ratio.
    for (const Shot& shot : {Shot{"cover-editor-landscape", "192x108", {1920, 1080}},
                             Shot{"cover-editor-portrait", "108x192", {1080, 1920}}}) {
        ffmpeg.setAnswer(coverEditorJpeg(shot.frame));
        const QString clip = test::makeMediaClip(ffmpeg.folder() + "/" + shot.name + ".mp4", 20, shot.size);
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(1000, 640);
        auto* editor = new CoverEditor(clip, *clock, &frame);
        editor->setGeometry(0, 0, 1000, 640);
        test::showActive(&frame);
        ASSERT_TRUE(test::pumpUntil([&] { return !editor->isLoading(); }, 30000));
        // The clock is not advanced after this move, so no capture starts and the picture shows
        // the moved marker with the frame from loading. Sending the posted events lets pending
        // layout and repaint requests take effect before the grab.
        editor->setSliderX(144);
        QCoreApplication::sendPostedEvents();
        const QImage image = frame.grab().toImage();
        EXPECT_TRUE(image.save(QDir(test::screenshotDir()).filePath(shot.name + "-" + mode + ".png")));
        editor->dispose();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CoverEditorScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
