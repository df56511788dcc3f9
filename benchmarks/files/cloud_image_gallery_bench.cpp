// The cloud image library's grid with pictures, each figure next to its
// anchor from the same run:
// - with 2,000 loaded resources, the tiles built against the tiles on
//   screen plus one row (target: no more);
// - a scroll frame (40 px down, to the painted frame) through the 2,000
//   against one in a grid of 30 (target: within 1.5 times, and under 16 ms).
// Pictures come from a loader that answers at once with a decoded picture,
// so the figures are the grid's own. Figures are medians; "ratio" is the
// median over the anchor's.
#include "core/cloud/cloud_file.h"
#include "files/views/cloud_image_grid.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace mofan;

namespace {

constexpr QSize kGalleryBenchWindow(560, 440);
constexpr int kGalleryBenchStep = 40;

UserResourceList galleryBenchResources(int count)
{
    UserResourceList out;
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(i);
        Json json = Json{{"id", id},
                         {"uuid", "u1"},
                         {"file_name", "picture-" + id + ".png"},
                         {"file_size", 2048},
                         {"file_type", "image"},
                         {"oss_key", "u1/bench/" + id + ".png"},
                         {"is_deleted", false},
                         {"created_at", "2024-05-01T08:00:00Z"},
                         {"updated_at", "2024-05-01T08:00:00Z"}};
        out.append(makeRef<CloudFile>(CloudFile::fromJson(json)));
    }
    return out;
}

QImage galleryBenchPicture()
{
    QImage picture(QSize(640, 480), QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(200, 230, 250));
    painter.fillRect(picture.rect(), sky);
    return picture;
}

struct GalleryBenchGrid {
    explicit GalleryBenchGrid(int count)
    {
        frame.resize(kGalleryBenchWindow);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        static const QImage picture = galleryBenchPicture();
        grid = new CloudImageGrid([](QString) -> QCoro::Task<QImage> { co_return QImage(picture); });
        layout->addWidget(grid);
        frame.show();
        grid->setResources(galleryBenchResources(count));
        QCoreApplication::processEvents();
        frame.repaint();
    }
    // One scroll step and the painted frame; bounces between the ends.
    double frameMs()
    {
        QScrollBar* bar = grid->verticalScrollBar();
        int next = bar->value() + direction * kGalleryBenchStep;
        if (next > bar->maximum() || next < 0) {
            direction = -direction;
            next = bar->value() + direction * kGalleryBenchStep;
        }
        QElapsedTimer timer;
        timer.start();
        grid->scrollTo(next);
        QCoreApplication::processEvents();
        frame.repaint();
        return timer.nsecsElapsed() / 1e6;
    }
    ThemedFrame frame;
    CloudImageGrid* grid = nullptr;
    int direction = 1;
};

void BM_CloudGalleryScrollFrame(benchmark::State& state)
{
    GalleryBenchGrid small(30);
    GalleryBenchGrid large(2000);
    std::vector<double> anchor;
    std::vector<double> measured;
    qsizetype mostTiles = 0;
    for (auto _ : state) {
        anchor.push_back(small.frameMs());
        measured.push_back(large.frameMs());
        mostTiles = std::max(mostTiles, large.grid->builtTiles().size());
    }
    const int rowsOnScreen = (large.grid->viewport()->height() + large.grid->rowHeight() - 1) / large.grid->rowHeight() + 1;
    state.counters["tiles_built_most"] = static_cast<double>(mostTiles);
    state.counters["tiles_on_screen_plus_a_row"] = (rowsOnScreen + 1) * CloudImageGrid::kColumns;
    state.counters["grid_of_30_median_ms"] = bench::median(anchor);
    state.counters["grid_of_2000_median_ms"] = bench::median(measured);
    state.counters["grid_of_2000_p99_ms"] = bench::percentile(measured, 0.99);
    state.counters["ratio"] = bench::median(measured) / std::max(1e-9, bench::median(anchor));
}
BENCHMARK(BM_CloudGalleryScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
