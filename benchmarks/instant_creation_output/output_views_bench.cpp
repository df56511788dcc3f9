// Two figures of the AI output views.
//
// A live long-text view fed a 1 MB answer in 20,000 pieces, in the app's
// themed window and a scrolled page that follows the end: for each piece,
// the time from its arrival to the view painted once it is typed (the clock
// is a FakeClock, moved on by the pauses, so only the work is timed). The
// anchor is the pieces of the same run at a tenth of the answer (100 KB in,
// the view long since full; the first pieces paint less of the window, and
// the scroll bar's arrival lays the text out again): the last must take the
// same time (no growth with the answer; last_to_first near 1) and within
// 4 ms. The very first pieces are given beside.
//
// A stored run whose raw_response is 1 MB of events, shown as its response
// view ("longtext" and "completion") in the themed window and painted once,
// against reading the same text with QJsonDocument alone, from the same run:
// within three times that, and within 100 ms. The markdown view shows the
// start of a long text at once and adds the rest in parts on the following
// turns of the event loop; the time those take is given beside.
#include "instant_creation/output/views/ai_response_view.h"
#include "instant_creation/output/views/streaming_output_views.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/cloud/app_cache_manager.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace mofan;

namespace {

constexpr int kLivePieces = 20000;
constexpr int kLivePieceBytes = 50;
constexpr int kLiveSample = 40;
constexpr std::size_t kRawResponseBytes = 1024 * 1024;

// 50 bytes of answer: 15 Chinese characters, a sentence end and, every
// fifth piece, the end of a paragraph.
// The app's themed window with a page that scrolls, as the pages that show
// AI output list it.
struct ScrolledOutputPage {
    ScrolledOutputPage()
    {
        window.resize(760, 640);
        auto* outer = new QVBoxLayout(&window);
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        column = new QVBoxLayout(page);
        scroll->setWidget(page);
        outer->addWidget(scroll);
    }
    void show()
    {
        window.show();
        QApplication::processEvents();
    }

    ThemedFrame window;
    QScrollArea* scroll = nullptr;
    QVBoxLayout* column = nullptr;
};

QString livePiece(int i)
{
    std::string text;
    for (int c = 0; c < 15; ++c)
        text += "文";
    char tail[8];
    std::snprintf(tail, sizeof tail, "%05d", i % 100000);
    text += tail;
    return QString::fromUtf8(text.substr(0, kLivePieceBytes - 2) + (i % 5 == 4 ? "\n\n" : "。"));
}

void BM_LiveLongTextPerPiece(benchmark::State& state)
{
    auto clock = std::make_shared<FakeClock>();
    Clock::setInstance(clock);
    std::vector<double> openings, firsts, lasts, cpuFirsts, cpuLasts;
    double slowest = 0;
    for (auto _ : state) {
        auto stream = std::make_shared<LiveEventStream<TextChunkEvent>>();
        auto flag = std::make_shared<CompletedFlag>();
        ScrolledOutputPage page;
        auto* live = new LongTextStreamView(stream->source(), flag, clock);
        page.column->addWidget(new StreamingOutputFrame(live, false));
        page.column->addStretch(1);
        page.show();
        QScrollBar* scroll = page.scroll->verticalScrollBar();

        std::vector<double> times, cpuTimes;
        times.reserve(kLivePieces);
        cpuTimes.reserve(kLivePieces);
        // The first piece after which the answer is taller than the view.
        int fullAt = -1;
        for (int i = 0; i < kLivePieces; ++i) {
            TextChunkEvent chunk;
            chunk.data.text = livePiece(i);
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = bench::threadCpuMs();
            stream->add(chunk);
            // The idle check takes the piece, its pause ends it.
            while (live->queuedPieces() > 0 || !live->currentChunk().isEmpty())
                clock->advance(clock->msUntilNextTimer().value_or(1));
            QApplication::processEvents();
            scroll->setValue(scroll->maximum());
            page.window.repaint();
            times.push_back(bench::elapsedMs(timer));
            cpuTimes.push_back(bench::threadCpuMs() - cpuStart);
            if (fullAt < 0 && scroll->maximum() > 0)
                fullAt = i + 1;
        }
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000);
        const int anchor = kLivePieces / 10;
        if (fullAt < 0 || fullAt > anchor) {
            state.SkipWithError("the answer did not fill the view by its first tenth");
            break;
        }
        openings.push_back(bench::median({times.begin(), times.begin() + kLiveSample}));
        firsts.push_back(bench::median({times.begin() + anchor, times.begin() + anchor + kLiveSample}));
        lasts.push_back(bench::median({times.end() - kLiveSample, times.end()}));
        cpuFirsts.push_back(bench::median({cpuTimes.begin() + anchor, cpuTimes.begin() + anchor + kLiveSample}));
        cpuLasts.push_back(bench::median({cpuTimes.end() - kLiveSample, cpuTimes.end()}));
        slowest = std::max(slowest, *std::max_element(times.begin(), times.end()));
        if (live->shownAnswer().size() < kLivePieces * 10)
            state.SkipWithError("the answer was not shown");
    }
    Clock::setInstance(nullptr);
    const double first = bench::median(firsts);
    const double last = bench::median(lasts);
    state.counters["opening_piece_ms"] = bench::median(openings);
    state.counters["first_piece_ms"] = first;
    state.counters["last_piece_ms"] = last; // target: at most 4
    state.counters["last_to_first"] = last / first; // target: near 1
    state.counters["slowest_piece_ms"] = slowest;
    state.counters["first_piece_cpu_ms"] = bench::median(cpuFirsts);
    state.counters["last_piece_cpu_ms"] = bench::median(cpuLasts);
    state.counters["last_to_first_cpu"] = bench::median(cpuLasts) / bench::median(cpuFirsts);
}
BENCHMARK(BM_LiveLongTextPerPiece)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// About 1 MB of events of the mode's kind, with pings between them.
std::string rawResponseOf(const char* mode)
{
    const bool longtext = std::string(mode) == "longtext";
    Json events = Json::array();
    std::string text;
    for (int c = 0; c < 30; ++c)
        text += "文";
    std::size_t size = 0;
    for (int i = 0; size < kRawResponseBytes; ++i) {
        const std::string piece = text + (i % 5 == 4 ? "\n\n" : "。");
        Json event = longtext ? Json{{"event", "text_chunk"}, {"task_id", "t1"}, {"workflow_run_id", "w1"},
                                     {"data", {{"text", piece}}}}
                              : Json{{"event", "message"}, {"message_id", "m1"}, {"created_at", 1},
                                     {"task_id", "t1"},    {"id", "i1"},         {"answer", piece}};
        size += event.dump().size() + 1;
        events.push_back(std::move(event));
        if (i % 50 == 0)
            events.push_back(Json{{"event", "ping"}});
    }
    return events.dump();
}

