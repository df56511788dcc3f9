// A run of 20,000 text_chunk blocks through the instant-creation page shown
// offscreen (the page draws again after the blocks of each turn of the event
// loop, here after every block), against the same blocks through the page's
// state alone with one listener, from the same run: within 4 times and under
// 2 s. Both take each block in a turn of its own, as blocks that come one by
// one from the network do, so the anchor holds the event loop's share too.
// Figures are medians; the line after the table says how this run went.
#include "instant_creation/result/views/instant_creation_page.h"

#include "core/storage/preferences_key_value_store.h"
#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace mofan;

namespace {

constexpr int kPageBenchChunks = 20000;
constexpr int kPageBenchRounds = 5;

const QStringList& pageBenchChunkBlocks()
{
    static const QStringList blocks = [] {
        QStringList made;
        made.reserve(kPageBenchChunks);
        for (int i = 0; i < kPageBenchChunks; ++i) {
            const Json event{{"event", "text_chunk"},
                             {"workflow_run_id", "run-8f1c2d"},
                             {"task_id", "task-1"},
                             {"data", Json{{"text", "街边的咖啡馆，第" + std::to_string(i) + "句。"}}}};
            made.append(QString::fromStdString("data: " + event.dump()));
        }
        return made;
    }();
    return blocks;
}

struct PageBenchFigures {
    double stateMs = 0;
    double pageMs = 0;
};

PageBenchFigures& pageFigures()
{
    static PageBenchFigures measured;
    return measured;
}

void BM_ChunksThroughTheStateAlone(benchmark::State& state)
{
    const QStringList& blocks = pageBenchChunkBlocks();
    std::vector<double> samples;
    for (auto _ : state) {
        auto page = std::make_shared<CreationPageState>(CreationPageServices{}, CreationPageInputs{});
        page->beginCreationView(QStringLiteral("咖啡馆"));
        qsizetype shown = 0;
        Subscription view = page->listen([&shown, &page] { shown = page->textChunks().size(); });
        QElapsedTimer timer;
        timer.start();
        for (const QString& block : blocks) {
            page->handleCreationLine(block);
            QCoreApplication::processEvents();
        }
        samples.push_back(bench::elapsedMs(timer));
        benchmark::DoNotOptimize(shown);
        page->close();
    }
    pageFigures().stateMs = bench::median(samples);
}
BENCHMARK(BM_ChunksThroughTheStateAlone)->Unit(benchmark::kMillisecond)->Iterations(kPageBenchRounds);

void BM_ChunksThroughTheShownPage(benchmark::State& state)
{
    const QStringList& blocks = pageBenchChunkBlocks();
    std::vector<double> samples;
    QTemporaryDir folder;
    for (auto _ : state) {
        ThemedFrame frame;
        frame.resize(1440, 900);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        InstantCreationPageServices services;
        services.store = std::make_shared<PreferencesKeyValueStore>(folder.filePath("prefs.json"));
        services.controller =
            std::make_shared<CreationInputController>(std::make_shared<TopicRecommendationService>());
        auto* page = new InstantCreationPage(std::move(services), {});
        column->addWidget(page);
        frame.show();
        QCoreApplication::processEvents();
        page->state()->beginCreationView(QStringLiteral("咖啡馆"));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (const QString& block : blocks) {
            page->state()->handleCreationLine(block);
            QCoreApplication::processEvents();
        }
        frame.repaint();
        samples.push_back(bench::elapsedMs(timer));
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    pageFigures().pageMs = bench::median(samples);
}
BENCHMARK(BM_ChunksThroughTheShownPage)->Unit(benchmark::kMillisecond)->Iterations(kPageBenchRounds);

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const int status = bench::runWidgetBenchmarks(argc, argv);
    const PageBenchFigures& f = pageFigures();
    if (f.stateMs > 0 && f.pageMs > 0) {
        const double ratio = f.pageMs / f.stateMs;
        std::printf("\n%d text_chunk blocks through the shown page: %.1f ms (target under 2000 ms: %s), %.2f times "
                    "the %.1f ms through the state alone (target at most 4: %s)\n",
                    kPageBenchChunks, f.pageMs, f.pageMs < 2000.0 ? "met" : "MISSED", ratio, f.stateMs,
                    ratio <= 4.0 ? "met" : "MISSED");
    }
    return status;
}
