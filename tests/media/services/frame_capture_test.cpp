// Frames are taken by running FFmpeg with an argument list: a stand-in
// executable shows the exact arguments, the real tool shows the pictures.
#include "media/services/frame_capture.h"

#include "core/feedback/toast_presenter.h"
#include "core/launch/download_settings.h"
#include "media/media_test_env.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"
#include "support/scoped_download_settings.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Checks frame capture at three levels: the exact command line through a recording script, real
// JPEG pictures through the installed FFmpeg, and the failure when no executable can be obtained.
// Each test sets up the support folder and download settings first, because they decide which
// executable runs, then drives a capture coroutine to its end with runTask. What was done is read
// afterwards from the script's log, the console, the log listener or the server's request counts.
// The RealFfmpegCapture tests skip themselves where FFmpeg is not installed.
QStringList frameCaptureArguments(const QString& offset, const QString& path)
{
    // "-ss" before "-i" makes FFmpeg seek in the input instead of decoding up to the offset.
    // image2pipe with mjpeg sends one JPEG to pipe:1, the standard output, so no picture file is
    // needed.
    return {"-ss", offset, "-i", path, "-frames:v", "1", "-q:v", "3", "-f", "image2pipe", "-c:v", "mjpeg", "pipe:1"};
}

// Makes a file that merely exists: capture insists on a local file, and the recording script never
// opens it.
QString touchVideoFile(const QString& path)
{
    // Opening a QFile for writing does not create missing parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("not really a video");
    return path;
}

