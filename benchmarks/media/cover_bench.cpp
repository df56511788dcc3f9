// The cover editor's costs against their anchors, measured in the same run:
// the ten-frame strip of a 60 s 1920 × 1080 clip against the same ten FFmpeg
// runs started from a shell (target: at most 1.1×), and cutting a cover out
// of a decoded 1920 × 1080 frame against cutting, scaling and encoding the
// same rectangle with QImage alone (target: within 2× and under 30 ms).
#include "media/services/cover_crop.h"
#include "media/services/cover_strip.h"
#include "media/services/frame_capture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace mofan;

namespace {

QTemporaryDir& coverBenchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A 60 s 1920 × 1080 test-pattern clip, made once.
const QString& coverBenchClip()
{
    static const QString clip = [] {
        const QString path = coverBenchDir().filePath(QStringLiteral("clip 60s.mp4"));
        QProcess process;
        process.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                      {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=25:duration=60",
                       "-pix_fmt", "yuv420p", "-y", path});
        process.waitForFinished(-1);
        return path;
    }();
    return clip;
}

QCoro::Task<bool> coverBenchStrip(QString clip, QList<int> offsets)
{
    const auto frames = co_await captureFrames(clip, offsets);
    co_return frames.isRight() && frames.value().size() == 10;
}

void BM_CoverStripCaptureFrames(benchmark::State& state)
{
    const QList<int> offsets = coverStripOffsets(60);
    for (auto _ : state) {
        if (!QCoro::waitFor(coverBenchStrip(coverBenchClip(), offsets)))
            state.SkipWithError("the strip failed");
    }
}
BENCHMARK(BM_CoverStripCaptureFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor: the same ten runs, each started from a shell.
void BM_CoverStripShellAnchor(benchmark::State& state)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    for (auto _ : state) {
        for (const int offset : coverStripOffsets(60)) {
            QProcess shell;
            shell.start(QStringLiteral("/bin/sh"),
                        {"-c", QStringLiteral("\"$0\" -ss %1 -i \"$1\" -frames:v 1 -q:v 3 -f image2pipe -c:v mjpeg pipe:1")
                                   .arg(offset),
                         ffmpeg, coverBenchClip()});
            shell.waitForFinished(-1);
            benchmark::DoNotOptimize(shell.readAllStandardOutput());
        }
    }
}
BENCHMARK(BM_CoverStripShellAnchor)->Unit(benchmark::kMillisecond)->Iterations(3);

QImage coverBenchFrame()
{
    QImage frame(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return frame;
}

void BM_CropCover(benchmark::State& state)
{
    const QImage frame = coverBenchFrame();
    const CoverCropLayout layout = CoverCropLayout::prepare(frame.size(), 500);
    for (auto _ : state)
        benchmark::DoNotOptimize(cropCoverImage(frame, layout));
}
BENCHMARK(BM_CropCover)->Unit(benchmark::kMillisecond);

// The anchor: the same rectangle cut, scaled and encoded with QImage alone.
void BM_CropCoverQImageAnchor(benchmark::State& state)
{
    const QImage frame = coverBenchFrame();
    const QRect source = CoverCropLayout::prepare(frame.size(), 500).sourceRect().toRect();
    for (auto _ : state) {
        const QImage cover = frame.copy(source).scaled(300, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(cover);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_CropCoverQImageAnchor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The captures' console lines stay out of the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);
    coverBenchClip(); // made before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
