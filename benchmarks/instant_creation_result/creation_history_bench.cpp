// The history panel: grouping 10,000 creations by day against the anchor
// from the same run, one pass that only reads each creation's time (within 5
// times and under 10 ms); and a panel of 1,000 creations made, laid out and
// painted against one of 20 (rows are built as they come into view, so
// within 2 times and under 200 ms). Figures are medians; the lines after the
// table say how this run went.
#include "instant_creation/result/models/creation_day_groups.h"
#include "instant_creation/result/views/creation_history_list.h"

#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "kit/theme/themed_frame.h"
#include "records/iso_date_time.h"
#include "records/iso_instant.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace mofan;

namespace {

constexpr int kHistoryBenchGrouped = 10000;
constexpr int kHistoryBenchManyRows = 1000;
constexpr int kHistoryBenchFewRows = 20;
constexpr int kHistoryBenchRounds = 40;
const QDateTime kHistoryBenchNow(QDate(2024, 6, 15), QTime(9, 30), Qt::UTC);

// `count` creations, one every 45 minutes back from now: the recent days,
// then about three hundred dated ones.
QList<TDWIMAiRagCreation> historyBenchCreations(int count)
{
    QList<TDWIMAiRagCreation> creations;
    creations.reserve(count);
    for (int i = 0; i < count; ++i) {
        TDWIMAiRagCreation creation;
        creation.id = QString::number(900000 - i);
        creation.creationMode = i % 3 == 0 ? QStringLiteral("pro") : QStringLiteral("normal");
        creation.originalTheme = QStringLiteral("春日街头的咖啡馆与城市生活 ") + creation.id;
        if (i % 4 == 0)
            creation.reEditorText = QStringLiteral("改过的正文");
        creation.createdAt = isoDateTimeText(kHistoryBenchNow.addSecs(-qint64(i) * 45 * 60));
        creations.append(std::move(creation));
    }
    return creations;
}

// The medians of this run, for the lines after the table.
struct HistoryBenchFigures {
    double readMs = 0;
    double groupMs = 0;
    double fewMs = 0;
    double manyMs = 0;
};

HistoryBenchFigures& figures()
{
    static HistoryBenchFigures measured;
    return measured;
}

void BM_GroupCreationsByDay(benchmark::State& state)
{
    const QList<TDWIMAiRagCreation> creations = historyBenchCreations(kHistoryBenchGrouped);
    std::vector<double> reads;
    std::vector<double> groups;
    std::size_t labels = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        qint64 sum = 0;
        for (const TDWIMAiRagCreation& creation : creations)
            if (const std::optional<qint64> ms = parseIsoInstantMs(creation.createdAt.valueOr(QString())))
                sum += *ms;
        benchmark::DoNotOptimize(sum);
        reads.push_back(bench::elapsedMs(timer));

        timer.restart();
        const QList<CreationDayGroup> grouped = groupCreationsByDay(creations, kHistoryBenchNow);
        groups.push_back(bench::elapsedMs(timer));
        labels = std::size_t(grouped.size());
        benchmark::DoNotOptimize(labels);
    }
    figures().readMs = bench::median(reads);
    figures().groupMs = bench::median(groups);
    state.counters["labels"] = double(labels);
}
BENCHMARK(BM_GroupCreationsByDay)->Unit(benchmark::kMillisecond)->Iterations(kHistoryBenchRounds);

// A history panel made over a holder that has the creations, shown, laid out
// and painted in its window.
double timeHistoryPanel(ThemedFrame& frame, QHBoxLayout* row, const QList<TDWIMAiRagCreation>& creations,
                        int* built)
{
    auto bloc = std::make_shared<AIAgentBloc>();
    AIAgentState loaded;
    loaded.ragCreations = creations;
    loaded.openRagCreation = creations.value(3);
    loaded.hasMore = true;
    bloc->emit(std::move(loaded));
    // Closed: the panel's own first load goes nowhere.
    bloc->close();
    QElapsedTimer timer;
    timer.start();
    auto* panel = new CreationHistoryList(bloc);
    row->addWidget(panel);
    QCoreApplication::sendPostedEvents();
    frame.repaint();
    const double ms = bench::elapsedMs(timer);
    *built = panel->builtEntryCount();
    delete panel;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

void BM_HistoryPanel(benchmark::State& state)
{
    ThemedFrame frame;
    frame.resize(1280, 860);
    auto* row = new QHBoxLayout(&frame);
    row->setAlignment(Qt::AlignLeft);
    frame.show();
    QCoreApplication::processEvents();
    const QList<TDWIMAiRagCreation> few = historyBenchCreations(kHistoryBenchFewRows);
    const QList<TDWIMAiRagCreation> many = historyBenchCreations(kHistoryBenchManyRows);
    std::vector<double> anchor;
    std::vector<double> large;
    int builtFew = 0;
    int builtMany = 0;
    for (auto _ : state) {
        anchor.push_back(timeHistoryPanel(frame, row, few, &builtFew));
        large.push_back(timeHistoryPanel(frame, row, many, &builtMany));
    }
    figures().fewMs = bench::median(anchor);
    figures().manyMs = bench::median(large);
    state.counters["built_of_20"] = builtFew;
    state.counters["built_of_1000"] = builtMany;
}
BENCHMARK(BM_HistoryPanel)->Unit(benchmark::kMillisecond)->Iterations(kHistoryBenchRounds);

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const int status = bench::runWidgetBenchmarks(argc, argv);
    const HistoryBenchFigures& g = figures();
    if (g.readMs > 0) {
        const double ratio = g.groupMs / g.readMs;
        std::printf("\ngrouping %d creations by day: %.2f ms (target under 10 ms: %s), %.2f times the %.2f ms of "
                    "reading their times (target at most 5: %s)\n",
                    kHistoryBenchGrouped, g.groupMs, g.groupMs < 10.0 ? "met" : "MISSED", ratio, g.readMs,
                    ratio <= 5.0 ? "met" : "MISSED");
    }
    if (g.fewMs > 0) {
        const double ratio = g.manyMs / g.fewMs;
        std::printf("history panel of %d creations: %.2f ms (target under 200 ms: %s), %.2f times the %.2f ms of "
                    "%d (target at most 2: %s)\n",
                    kHistoryBenchManyRows, g.manyMs, g.manyMs < 200.0 ? "met" : "MISSED", ratio, g.fewMs,
                    kHistoryBenchFewRows, ratio <= 2.0 ? "met" : "MISSED");
    }
    return status;
}
