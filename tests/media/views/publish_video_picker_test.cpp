// The publish dialog's video slot on real clips made by FFmpeg: what it
// reports for each loaded video, the alert for a missing file, the chooser,
// the play/pause button and pausing in the background.
#include "media/views/publish_video_picker.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/material_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "media/media_test_env.h"
#include "platform/files/file_picker_service.h"
#include "platform/video/mpv_player.h"
#include "support/async.h"
#include "support/fake_app_clock.h"
#include "support/kit_test_util.h"
#include "support/udp_log_listener.h"
#include "support/strip_ansi.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace mofan {
namespace {

// Answers the chooser with the files the test sets (none: cancelled).
class ChosenVideos : public FilePickerService {
public:
    // Called as a coroutine but never suspends: it notes the request and answers at once with a
    // copy of `files`, so the same answer is ready for the next call until a test changes it.
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        asked.append({extensions, multiple});
        co_return QStringList(files);
    }
    QStringList files;
    // One entry per call, in order: the extensions offered and whether several files may be
    // picked. Tests read its size to learn whether a click reached the chooser.
    QList<std::pair<QStringList, bool>> asked;
};

// A clip whose length is exact to the tenth of a millisecond: a 12 s picture
// track under a 12.3456 s sound track, in a container counting 1/10000 s.
QString exactLengthClip(const QString& path)
{
    QProcess process;
    // 12.3456 s at 10000 samples a second is exactly 123456 samples, and the movie timescale of
    // 10000 can hold that length without rounding. Nothing cuts the output to the shorter track,
    // so the file lasts as long as its sound.
    process.start(test::systemFfmpeg(),
                  {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x90:rate=5:duration=12", "-f", "lavfi",
                   "-i", "sine=sample_rate=10000:duration=12.3456", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le",
                   "-movie_timescale", "10000", "-y", path});
    // An empty string stands for failure, and the exit code is read only once the process has
    // finished.
    return process.waitForFinished(60000) && process.exitCode() == 0 ? path : QString();
}

// A landscape recording (red left half, blue right half) marked to be shown
// turned by a quarter.
QString quarterTurnedClip(const QString& folder)
{
    const QString plain = folder + "/plain.mp4";
    const QString turned = folder + "/turned.mp4";
    QProcess make;
    // Two 80x90 halves side by side give a 160x90 picture. The two colours make it possible to
    // tell which way it was turned.
    make.start(test::systemFfmpeg(),
               {"-loglevel", "error", "-f", "lavfi", "-i", "color=c=red:s=80x90:r=5:d=2", "-f", "lavfi", "-i",
                "color=c=blue:s=80x90:r=5:d=2", "-filter_complex", "[0][1]hstack", "-pix_fmt", "yuv420p", "-y", plain});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        return {};
    QProcess mark;
    // The streams are copied, not encoded again: the stored pixels stay 160x90 and only the
    // rotation mark is added.
    mark.start(test::systemFfmpeg(),
               {"-loglevel", "error", "-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90", "-y", turned});
    return mark.waitForFinished(60000) && mark.exitCode() == 0 ? turned : QString();
}

// The first frame as FFmpeg shows it (turned by the file's mark).
QImage ffmpegShownFrame(const QString& clip)
{
    QProcess process;
    process.start(test::systemFfmpeg(),
                  {"-loglevel", "error", "-i", clip, "-frames:v", "1", "-f", "image2pipe", "-c:v", "png", "pipe:1"});
    // The exit code isn't looked at here. A failed run leaves no PNG data, so the image is null
    // and the caller's size check catches it.
    if (!process.waitForFinished(60000))
        return {};
    return QImage::fromData(process.readAllStandardOutput());
}

// Compares each channel with some slack, because the colours have been through lossy YUV encoding
// and two different renderers. 250 against 215 passes (35 apart), 250 against 210 does not (40),
// and red and blue are far beyond the limit.
bool videoPickerSameColour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

class VideoPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so no test has to check for
        // FFmpeg itself.
        if (test::systemFfmpeg().isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        window.resize(400, 500);
    }
    void TearDown() override { test::processPendingEvents(); }

    // Loading goes on after this returns, so tests wait with `pumpUntil` before they look at
    // `reports`. Pickers opened in one test share the window, the chooser and the list of reports.
    PublishVideoPicker* open(const QString& initialPath)
    {
        auto* picker = new PublishVideoPicker(
            initialPath, [this](const QVariantMap& video) { reports << video; }, files, &window);
        picker->setGeometry(20, 20, 210, PublishVideoPicker::kHeight);
        picker->show();
        test::showActive(&window);
        return picker;
    }
    QString clip(const QString& name, double seconds, const QString& size = "160x90")
    {
        // A fatal ASSERT can't be used in a function that returns a value, so a failed clip is
        // marked here and the empty path is still returned.
        const QString path = test::makeMediaClip(dir.filePath(name), seconds, size);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    // The alert shown over the window now, if any.
    DecisionDialog* alert() const
    {
        // Searches all descendants of the window and passes over hidden dialogs, so one that is
        // closed but not yet deleted doesn't count as shown.
        for (DecisionDialog* dialog : window.findChildren<DecisionDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Declared before `window` and so destroyed after it: the clips stay on disk until the pickers
    // in the window are gone.
    QTemporaryDir dir;
    QWidget window;
    std::shared_ptr<ChosenVideos> files = std::make_shared<ChosenVideos>();
    QList<QVariantMap> reports;
};

TEST_F(VideoPickerTest, ReportsThePathTheShownSizeAndTheLengthToTheMillisecond)
{
    // The space and the non-Latin characters check that the path reaches the report unchanged.
    const QString path = exactLengthClip(dir.filePath("长 视频.mov"));
    ASSERT_FALSE(path.isEmpty());
    open(path);
    ASSERT_TRUE(test::pumpUntil([&] { return !reports.isEmpty(); }, 20000));
    const QVariantMap video = reports.first();
    // A QVariantMap keeps its keys sorted, so this comparison also fails on an extra entry.
    EXPECT_EQ(video.keys(), QStringList({"duration", "height", "path", "width"}));
    EXPECT_EQ(video.value("path").toString(), path);
    EXPECT_EQ(video.value("width").toInt(), 160);
    EXPECT_EQ(video.value("height").toInt(), 90);
    // 12.3456 s is cut to whole milliseconds, not rounded, which would give 12.346. The value also
    // shows that the whole file is measured and not the 12 s picture track.
    EXPECT_DOUBLE_EQ(video.value("duration").toDouble(), 12.345);
}

TEST_F(VideoPickerTest, AQuarterTurnedClipIsReportedAndDrawnAsShown)
{
    const QString turned = quarterTurnedClip(dir.path());
    ASSERT_FALSE(turned.isEmpty());
    PublishVideoPicker* picker = open(turned);
    ASSERT_TRUE(test::pumpUntil([&] { return !reports.isEmpty() && picker->player()->hasFrame(); }, 20000));
    EXPECT_EQ(reports.first().value("width").toInt(), 90);
    EXPECT_EQ(reports.first().value("height").toInt(), 160);

    // Drawn the way FFmpeg shows it: the halves one above the other.
    const QImage shown = ffmpegShownFrame(turned);
    // Fatal because the points below reach y = 130, which lies outside a picture left at 160x90.
    ASSERT_EQ(shown.size(), QSize(90, 160));
    const QImage drawn = picker->player()->renderFrame(QSize(90, 160));
    // One point in the middle of each half: the colours meet at y = 80, and both points keep well
    // away from the blended edge.
    for (const QPoint at : {QPoint(45, 30), QPoint(45, 130)}) {
        EXPECT_TRUE(videoPickerSameColour(drawn.pixelColor(at), shown.pixelColor(at)))
            << at.y() << ": " << drawn.pixelColor(at).name().toStdString() << " vs "
            << shown.pixelColor(at).name().toStdString();
    }
    // Makes sure the comparison means something: with equal colours at both points, a turn the
    // wrong way would pass too.
    EXPECT_FALSE(videoPickerSameColour(shown.pixelColor(45, 30), shown.pixelColor(45, 130)));
    picker->repaint(); // the slot draws it too
}

TEST_F(VideoPickerTest, NothingIsReportedUntilAVideoIsPicked)
{
    PublishVideoPicker* picker = open(QString());
    const QString path = clip("picked.mp4", 3);

    // Cancelled: nothing asked of the player, nothing reported.
    QTest::mouseClick(picker->videoSlot(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(test::pumpUntil([&] { return files->asked.size() == 1; }));
    EXPECT_EQ(files->asked.first().second, false) << "one file";
    EXPECT_TRUE(files->asked.first().first.contains("mp4"));
    // The request is recorded before the picker receives the answer, so pending events run first
    // to give a wrong reaction time to show.
    test::processPendingEvents();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(picker->player()->playlistPath(), "");
    EXPECT_FALSE(alert());

    // Listening starts before the click so that the log line can't be missed.
    test::UdpLogListener logs;
    files->files = {path};
    QTest::mouseClick(picker->videoSlot(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(test::pumpUntil([&] { return !reports.isEmpty(); }, 20000));
    EXPECT_EQ(reports.first().value("path").toString(), path);
    EXPECT_DOUBLE_EQ(reports.first().value("duration").toDouble(), 3.0);
    EXPECT_TRUE(picker->player()->isPaused()) << "waits for the play button";
    EXPECT_TRUE(test::pumpUntil([&] { return test::stripAnsi(logs.lines()).contains("Video picked: " + path); }));
}

TEST_F(VideoPickerTest, AMissingFileShowsTheAlertAndKeepsThePlayer)
{
    const QString first = clip("first.mp4", 2);
    PublishVideoPicker* picker = open(first);
    ASSERT_TRUE(test::pumpUntil([&] { return reports.size() == 1; }, 20000));

    picker->openPickedVideo(dir.filePath("gone.mp4"));
    ASSERT_TRUE(test::pumpUntil([&] { return alert() != nullptr; }));
    DecisionDialog* shown = alert();
    EXPECT_EQ(shown->titleLabel()->text(), "Video Error");
    EXPECT_EQ(shown->messageLabel()->text(), "The selected video does not exist.");
    EXPECT_FALSE(shown->cancelButton());
    ASSERT_TRUE(shown->confirmButton());
    EXPECT_EQ(shown->confirmButton()->labelText()->text(), "OK");
    // The dialog may be hidden or deleted after the click; the guarded pointer turns null on
    // deletion, so either outcome can be checked.
    QPointer<DecisionDialog> watched(shown);
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(test::pumpUntil([&] { return !watched || !watched->isVisible(); }));
    EXPECT_FALSE(alert());

    EXPECT_EQ(picker->player()->playlistPath(), first);
    test::processPendingEvents();
    EXPECT_EQ(reports.size(), 1);

    // A missing initial path is the same alert, on an empty slot.
    reports.clear();
    // A second picker in the same window. The first alert is already gone, so the one found now
    // belongs to this picker.
    PublishVideoPicker* stale = open(dir.filePath("stale.mp4"));
    EXPECT_TRUE(test::pumpUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(stale->player()->playlistPath(), "");
}

TEST_F(VideoPickerTest, AFileThePlayerCannotDecodeReportsNothing)
{
    QFile broken(dir.filePath("broken.mp4"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, '\x42'));
    broken.close();
    PublishVideoPicker* picker = open(broken.fileName());
    // The player works through its playlist in order: once the next clip has
    // reported, the broken one has had its turn.
    const QString good = clip("good.mp4", 2);
    picker->openPickedVideo(good);
    ASSERT_TRUE(test::pumpUntil([&] { return !reports.isEmpty(); }, 20000));
    test::processPendingEvents();
    // A report for the broken file would have made this two.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().value("path").toString(), good);
    EXPECT_FALSE(alert()) << "the file exists";
}

TEST_F(VideoPickerTest, ReportsWithoutAPixelFormatAreIgnored)
{
    PublishVideoPicker* picker = open(clip("clip.mp4", 2));
    ASSERT_TRUE(test::pumpUntil([&] { return reports.size() == 1; }, 20000));
    // The signal is emitted by hand and the count checked without running events. An empty format
    // adds nothing; a named one adds a report, even for a video already reported.
    Q_EMIT picker->player()->videoParamsChanged(QString());
    EXPECT_EQ(reports.size(), 1);
    Q_EMIT picker->player()->videoParamsChanged(QStringLiteral("yuv420p"));
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(VideoPickerTest, TheButtonFollowsPlayingAndTheBackgroundPauses)
{
    PublishVideoPicker* picker = open(clip("long.mp4", 30));
    ASSERT_TRUE(test::pumpUntil([&] { return !reports.isEmpty() && picker->player()->hasFrame(); }, 20000));
    VideoPlayPauseButton* button = picker->playButton();
    EXPECT_EQ(button->iconCodePoint(), material::kPlayArrow);
    EXPECT_TRUE(picker->player()->isPaused());

    // The button plays; a press on it picks no video.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return !picker->player()->isPaused(); }, 10000));
    EXPECT_EQ(button->iconCodePoint(), material::kPause);
    EXPECT_TRUE(files->asked.isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->player()->isPaused(); }, 10000));
    EXPECT_EQ(button->iconCodePoint(), material::kPlayArrow);

    // Playing, then the application goes to the background or (on a
    // desktop) loses focus: paused, and it stays paused on return.
    for (const Qt::ApplicationState away : {Qt::ApplicationHidden, Qt::ApplicationInactive}) {
        SCOPED_TRACE(int(away));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(test::pumpUntil([&] { return !picker->player()->isPaused(); }, 10000));
        // Only the signal is sent; the real application state doesn't change. Each round starts
        // paused, so the click above always means play.
        Q_EMIT qApp->applicationStateChanged(away);
        EXPECT_TRUE(test::pumpUntil([&] { return picker->player()->isPaused(); }, 10000));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        // Gives a mistaken resume time to happen before the checks.
        test::processPendingEvents();
        EXPECT_TRUE(picker->player()->isPaused());
        EXPECT_EQ(button->iconCodePoint(), material::kPlayArrow);
    }
}

TEST_F(VideoPickerTest, ThePlayerGoesWithThePicker)
{
    PublishVideoPicker* picker = open(clip("clip.mp4", 2));
    QPointer<MpvPlayer> player(picker->player());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->parent(), picker);
    // Deleting a QObject deletes its children at once, so the guarded pointer can be checked
    // without running events.
    delete picker;
    EXPECT_FALSE(player);
}

class VideoPickerScreenshots : public test::FakeAppClock, public VideoPickerTest, public testing::WithParamInterface<Brightness> {};

TEST_P(VideoPickerScreenshots, APortraitClipInTheSlot)
{
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(270, 433);
    // Created before the frame is shown, so it appears along with it. No report callback is
    // passed; the test waits for a frame instead.
    auto* picker = new PublishVideoPicker(clip("portrait.mp4", 4, "108x192"), {}, files, &frame);
    picker->setGeometry(30, 30, 210, PublishVideoPicker::kHeight);
    test::showActive(&frame);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->player()->hasFrame(); }, 20000));
    test::processPendingEvents();
    // Only the saving is checked; the picture isn't compared with anything.
    EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("video-slot-" + mode + ".png")));

    auto* empty = new PublishVideoPicker(QString(), {}, files, &frame);
    empty->setGeometry(30, 30, 210, PublishVideoPicker::kHeight);
    picker->hide();
    // The frame is already visible, and a child added after that stays hidden until it is shown
    // itself.
    empty->show();
    test::processPendingEvents();
    EXPECT_TRUE(
        frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("video-slot-empty-" + mode + ".png")));
}
INSTANTIATE_TEST_SUITE_P(Modes, VideoPickerScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
