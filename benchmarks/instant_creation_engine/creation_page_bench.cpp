// A creation streamed into the page's state: 2,000 and 20,000 text_chunk
// blocks through the dispatcher, with a listener on the text stream and one
// on the page, as the result view listens. Each block appends one piece, so
// the time should grow with the count: 20,000 blocks within 12 times the
// time of 2,000 (from the same run) and under 0.5 s. The summary after the
// table says how this run went.
#include "instant_creation/engine/state/creation_page_state.h"

#include "records/json.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace mofan;

namespace {

// The counts are ten times apart: steady work per block gives a ratio near 10, while copying the
// whole text for each block would push it towards 100. The limit of 12 leaves a little room for
// noise.
constexpr int kPageBenchFewBlocks = 2000;
constexpr int kPageBenchManyBlocks = 20000;

const QStringList& pageBenchBlocks()
{
    // Made once for the larger count; the smaller run reads the first 2,000 of the same blocks.
    static const QStringList blocks = [] {
        QStringList made;
        made.reserve(kPageBenchManyBlocks);
        for (int i = 0; i < kPageBenchManyBlocks; ++i) {
            const Json event{{"event", "text_chunk"},
                             {"workflow_run_id", "run-8f1c2d"},
                             {"task_id", "task-1"},
                             {"data", Json{{"text", "城市里的咖啡馆把座位搬到街边，第" + std::to_string(i) + "段。"}}}};
            made.append(QString::fromStdString("data: " + event.dump()));
        }
        return made;
    }();
    return blocks;
}

void BM_DispatchTextChunks(benchmark::State& state)
{
    const QStringList& blocks = pageBenchBlocks();
    // Must not exceed kPageBenchManyBlocks, as the loop indexes the prepared list up to it.
    const auto count = static_cast<qsizetype>(state.range(0));
    for (auto _ : state) {
        // A new page for each pass; otherwise the pieces of earlier passes would pile up and later
        // passes would measure a longer text. Making and closing the page are timed too.
        auto page = std::make_shared<CreationPageState>(CreationPageServices{}, CreationPageInputs{});
        page->beginCreationView(QStringLiteral("咖啡馆"));
        qsizetype heard = 0;
        qsizetype shown = 0;
        Subscription stream = page->textChunkStream()->listen(
            {.onEvent = [&heard](const TextChunkEvent&) { ++heard; }, .onError = {}, .onDone = {}});
        // Captures the page by reference, so the listener does not become another owner of it.
        // Both subscriptions are declared after the page and the counters, and so are destroyed
        // before them.
        Subscription view = page->listen([&shown, &page] { shown = page->textChunks().size(); });
        for (qsizetype i = 0; i < count; ++i)
            page->handleCreationLine(blocks.at(i));
        benchmark::DoNotOptimize(heard + shown);
        page->close();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DispatchTextChunks)->Arg(kPageBenchFewBlocks)->Arg(kPageBenchManyBlocks)->Unit(benchmark::kMillisecond);

class CreationPageBenchReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Keyed by the full name with its argument, since both counts share one function and would
        // overwrite each other under the function name alone.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                millis_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * 1000.0 / double(benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void summarise() const
    {
        const auto few = millis_.find("BM_DispatchTextChunks/" + std::to_string(kPageBenchFewBlocks));
        const auto many = millis_.find("BM_DispatchTextChunks/" + std::to_string(kPageBenchManyBlocks));
        // Both counts are needed for the ratio; if a filter dropped one, nothing is printed.
        if (few == millis_.end() || many == millis_.end())
            return;
        // For example, 280 ms against 25 ms gives 11.2, which is within 12.
        const double ratio = many->second / few->second;
        std::printf("\n%d text_chunk blocks: %.1f ms (target under 500 ms: %s), %.2f times the %.1f ms of %d "
                    "(target at most 12: %s)\n",
                    kPageBenchManyBlocks, many->second, many->second < 500.0 ? "met" : "MISSED", ratio, few->second,
                    kPageBenchFewBlocks, ratio <= 12.0 ? "met" : "MISSED");
    }

private:
    std::map<std::string, double> millis_;
};

} // namespace

int main(int argc, char** argv)
{
    // Made before any page exists and kept until main returns, so it outlives all the pages.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CreationPageBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
