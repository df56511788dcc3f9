// Chart cards and the chart panel, each figure next to its anchor from the
// same run:
// - a line chart of 5,000 points built (parsed, worked out, its widgets
//   made) and painted offscreen, against painting the same points as one
//   QPainterPath polyline on a picture of the same size (target: within 3
//   times, and under 100 ms);
// - a panel of 20 thumbnails built and painted, against building and
//   painting one thumbnail 20 times (target: within 1.5 times, and under
//   300 ms).
// Figures are medians of the thread's CPU time (on a busy machine steadier
// than the wall clock); "ratio" is the median over the anchor's.
#include "instant_creation/charts/models/chart_item.h"
#include "instant_creation/charts/views/chart_panel.h"
#include "instant_creation/charts/views/chart_thumbnail.h"
#include "instant_creation/charts/views/chart_view.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace mofan;

namespace {

constexpr int kChartsBenchPoints = 5000;
constexpr QSize kChartsBenchCard(1000, 600);
constexpr int kChartsBenchThumbnails = 20;

double chartsBenchY(int i)
{
    return 500 + 300 * std::sin(i / 90.0) + (i * 37 % 101);
}

Ref<ChartItem> chartsBenchLine()
{
    Json points = Json::array();
    for (int i = 0; i < kChartsBenchPoints; ++i)
        points.push_back(Json {{"x", i}, {"y", chartsBenchY(i)}});
    Json dataset = Json {{"label", "流量"}, {"color", "#2196F3"}, {"dataPoints", points}};
    return ChartItem::fromJson(Json {{"chart_type", "line"}, {"title", "五千个点"}, {"datasets", Json::array({dataset})}});
}

Ref<ChartItem> chartsBenchSmall(int i)
{
    Json points = Json::array();
    for (int k = 0; k < 12; ++k)
        points.push_back(Json {{"x", std::to_string(k + 1) + "月"}, {"y", (k * 13 + i * 7) % 50 + 10}});
    Json dataset = Json {{"label", "销量"}, {"color", "#4CAF50"}, {"dataPoints", points}};
    const char* kind = i % 2 == 0 ? "bar" : "line";
    return ChartItem::fromJson(Json {{"chart_type", kind}, {"title", "图表 " + std::to_string(i)}, {"datasets", Json::array({dataset})}});
}

// The card built and painted on a picture of its size, in ms.
double chartsBenchCardMs(const ChartItem& item)
{
    const double startMs = bench::threadCpuMs();
    ChartView* card = buildChart(item, ChartConfig::large());
    card->resize(kChartsBenchCard);
    card->layout()->activate();
    QImage picture(kChartsBenchCard, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    card->render(&picture);
    const double ms = (bench::threadCpuMs() - startMs);
    delete card;
    return ms;
}

// The same points as one antialiased polyline path, in ms.
double chartsBenchPolylineMs()
{
    const double startMs = bench::threadCpuMs();
    QImage picture(kChartsBenchCard, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    for (int i = 0; i < kChartsBenchPoints; ++i) {
        const QPointF at(40 + i * 940.0 / kChartsBenchPoints, 560 - chartsBenchY(i) * 0.5);
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.setPen(QPen(QColor(0x21, 0x96, 0xF3), 2));
    painter.drawPath(path);
    painter.end();
    return (bench::threadCpuMs() - startMs);
}

void BM_LineChartOf5000Points(benchmark::State& state)
{
    const Ref<ChartItem> item = chartsBenchLine();
    std::vector<double> anchor;
    std::vector<double> measured;
    for (auto _ : state) {
        anchor.push_back(chartsBenchPolylineMs());
        measured.push_back(chartsBenchCardMs(*item));
    }
    state.counters["polyline_median_ms"] = bench::median(anchor);
    state.counters["line_chart_median_ms"] = bench::median(measured);
    state.counters["ratio"] = bench::median(measured) / std::max(1e-9, bench::median(anchor));
}
BENCHMARK(BM_LineChartOf5000Points)->Unit(benchmark::kMillisecond)->Iterations(40);

double chartsBenchPanelMs(const QList<Ref<ChartItem>>& items)
{
    const double startMs = bench::threadCpuMs();
    ThemedFrame frame;
    ChartPanel::Params params;
    params.charts = items;
    params.isComplete = [] { return true; };
    params.title = QStringLiteral("图表");
    auto* panel = new ChartPanel(std::move(params), &frame);
    panel->adjustSize();
    if (panel->layout())
        panel->layout()->activate();
    QImage picture(panel->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    panel->render(&picture);
    return (bench::threadCpuMs() - startMs);
}

double chartsBenchThumbnailsMs(const QList<Ref<ChartItem>>& items)
{
    const double startMs = bench::threadCpuMs();
    for (const Ref<ChartItem>& item : items) {
        ChartThumbnail thumbnail(buildChart(*item), {});
        thumbnail.resize(ChartPanel::kWidth, 208);
        QImage picture(thumbnail.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        thumbnail.render(&picture);
    }
    return (bench::threadCpuMs() - startMs);
}

void BM_PanelOf20Thumbnails(benchmark::State& state)
{
    QList<Ref<ChartItem>> items;
    for (int i = 0; i < kChartsBenchThumbnails; ++i)
        items.append(chartsBenchSmall(i));
    const QList<Ref<ChartItem>> one(kChartsBenchThumbnails, items.front());
    std::vector<double> anchor;
    std::vector<double> measured;
    for (auto _ : state) {
        anchor.push_back(chartsBenchThumbnailsMs(one));
        measured.push_back(chartsBenchPanelMs(items));
    }
    state.counters["one_thumbnail_20_times_median_ms"] = bench::median(anchor);
    state.counters["panel_of_20_median_ms"] = bench::median(measured);
    state.counters["ratio"] = bench::median(measured) / std::max(1e-9, bench::median(anchor));
}
BENCHMARK(BM_PanelOf20Thumbnails)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