TEST(FrameCapture, RunsFfmpegWithExactlyTheArgumentsOfOneFrame)
{
    test::RecordingFfmpeg ffmpeg;
    const QString plain = touchVideoFile(ffmpeg.folder() + "/clip.mp4");
    // Spaces, Chinese and shell characters reach FFmpeg as one unchanged argument.
    const QString unusual = touchVideoFile(ffmpeg.folder() + "/我的 视频 $(echo x); 'a'.mp4");
    struct Case {
        QString path;
        int seconds;
        QString offset;
    };
    // Offsets are passed as plain seconds: 125 stays "125" and does not become a clock time such
    // as 2:05.
    const QList<Case> cases = {{plain, 0, "0"}, {plain, 125, "125"}, {unusual, 12, "12"}};
    for (const Case& c : cases) {
        const Result<QByteArray> frame = test::runTask(captureFrameAt(c.path, c.seconds));
        ASSERT_TRUE(frame.isRight()) << c.path.toStdString();
        EXPECT_EQ(frame.value(), QByteArray("\xFF\xD8\xFF\xE0recorded", 12)) << "the bytes of standard output";
    }
    const QList<QStringList> runs = ffmpeg.runs();
    // Has to hold before the loop below, which pairs runs and cases by index.
    ASSERT_EQ(runs.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(runs.at(i), frameCaptureArguments(cases.at(i).offset, cases.at(i).path));
}

TEST(FrameCapture, CapturesOneAfterAnotherInOrderAndNothingForNoOffsets)
{
    test::RecordingFfmpeg ffmpeg;
    const QString clip = touchVideoFile(ffmpeg.folder() + "/clip.mp4");

    // An empty list of offsets is a success with no frames, not a failure.
    const Result<QList<QByteArray>> none = test::runTask(captureFrames(clip, {}));
    ASSERT_TRUE(none.isRight());
    EXPECT_TRUE(none.value().isEmpty());
    EXPECT_TRUE(ffmpeg.log().isEmpty()) << "no process started";

    const Result<QList<QByteArray>> three = test::runTask(captureFrames(clip, {0, 5, 10}));
    ASSERT_TRUE(three.isRight());
    EXPECT_EQ(three.value().size(), 3);
    // Keeps only the borders of each run. Two runs at once would show as two "start" lines in a
    // row.
    QStringList order;
    for (const QString& line : ffmpeg.log()) {
        if (line == "start" || line == "end")
            order << line;
    }
    EXPECT_EQ(order, QStringList({"start", "end", "start", "end", "start", "end"})) << "never two at once";
    const QList<QStringList> runs = ffmpeg.runs();
    ASSERT_EQ(runs.size(), 3);
    // Index 1 is the value after "-ss".
    EXPECT_EQ(runs.at(0).at(1), "0");
    EXPECT_EQ(runs.at(1).at(1), "5");
    EXPECT_EQ(runs.at(2).at(1), "10");
}

TEST(FrameCapture, RefusesWhatIsNotALocalFileWithoutStartingFfmpeg)
{
    test::RecordingFfmpeg ffmpeg;
    // This file really exists in the working folder, so its refusal below comes from the relative
    // path and not from a missing file.
    touchVideoFile(QDir::current().filePath("relative-clip.mp4"));
    // FFmpeg would itself accept some of these: it opens http addresses, and "concat:" joins
    // several files. The check therefore has to come before the process starts.
    const QStringList refused = {
        "",
        "http://127.0.0.1:1/clip.mp4",
        "concat:" + ffmpeg.folder() + "/a.mp4|" + ffmpeg.folder() + "/b.mp4",
        ffmpeg.folder() + "/missing.mp4",
        ffmpeg.folder(), // a folder
        "relative-clip.mp4",
    };
    for (const QString& path : refused) {
        const Result<QByteArray> frame = test::runTask(captureFrameAt(path, 0));
        EXPECT_TRUE(frame.isLeft()) << path.toStdString();
        // The list version fails as a whole and does not return a list of empty frames.
        const Result<QList<QByteArray>> frames = test::runTask(captureFrames(path, {0, 1}));
        EXPECT_TRUE(frames.isLeft()) << path.toStdString();
    }
    EXPECT_TRUE(ffmpeg.log().isEmpty());
    // The working folder is not temporary, so the file is removed by hand.
    QFile::remove(QDir::current().filePath("relative-clip.mp4"));
}

class RealFfmpegCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running.
        if (test::systemFfmpeg().isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        settings_->setSupportFolder(dir.path());
        // Ten seconds at the default 5 frames a second: offsets 0, 5 and 9 lie inside the clip, 30
        // well past it.
        clip = test::makeMediaClip(dir.filePath("测试 clip.mp4"), 10);
        ASSERT_FALSE(clip.isEmpty());
    }
    // Declared before settings_ and so destroyed after it: the folder outlasts the settings that
    // point to it.
    QTemporaryDir dir;
    QString clip;

private:
    test::ScopedSettings settings_;
};

TEST_F(RealFfmpegCapture, FramesAreJpegPicturesAndTheConsoleShowsTheRun)
{
    test::ConsoleCapture console;
    const Result<QList<QByteArray>> frames = test::runTask(captureFrames(clip, {0, 5, 9}), 60000);
    ASSERT_TRUE(frames.isRight()) << frames.failure().msg.toStdString();
    ASSERT_EQ(frames.value().size(), 3);
    for (const QByteArray& frame : frames.value()) {
        // The bytes FF D8 FF open a JPEG. Decoding it as well shows that the picture is readable
        // and keeps the clip's 160 × 90.
        EXPECT_TRUE(frame.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
        EXPECT_EQ(QImage::fromData(frame).size(), QSize(160, 90));
    }
    EXPECT_NE(frames.value().at(0), frames.value().at(1)) << "the test pattern moves";
    const QStringList lines = console.texts();
    // One line for each of the three offsets, since every frame is a run of its own.
    EXPECT_EQ(lines.count("FFmpeg exit code: 0"), 3);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("FFmpeg stderr: "); }));
}

