// A 1 MB answer streamed in 10,000 pieces into an AI assistant block shown
// by its processing view: for each piece, the time from the block's write to
// the view painted with it. The anchor is the first pieces, from the same run:
// the last pieces must reach the screen in the same time (no growth
// with the answer's length), and every piece within a frame (16 ms). On a
// busy machine the thread's CPU time per piece is the steadier figure, so it
// is given beside the wall time.
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_processing_view.h"
#include "editor/ai/ai_assistant_node.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "support/bench_timing.h"
#include "support/silent_toasts.h"
#include "support/widget_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace mofan;

namespace {

constexpr int kViewPieces = 10000;
constexpr int kViewPieceBytes = 100;
// Pieces whose median makes the first and the last figure.
constexpr int kViewSample = 20;

// 100 bytes of answer: 29 Chinese characters, then a sentence end or,
// every fifth piece, the end of a paragraph, as an answer is written.
std::string viewPiece(int i)
{
    std::string text;
    for (int c = 0; c < 29; ++c)
        text += "文";
    char tail[14];
    std::snprintf(tail, sizeof tail, "%011d", i);
    text += tail;
    text += i % 5 == 4 ? "\n\n" : "。.";
    return text.substr(0, kViewPieceBytes);
}

void BM_StreamedAnswerOnScreen(benchmark::State& state)
{
    auto service = std::make_shared<AiNodeService>(std::make_shared<bench::SilentToasts>());
    std::vector<double> firsts;
    std::vector<double> lasts;
    double slowest = 0;
    std::vector<double> cpuFirsts;
    std::vector<double> cpuLasts;
    double cpuSlowest = 0;
    for (auto _ : state) {
        auto editor = std::make_shared<EditorState>(readEditorDocumentText(
            R"({"document":{"type":"page","children":[{"type":"ai_assistant","data":{"title":"AI改文",)"
            R"("operationType":"continueWriting","inputText":"","resultText":"","isProcessing":true,)"
            R"("isCompleted":false,"hasError":false,"nodeScenario":"documentWithoutSelection"}}]}})"));
        const Node& block = *editor->document().root().firstChild();
        // In the app's window, with its theme and scroll bars.
        ThemedFrame window;
        window.resize(760, 640);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new AiProcessingView(block, {editor, service, [] {}}, &window));
        window.show();
        QApplication::processEvents();

        std::vector<double> times;
        times.reserve(kViewPieces);
        std::vector<double> cpuTimes;
        cpuTimes.reserve(kViewPieces);
        for (int i = 0; i < kViewPieces; ++i) {
            const std::string piece = viewPiece(i);
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = bench::threadCpuMs();
            // As the service writes a streamed piece: appended in place, announced.
            Transaction transaction;
            transaction.extendAttributeText(block, aiNode::kResultText, piece);
            editor->apply(std::move(transaction));
            service->changes().emit(block);
            QApplication::processEvents();
            window.repaint();
            times.push_back(bench::elapsedMs(timer));
            cpuTimes.push_back(bench::threadCpuMs() - cpuStart);
        }
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000);
        firsts.push_back(bench::median({times.begin(), times.begin() + kViewSample}));
        lasts.push_back(bench::median({times.end() - kViewSample, times.end()}));
        slowest = std::max(slowest, *std::max_element(times.begin(), times.end()));
        cpuFirsts.push_back(bench::median({cpuTimes.begin(), cpuTimes.begin() + kViewSample}));
        cpuLasts.push_back(bench::median({cpuTimes.end() - kViewSample, cpuTimes.end()}));
        cpuSlowest = std::max(cpuSlowest, *std::max_element(cpuTimes.begin(), cpuTimes.end()));
    }
    const double first = bench::median(firsts);
    const double last = bench::median(lasts);
    state.counters["first_piece_ms"] = first;
    state.counters["last_piece_ms"] = last;
    state.counters["last_to_first"] = last / first; // target: near 1
    state.counters["slowest_piece_ms"] = slowest;   // target: under 16
    const double cpuFirst = bench::median(cpuFirsts);
    const double cpuLast = bench::median(cpuLasts);
    state.counters["first_piece_cpu_ms"] = cpuFirst;
    state.counters["last_piece_cpu_ms"] = cpuLast;
    state.counters["last_to_first_cpu"] = cpuLast / cpuFirst;
    state.counters["slowest_piece_cpu_ms"] = cpuSlowest;
}
BENCHMARK(BM_StreamedAnswerOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
