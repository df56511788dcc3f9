/*
 * Takes still frames from a video by running FFmpeg once per frame and collecting the JPEG from
 * its standard output. captureFrames and captureSingleFrame both go through captureFrameAt, which
 * checks the path, gets the executable from ensureFfmpegPath and waits for a FrameCaptureRun. A
 * run keeps two things apart: its result, fixed by the first outcome, and its end, announced by
 * the done signal. The set of executables that could not be fetched is shared by all captures in
 * the process.
 */
#include "media/services/frame_capture.h"

#include "core/feedback/toast_presenter.h"
#include "core/launch/ffmpeg_setup.h"
#include "core/logging/log.h"
#include "records/value.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>

#include <qcoro/qcorosignal.h>

#include <cmath>
#include <exception>
#include <memory>
#include <optional>

namespace mofan {

namespace {

// The console of these lines is the process's standard output, not the log server.
void printFrameCaptureLine(const QString& line)
{
    qDebug().noquote() << line;
}

} // namespace

bool isLocalVideoFile(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

namespace {

// One FFmpeg run: its output bytes, a result settled by the first of "output
// ended", "output failed" and "process exited", and the exit itself.
class FrameCaptureRun : public QObject {
    Q_OBJECT
public:
    FrameCaptureRun(const QString& program, const QStringList& arguments, int seconds)
        : seconds_(seconds), stderrDecoder_(QStringDecoder::Utf8)
    {
        process_.setProgram(program);
        process_.setArguments(arguments);
        connect(&process_, &QProcess::readyReadStandardOutput, this, [this] { output_ += process_.readAllStandardOutput(); });
        connect(&process_, &QProcess::readyReadStandardError, this, [this] {
            // The decoder keeps its state between reads, so a UTF-8 character split over two
            // chunks comes out whole. A chunk that holds only part of a character may decode to
            // nothing.
            const QString piece = stderrDecoder_.decode(process_.readAllStandardError());
            if (!piece.isEmpty())
                printFrameCaptureLine(QStringLiteral("FFmpeg stderr: ") + piece);
        });
        // Standard output has ended. What is still buffered is added first, then the bytes become
        // the result, even when there are none. The run is not finished yet, because the process
        // may still be alive.
        connect(&process_, &QProcess::readChannelFinished, this, [this] {
            output_ += process_.readAllStandardOutput();
            settle(Result<QByteArray>(output_));
        });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // QProcess sends no finished signal for a process that never started, so this branch
            // must end the run itself, or the waiting coroutine would never resume.
            if (error == QProcess::FailedToStart) {
                settle(Result<QByteArray>(ApiFailure(process_.errorString())));
                finish();
            } else if (error == QProcess::ReadError) {
                printFrameCaptureLine(QStringLiteral("Error capturing frame at time ") + QString::number(seconds_)
                                      + QStringLiteral(": ") + process_.errorString());
                settle(Result<QByteArray>(ApiFailure(process_.errorString())));
            }
        });
        // Usually the output has ended before the exit, so the result is already settled and this
        // failure is dropped, whatever the exit code. It counts only when nothing else settled the
        // run.
        connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus) {
            printFrameCaptureLine(QStringLiteral("FFmpeg exit code: ") + QString::number(exitCode));
            settle(Result<QByteArray>(ApiFailure(QStringLiteral("FFmpeg exited with code ") + QString::number(exitCode))));
            finish();
        });
    }

    void start() { process_.start(QIODevice::ReadOnly); }
    bool isDone() const { return done_; }
    // Call it only after done: both places that call finish settle the result first, so the
    // optional holds a value by then.
    Result<QByteArray> result() const { return *result_; }

Q_SIGNALS:
    void done();

private:
    void settle(Result<QByteArray> result)
    {
        if (!result_)
            result_ = std::move(result);
    }
    void finish()
    {
        // Lets done go out once, however often the end is reported.
        if (done_)
            return;
        done_ = true;
        Q_EMIT done();
    }

    int seconds_;
    QProcess process_;
    QStringDecoder stderrDecoder_;
    QByteArray output_;
    std::optional<Result<QByteArray>> result_;
    bool done_ = false;
};

// The executables this process tried to download and did not get: each is
// fetched at most once, and the user is told once that it is missing.
QSet<QString>& missingFfmpegPaths()
{
    static QSet<QString> paths;
    return paths;
}

} // namespace