void responseViewOf1MB(benchmark::State& state, const char* mode)
{
    TDWIMAiCardCallRecord record;
    record.id = QStringLiteral("r1");
    record.theme = QStringLiteral("主题");
    record.rawResponse = QString::fromStdString(rawResponseOf(mode));
    OutputViewServices services;
    services.imageCacheReady = []() -> QCoro::Task<std::shared_ptr<AppCacheManager>> {
        co_return std::shared_ptr<AppCacheManager>();
    };
    std::vector<double> parses, builds;
    double lastParts = 0;
    for (auto _ : state) {
        QElapsedTimer parseTimer;
        parseTimer.start();
        const QJsonDocument document = QJsonDocument::fromJson(record.rawResponse.toUtf8());
        parses.push_back(bench::elapsedMs(parseTimer));
        benchmark::DoNotOptimize(document.isArray());

        ScrolledOutputPage page;
        page.show();
        QElapsedTimer timer;
        timer.start();
        auto* view = new AIResponseView({.record = record, .renderMode = QString::fromLatin1(mode), .services = services});
        page.column->addWidget(view);
        // Laid out as far as it goes (the page and the scroll area too), then
        // painted; the markdown's later parts wait for their turns.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.window.repaint();
        builds.push_back(bench::elapsedMs(timer));
        state.SetIterationTime(builds.back() / 1000);
        // The rest of a long markdown text is added part by part on the
        // following turns of the event loop, after the first paint.
        const QList<MarkdownView*> texts = view->findChildren<MarkdownView*>();
        QElapsedTimer rest;
        rest.start();
        while (std::any_of(texts.begin(), texts.end(), [](const MarkdownView* text) { return !text->isComplete(); }))
            QApplication::processEvents();
        lastParts = bench::elapsedMs(rest);
        if (!view->content() || !view->contentText().isEmpty())
            state.SkipWithError("no content view");
    }
    const double parse = bench::median(parses);
    const double build = bench::median(builds);
    state.counters["raw_response_bytes"] = static_cast<double>(record.rawResponse.toUtf8().size());
    state.counters["qjsondocument_ms"] = parse;
    state.counters["response_view_ms"] = build; // target: at most 100
    state.counters["view_to_parse"] = build / parse; // target: at most 3
    state.counters["later_parts_ms"] = lastParts;   // spread over later turns of the event loop
}

void BM_ResponseViewOf1MBLongText(benchmark::State& state)
{
    responseViewOf1MB(state, "longtext");
}
BENCHMARK(BM_ResponseViewOf1MBLongText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_ResponseViewOf1MBCompletion(benchmark::State& state)
{
    responseViewOf1MB(state, "completion");
}
BENCHMARK(BM_ResponseViewOf1MBCompletion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