TEST_F(RealFfmpegCapture, AnOffsetPastTheEndGivesNoPictureNeverAnotherOne)
{
    const Result<QByteArray> first = test::runTask(captureFrameAt(clip, 0), 60000);
    ASSERT_TRUE(first.isRight());
    const Result<QByteArray> past = test::runTask(captureFrameAt(clip, 30), 60000);
    // Two endings are accepted: a normal exit without any bytes, or an exit code reported as a
    // failure. Ruled out is a picture from elsewhere, such as the clip's last frame, being passed
    // off as second 30.
    if (past.isRight())
        EXPECT_TRUE(past.value().isEmpty());
    else
        EXPECT_TRUE(past.failure().msg.startsWith("FFmpeg exited with code ")) << past.failure().msg.toStdString();
}

TEST_F(RealFfmpegCapture, SingleFrameTruncatesTheTimeAndLogsItsTiming)
{
    test::UdpLogListener logs;
    // Replaces the support folder set in SetUp, so the script records this capture, although the
    // clip was made by the installed FFmpeg.
    test::RecordingFfmpeg ffmpeg;
    const Result<QByteArray> frame = test::runTask(captureSingleFrame(clip, 7.9), 60000);
    ASSERT_TRUE(frame.isRight());
    ASSERT_EQ(ffmpeg.runs().size(), 1);
    // 7.9 is cut to 7, not rounded to 8; the log line checked below still shows the time as it was
    // asked for.
    EXPECT_EQ(ffmpeg.runs().at(0).mid(0, 2), QStringList({"-ss", "7"}));
    const QStringList lines = test::stripAnsi(logs.lines(3));
    EXPECT_TRUE(lines.contains("peekTime: 7.9")) << lines.join('\n').toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return QRegularExpression("^captureSingleFrame time cost: \\d+ms$").match(l).hasMatch();
    })) << lines.join('\n').toStdString();
}

TEST(FrameCaptureWithoutFfmpeg, TheExecutableIsFetchedOnceAndTheUserToldOnce)
{
    // No system FFmpeg, no checksum configured: a download is never kept.
    QTemporaryDir support;
    test::ScopedSettings settings;
    settings->setSupportFolder(support.path());
    test::ScopedDownloadSettings downloads;
    test::TestServer server;
    *downloads = DownloadSettings{};
    // With the system's FFmpeg ruled out and an empty support folder, capture has to try the
    // download, which the next line sends to the loopback server.
    downloads->useSystemFfmpeg = false;
    downloads->storageBaseUrl = server.baseUrl();
    // The answer is a 200, so the request itself works and the failure comes from the file not
    // being kept.
    server.reply("GET", "/ffmpeg/windows/ffmpeg.exe", test::Reply::text("pretend executable", 200));
    test::ScopedRegistry registry;
    auto toasts = std::make_shared<test::RecordingToastPresenter>();
    // Registered before the first capture so that the message meant for the user ends up in
    // `toasts`.
    registry->registerSingleton<ToastPresenter>(toasts);
    const QString clip = touchVideoFile(support.filePath("clip.mp4"));
    test::UdpLogListener logs;

    const Result<QList<QByteArray>> strip = test::runTask(captureFrames(clip, {0, 1, 2}));
    const Result<QByteArray> again = test::runTask(captureFrameAt(clip, 3));

    ASSERT_TRUE(strip.isLeft());
    ASSERT_TRUE(again.isLeft());
    EXPECT_EQ(again.failure().msg, QString::fromUtf8(kFfmpegMissingMessage));
    // Four frames were asked for in two calls, yet there is one request and one toast: the second
    // call fails with the same message without trying again.
    EXPECT_EQ(server.requestCount("/ffmpeg/windows/ffmpeg.exe"), 1u);
    EXPECT_EQ(toasts->errors, QStringList{QString::fromUtf8(kFfmpegMissingMessage)});
    (void)test::pumpUntil([] { return false; }, 50);
    // The wait above has a condition that is never met, so it runs to its limit and gives late log
    // lines time to arrive. Checked at once, the absence would prove little.
    EXPECT_FALSE(logs.lines(0).join(u'\n').contains(QStringLiteral("FFmpeg 成功")));
}

} // namespace
} // namespace mofan
