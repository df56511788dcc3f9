// Opening the full-window image viewer of a creation's card, in the app's
// themed window (1280 x 860), over 500 images against over 20 in the same
// run: from making the viewer to its first painted frame, with the grid
// built (target: within 1.5 times of the 20, and under 100 ms). The pictures
// are in the image cache already, as they are once the card has shown them;
// they are read and decoded off the window's thread, so the figure is the
// window's own work. The tiles built are counted: only those in view.
#include "instant_creation/media/views/image_viewer_dialog.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "kit/scroll/lazy_tile_grid.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mofan;

namespace {

constexpr int kViewerBenchPictures = 12;

QCoro::Task<std::shared_ptr<AppCacheManager>> viewerBenchCache(std::shared_ptr<AppCacheManager> manager)
{
    co_return std::shared_ptr<AppCacheManager>(manager);
}

// A cache whose index holds every address of the runs, each on one of twelve
// 1280 x 720 JPEG files (a Pixabay picture's size).
struct ViewerBenchCache {
    ViewerBenchCache()
    {
        const QString files = dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(files);
        QStringList names;
        for (int i = 0; i < kViewerBenchPictures; ++i) {
            QImage image(1280, 720, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 29, 120, 230));
            QPainter(&image).fillRect(QRect(0, 480, 1280, 240), QColor::fromHsv((i * 29 + 90) % 360, 140, 150));
            const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
            image.save(QDir(files).filePath(name), "JPG", 85);
            names << name;
        }
        Json entries = Json::array();
        const qint64 now = Clock::instance().nowMs();
        for (int i = 0; i < 500; ++i) {
            Json entry = Json::object();
            entry["address"] = jsonText(address(i));
            entry["file"] = jsonText(names.at(i % kViewerBenchPictures));
            entry["validTill"] = now + 24LL * 60 * 60 * 1000;
            entry["touched"] = now;
            entries.push_back(std::move(entry));
        }
        Json index = Json::object();
        index["entries"] = std::move(entries);
        const QString indexFolder = dir.filePath(QStringLiteral("index"));
        QDir().mkpath(indexFolder);
        QFile file(QDir(indexFolder).filePath(QStringLiteral("customCacheKey.json")));
        file.open(QIODevice::WriteOnly);
        file.write(jsonToUtf8(index));
        file.close();
        AppCacheManager::Options options;
        options.fileFolder = files;
        options.indexFolder = indexFolder;
        manager = AppCacheManager::create(options);
    }
    static QString address(int i) { return QStringLiteral("https://cdn.pixabay.example/photo/%1.jpg").arg(i); }

    QTemporaryDir dir;
    std::shared_ptr<AppCacheManager> manager;
};

QList<ImageReference> viewerBenchImages(int count)
{
    QList<ImageReference> images;
    for (int i = 0; i < count; ++i)
        images.append({ViewerBenchCache::address(i), QStringLiteral("https://pixabay.example/photos/%1/").arg(i)});
    return images;
}

// Opens the viewer in the window and paints it; gives the time taken and the
// tiles built.
std::pair<double, int> openViewerOnce(ThemedFrame& window, const std::shared_ptr<AppCacheManager>& manager, int count)
{
    const QList<ImageReference> images = viewerBenchImages(count);
    MediaViewerServices services;
    services.imageCacheReady = [manager] { return viewerBenchCache(manager); };
    QElapsedTimer timer;
    timer.start();
    auto* viewer = new ImageViewerDialog(
        {.items = images, .initial = 0, .title = QStringLiteral("春天去哪儿踏青"), .services = services});
    QPointer<ImageViewerDialog> open(viewer);
    runDetached(showMediaViewer(viewer, &window));
    QApplication::sendPostedEvents();
    window.repaint();
    const double ms = bench::elapsedMs(timer);
    const int built = viewer->isReady() ? viewer->grid()->builtTileCount() : -1;
    viewer->closeDialog();
    for (int i = 0; i < 5 && open; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    return {ms, built};
}

void BM_OpenImageViewerOver500AgainstOver20(benchmark::State& state)
{
    auto clock = std::make_shared<FakeClock>(); // the barrier's fade and spinners only move when told
    Clock::setInstance(clock);
    ViewerBenchCache cache;
    ThemedFrame window;
    window.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
    window.resize(1280, 860);
    window.show();
    QApplication::processEvents();
    openViewerOnce(window, cache.manager, 20); // the first opening loads the icons and fonts
    std::vector<double> twenty;
    std::vector<double> many;
    int builtTwenty = 0;
    int builtMany = 0;
    for (auto _ : state) {
        const auto [small, smallBuilt] = openViewerOnce(window, cache.manager, 20);
        const auto [large, largeBuilt] = openViewerOnce(window, cache.manager, 500);
        twenty.push_back(small);
        many.push_back(large);
        builtTwenty = smallBuilt;
        builtMany = largeBuilt;
        state.SetIterationTime(large / 1000.0);
    }
    const double base = bench::median(twenty);
    state.counters["over_20_ms"] = base;
    state.counters["over_500_ms"] = bench::median(many); // target: under 100
    state.counters["ratio"] = bench::median(many) / std::max(1e-9, base); // target: at most 1.5
    state.counters["tiles_built_20"] = builtTwenty;
    state.counters["tiles_built_500"] = builtMany; // only the tiles in view
    Clock::setInstance(nullptr);
}
BENCHMARK(BM_OpenImageViewerOver500AgainstOver20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    return bench::runWidgetBenchmarks(argc, argv);
}