QCoro::Task<QString> ensureFfmpegPath()
{
    const QString path = ffmpegExecutableFile();
    // The disk is asked before the set of missing paths, so an FFmpeg put at this path later is
    // picked up without a restart.
    if (QFile::exists(path))
        co_return path;
    // This also meets a caller that arrives while the first download is still running: it gets the
    // empty path at once instead of waiting.
    if (missingFfmpegPaths().contains(path))
        co_return QString();
    // Marked before the wait: a capture asked meanwhile does not fetch it too.
    missingFfmpegPaths().insert(path);
    try {
        co_await downloadFfmpeg(path);
    } catch (const std::exception& error) {
        logError(QStringLiteral("【应用初始化 FFmpeg 下载失败】："), QString::fromUtf8(error.what()));
    }
    // The file on disk decides, not whether the download threw.
    if (!QFile::exists(path)) {
        presentErrorToast(QString::fromUtf8(kFfmpegMissingMessage));
        co_return QString();
    }
    // Only a path that was not obtained stays marked; a file that vanishes later can be fetched
    // again.
    missingFfmpegPaths().remove(path);
    logDebug(QStringLiteral("【应用初始化 FFmpeg 成功】：") + path);
    co_return path;
}

QCoro::Task<Result<QByteArray>> captureFrameAt(QString videoPath, int seconds)
{
    if (!isLocalVideoFile(videoPath))
        co_return Result<QByteArray>(ApiFailure(QStringLiteral("不是本地视频文件：") + videoPath));
    const QString program = co_await ensureFfmpegPath();
    if (program.isEmpty())
        co_return Result<QByteArray>(ApiFailure(QString::fromUtf8(kFfmpegMissingMessage)));
    // With -ss ahead of -i, FFmpeg seeks in the input instead of decoding everything up to that
    // time. The single frame is written as MJPEG to pipe:1, its standard output, where the run
    // collects it.
    const QStringList arguments = {QStringLiteral("-ss"),      QString::number(seconds), QStringLiteral("-i"),
                                   videoPath,                  QStringLiteral("-frames:v"), QStringLiteral("1"),
                                   QStringLiteral("-q:v"),     QStringLiteral("3"),      QStringLiteral("-f"),
                                   QStringLiteral("image2pipe"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                                   QStringLiteral("pipe:1")};
    // Deleted from the event loop, never inside its own process's signal.
    std::unique_ptr<FrameCaptureRun, void (*)(FrameCaptureRun*)> run(
        new FrameCaptureRun(program, arguments, seconds), [](FrameCaptureRun* r) { r->deleteLater(); });
    run->start();
    // A failed start may be reported inside start() itself. The signal would then be over before
    // the wait began, and the wait would never end.
    if (!run->isDone())
        co_await qCoro(run.get(), &FrameCaptureRun::done);
    Result<QByteArray> result = run->result();
    co_return result;
}

QCoro::Task<Result<QList<QByteArray>>> captureFrames(QString videoPath, QList<int> offsets)
{
    QList<QByteArray> frames;
    for (const int offset : offsets) {
        // Waiting inside the loop keeps it to one FFmpeg process at a time for each list. Frames
        // already taken are dropped when a later one fails.
        const Result<QByteArray> frame = co_await captureFrameAt(videoPath, offset);
        if (frame.isLeft())
            co_return Result<QList<QByteArray>>(frame.failure());
        frames.append(frame.value());
    }
    co_return Result<QList<QByteArray>>(frames);
}

QCoro::Task<Result<QByteArray>> captureSingleFrame(QString videoPath, double seconds)
{
    QString peekTime = QStringLiteral("peekTime: ");
    appendReal(peekTime, seconds);
    logDebug(peekTime);
    // The time measured covers the whole capture, including an FFmpeg download if this call sets
    // one off.
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    // Truncated, not rounded: 7.9 asks for the frame at 7 s.
    const int whole = int(std::trunc(seconds));
    Result<QByteArray> frame = co_await captureFrameAt(videoPath, whole);
    const qint64 endedMs = QDateTime::currentMSecsSinceEpoch();
    logDebug(QStringLiteral("captureSingleFrame time cost: ") + QString::number(endedMs - startedMs)
             + QStringLiteral("ms"));
    co_return frame;
}

} // namespace mofan

#include "frame_capture.moc"
