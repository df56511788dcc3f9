// Renders the five kinds of chart card (thumbnail and large), the chart
// panel and the chart dialog to PNG files in light and dark mode for a person
// to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder).
#include "instant_creation/charts/views/chart_panel.h"
#include "instant_creation/charts/views/chart_view.h"

#include "chart_views_test_env.h"

#include "records/json.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace mofan {
namespace {

using test::chartItemOf;

// The parameter is the brightness, so each test body runs once per mode and both the window and
// the file name have to follow GetParam().
class ChartScreenshots : public test::WithFakeClock, public testing::WithParamInterface<Brightness> {
protected:
    void save(QWidget* widget, const QString& name)
    {
        // Layout and paint work still in the queue has to run first, or the picture shows an
        // earlier state.
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // The mode becomes part of the name, as in "chart-kinds-dark.png", so the two runs do not
        // overwrite each other. A file that can't be written fails the test.
        EXPECT_TRUE(widget->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }

    // The order matters to PanelAndDialog: its first three are line, bar and pie, and index 1 is
    // the bar chart.
    QList<Ref<ChartItem>> fiveCharts() const
    {
        return {chartItemOf(test::kSalesLineChart), chartItemOf(test::kSalesBarChart), chartItemOf(test::kSharePieChart),
                chartItemOf(test::kPriceScatterChart), chartItemOf(test::kScoreRadarChart)};
    }
};

TEST_P(ChartScreenshots, FiveKindsThumbnailAndLarge)
{
    // Five rows of 540 take 2700 of the height and 200 + 820 take 1020 of the width; the rest is
    // left for margins and spacing.
    test::ChartHostWindow window(QSize(1100, 2900), GetParam());
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    for (const Ref<ChartItem>& item : fiveCharts()) {
        auto* row = new QHBoxLayout();
        ChartView* thumbnail = buildChart(*item);
        thumbnail->setFixedSize(200, 200);
        row->addWidget(thumbnail, 0, Qt::AlignTop);
        ChartView* large = buildChart(*item, ChartConfig::large());
        large->setFixedSize(820, 540);
        row->addWidget(large, 0, Qt::AlignTop);
        column->addLayout(row);
    }
    window.host(rows, Qt::AlignLeft | Qt::AlignTop);
    save(&window.frame, "chart-kinds");
}

// A line of 5,000 points, drawn as a dense band.
TEST_P(ChartScreenshots, DenseLine)
{
    Json points = Json::array();
    // The sine swings by 300 around 500 and the remainder adds 0 to 100, so neighbouring points
    // jump. For i = 3 that is 500 + about 10 + 111 % 101 = 10, about 520.
    for (int i = 0; i < 5000; ++i)
        points.push_back(Json {{"x", i}, {"y", 500 + 300 * std::sin(i / 90.0) + (i * 37 % 101)}});
    Json dataset = Json {{"color", "#2196F3"}, {"dataPoints", points}};
    const Ref<ChartItem> item =
        ChartItem::fromJson(Json {{"chart_type", "line"}, {"title", "五千个点"}, {"datasets", Json::array({dataset})}});
    test::ChartHostWindow window(QSize(1000, 600), GetParam());
    window.host(buildChart(*item, ChartConfig::large()));
    save(&window.frame, "chart-dense-line");
}

TEST_P(ChartScreenshots, PanelAndDialog)
{
    test::ChartHostWindow window(QSize(1400, 900), GetParam());
    auto* panels = new QWidget;
    auto* row = new QHBoxLayout(panels);
    OneShot<> ready;
    ChartPanel::Params params;
    params.topic = QStringLiteral("新能源汽车的下一个十年");
    params.charts = fiveCharts().mid(0, 3);
    params.isComplete = [] { return true; };
    params.title = QString::fromUtf8(kContentChartsTitle);
    // The lambda holds a copy of the shot, while the test completes the original further down.
    // Copies must therefore share one state, or the dialog would wait for ever.
    params.waitForImageCache = [ready] { return test::waitForChartShot(ready); };
    auto* panel = new ChartPanel(params);
    row->addWidget(panel, 0, Qt::AlignTop);
    // No charts yet and not complete: the panel as it looks while a run is still going.
    ChartPanel::Params running = params;
    running.charts = {};
    running.isComplete = [] { return false; };
    row->addWidget(new ChartPanel(running), 0, Qt::AlignTop);
    // Copied from the running panel, so it has no charts either, but it reports itself complete.
    ChartPanel::Params empty = running;
    empty.title = QString::fromUtf8(kScoreChartsTitle);
    empty.isComplete = [] { return true; };
    row->addWidget(new ChartPanel(empty), 0, Qt::AlignTop);
    row->addStretch(1);
    window.host(panels, Qt::AlignLeft | Qt::AlignTop);
    save(&window.frame, "chart-panels");

    ChartPanel::Params all = params;
    all.charts = fiveCharts();
    auto* full = new ChartPanel(all);
    // Put in front only after the first picture is saved, so "chart-panels" shows just the three
    // panels above.
    row->insertWidget(0, full, 0, Qt::AlignTop);
    test::processPendingEvents();
    QTest::mousePress(full->thumbnails().at(1), Qt::LeftButton, {}, QPoint(50, 50));
    // The wait must succeed before going on, since the dialog is dereferenced below.
    ASSERT_TRUE(test::pumpUntil([&] { return full->openDialog() != nullptr; }));
    advance(400);
    // Taken before the shot is completed, so the dialog is caught while it still waits for the
    // image cache.
    save(&window.frame, "chart-dialog-waiting");
    ready.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return full->openDialog()->isReady(); }));
    advance(400);
    save(&window.frame, "chart-dialog");
}

INSTANTIATE_TEST_SUITE_P(Modes, ChartScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
