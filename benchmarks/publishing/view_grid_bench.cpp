// The publish page's document grid: a selection change (the view list's next
// state, another card selected) until the window has painted it, in a grid
// of 500 documents against one of 20 from the same run, in rounds that take
// the two by turns. Cards are built only as they come into view, so the
// large grid should take at most 1.5 times the small one, and under 16 ms
// (one frame). Two measures: what the app paints (the changed cards, from the
// posted update), and the whole window painted again. Figures are medians
// (with the 99th percentile of the large grid's);
// the lines after the table say how this run went.
#include "publishing/views/view_card.h"
#include "publishing/views/view_grid.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "kit/theme/themed_frame.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"
#include "workspace/state/view_list_bloc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace mofan;

namespace {

constexpr int kGridBenchFew = 20;
constexpr int kGridBenchMany = 500;
constexpr int kGridBenchRounds = 200;
const QDateTime kGridBenchNow(QDate(2024, 6, 15), QTime(9, 30));

// A document of a few paragraphs, as the cards read it.
QString gridBenchContent(int i)
{
    const QString paragraph = QStringLiteral(
        "{\"type\":\"paragraph\",\"data\":{\"delta\":[{\"insert\":\"第%1篇：清晨推开窗，空气里有泥土的味道。楼下的玉兰开了，"
        "雨点落在花瓣上，像是有人轻轻敲门。\"}]}}");
    return QStringLiteral("{\"document\":{\"type\":\"page\",\"children\":[%1,%1,%1]}}").arg(paragraph.arg(i));
}

// `count` documents, five a day back from today: recent days, then months.
QList<ViewEntity> gridBenchViews(int count)
{
    QList<ViewEntity> views;
    views.reserve(count);
    for (int i = 0; i < count; ++i) {
        ViewEntity view;
        view.id = QString::number(100000 - i);
        view.name = QStringLiteral("春日街头的咖啡馆与城市生活 %1").arg(i);
        view.createTime = kGridBenchNow.date().addDays(-(i / 5)).toString(QStringLiteral("yyyy/MM/dd 09:00"));
        view.viewType = QStringLiteral("article");
        view.content = gridBenchContent(i);
        view.isSelected = i == 0;
        views.append(std::move(view));
    }
    return views;
}

// A grid over a list of `count` documents in its window, shown and painted.
struct GridBenchWindow {
    explicit GridBenchWindow(int count)
        : views(gridBenchViews(count)),
          list(std::make_shared<ViewListBloc>(UserWorkspace{"1", "默认", "w-1", {}, {}, {}}, nullptr))
    {
        list->emit(ViewsState{views, true});
        frame.resize(1280, 860);
        auto* row = new QHBoxLayout(&frame);
        row->setContentsMargins(0, 0, 0, 0);
        grid = new ViewGrid(list, {});
        row->addWidget(grid);
        frame.show();
        QCoreApplication::processEvents();
        frame.repaint();
    }

    // The list's next state: the selection moves between the first two
    // documents, which both show.
    void selectNext()
    {
        selected = 1 - selected;
        list->emit(ViewsState{ViewListBloc::selectViewInList(views, views[selected].id), true});
    }

    // What the app paints after the change: the posted update of the window.
    double timeChangeAndUpdate()
    {
        QElapsedTimer timer;
        timer.start();
        selectNext();
        QCoreApplication::sendPostedEvents();
        return bench::elapsedMs(timer);
    }

    double timeChangeAndRepaint()
    {
        QElapsedTimer timer;
        timer.start();
        selectNext();
        frame.repaint();
        return bench::elapsedMs(timer);
    }

    QList<ViewEntity> views;
    std::shared_ptr<ViewListBloc> list;
    ThemedFrame frame;
    ViewGrid* grid = nullptr;
    int selected = 0;
};

struct GridBenchFigures {
    double fewUpdateMs = 0;
    double manyUpdateMs = 0;
    double fewRepaintMs = 0;
    double manyRepaintMs = 0;
};

GridBenchFigures& figures()
{
    static GridBenchFigures measured;
    return measured;
}

void BM_GridSelectionChange(benchmark::State& state)
{
    auto clock = std::make_shared<FakeClock>(kGridBenchNow);
    Clock::setInstance(clock);
    {
        GridBenchWindow few(kGridBenchFew);
        GridBenchWindow many(kGridBenchMany);
        std::vector<double> fewUpdate, manyUpdate, fewRepaint, manyRepaint;
        for (auto _ : state) {
            fewUpdate.push_back(few.timeChangeAndUpdate());
            manyUpdate.push_back(many.timeChangeAndUpdate());
            fewRepaint.push_back(few.timeChangeAndRepaint());
            manyRepaint.push_back(many.timeChangeAndRepaint());
        }
        figures() = {bench::median(fewUpdate), bench::median(manyUpdate), bench::median(fewRepaint),
                     bench::median(manyRepaint)};
        // The tail of the 500 documents' changes: a slow one is what is felt.
        state.counters["p99_500_changed_cards_ms"] = bench::percentile(manyUpdate, 0.99);
        state.counters["p99_500_whole_window_ms"] = bench::percentile(manyRepaint, 0.99);
        state.counters["built_of_20"] = few.grid->builtCellCount();
        state.counters["built_of_500"] = many.grid->builtCellCount();
    }
    Clock::setInstance(nullptr);
}
BENCHMARK(BM_GridSelectionChange)->Unit(benchmark::kMillisecond)->Iterations(kGridBenchRounds);

void printGridBenchLine(const char* what, double few, double many)
{
    const double ratio = many / few;
    std::printf("%s: %d documents %.2f ms (target under 16 ms: %s), %.2f times the %.2f ms of %d (target at most "
                "1.5: %s)\n",
                what, kGridBenchMany, many, many < 16.0 ? "met" : "MISSED", ratio, few, kGridBenchFew,
                ratio <= 1.5 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const int status = bench::runWidgetBenchmarks(argc, argv);
    const GridBenchFigures& g = figures();
    if (g.fewUpdateMs > 0) {
        std::printf("\n");
        printGridBenchLine("selection change, the changed cards painted", g.fewUpdateMs, g.manyUpdateMs);
        printGridBenchLine("selection change, the whole window painted", g.fewRepaintMs, g.manyRepaintMs);
    }
    return status;
}
