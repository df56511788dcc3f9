// The editor widget on a 10,000-block document: opening it (JSON text to the
// first painted screen), one keystroke from the key event to the painted
// frame, and scrolling by a page. Each reports how many blocks it laid out;
// per-event figures are medians over the events sent, with their tails (95th
// and 99th percentile, slowest).
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/editor_widget.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>


using namespace mofan;

namespace {

constexpr int kBlocks = 10'000;
constexpr QSize kWindow(1000, 800);

std::string largeDocument()
{
    Json children = Json::array();
    for (int i = 0; i < kBlocks; ++i) {
        const std::string n = std::to_string(i);
        Json data = Json::object();
        std::string type = "paragraph";
        switch (i % 5) {
        case 0:
            data["delta"] = Json::array({Json{{"insert", "Block " + n + " starts plainly, then "}},
                                         Json{{"insert", "turns bold"}, {"attributes", {{"bold", true}}}},
                                         Json{{"insert", " and runs on long enough to wrap onto a second line in a window "
                                                         "of ordinary width, as body text does."}}});
            break;
        case 1:
            type = "heading";
            data["level"] = 2;
            data["delta"] = Json::array({Json{{"insert", "Section " + n}}});
            break;
        case 2:
            type = "todo_list";
            data["checked"] = i % 3 == 0;
            data["delta"] = Json::array({Json{{"insert", "任务 " + n + "：写完这一段😀"}}});
            break;
        case 3:
            type = "numbered_list";
            data["delta"] = Json::array({Json{{"insert", "Step " + n}},
                                         Json{{"insert", " with a link"}, {"attributes", {{"href", "https://example.com"}}}}});
            break;
        default:
            type = "quote";
            data["delta"] = Json::array({Json{{"insert", "引用的文字 " + n}}});
            break;
        }
        children.push_back(Json{{"type", type}, {"data", std::move(data)}});
    }
    return Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}}.dump();
}

const std::string& documentText()
{
    static const std::string text = largeDocument();
    return text;
}

struct OpenEditor {
    explicit OpenEditor(Document document) : state(std::move(document))
    {
        frame.resize(kWindow);
        editor = new EditorWidget(state, {}, &frame);
        editor->setGeometry(QRect(QPoint(), kWindow));
        EditorStyle style;
        style.padding = QMarginsF(40, 20, 40, 20);
        editor->setEditorStyle(style);
        frame.show();
        // The window is exposed once the platform's events are handled.
        QCoreApplication::processEvents();
        frame.repaint();
    }
    EditorState state;
    ThemedFrame frame;
    EditorWidget* editor = nullptr;
};

// The median and the tail: a keystroke's target is its 99th percentile
// (under 4 ms), the slowest one shows what the tail is made of.
void reportMedian(benchmark::State& state, std::vector<double> samples, const char* name)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(name) + "_median_ms"] = samples[samples.size() / 2];
    state.counters[std::string(name) + "_p95_ms"] = bench::percentileOfSorted(samples, 0.95);
    state.counters[std::string(name) + "_p99_ms"] = bench::percentileOfSorted(samples, 0.99);
    state.counters[std::string(name) + "_max_ms"] = samples.back();
}

// From the JSON text to the first painted screen.
void BM_OpenDocument(benchmark::State& state)
{
    std::vector<double> samples;
    std::vector<double> parsing;
    long long laidOut = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Document document = readEditorDocumentText(documentText());
        parsing.push_back(bench::elapsedMs(timer));
        auto open = std::make_unique<OpenEditor>(std::move(document));
        samples.push_back(bench::elapsedMs(timer));
        laidOut = open->editor->blockLayoutCount();
        state.PauseTiming();
        open.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    reportMedian(state, samples, "open");
    reportMedian(state, parsing, "of_which_json");
    state.counters["blocks_laid_out"] = static_cast<double>(laidOut);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(20);

void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Presses `key` (with `text`) and Backspace by turns with the caret in a
// block in the middle of the document, each from the key event to the
// painted frame.
void pressAndUndoByBackspace(benchmark::State& state, int key, const QString& text)
{
    OpenEditor open(readEditorDocumentText(documentText()));
    const int middle = kBlocks / 2;
    open.state.scrollService()->jumpTo(middle);
    open.state.setSelection(Selection::collapsed({{middle}, 5}));
    open.editor->setFocus();
    open.frame.repaint();
    std::vector<double> samples;
    std::vector<double> cpuSamples;
    long long layouts = 0;
    int keystrokes = 0;
    bench::PaintCounter painted(qApp);
    for (auto _ : state) {
        const long long before = open.editor->blockLayoutCount();
        const double cpuStarted = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        if (keystrokes % 2 == 0)
            sendKey(open.editor, key, text);
        else
            sendKey(open.editor, Qt::Key_Backspace, QString());
        open.frame.repaint();
        samples.push_back(bench::elapsedMs(timer));
        cpuSamples.push_back(bench::threadCpuMs() - cpuStarted);
        layouts += open.editor->blockLayoutCount() - before;
        ++keystrokes;
        bench::deleteLaterUntimed(state);
    }
    reportMedian(state, samples, "key");
    // The same keystrokes in CPU time of this thread: on a busy machine the
    // wall-clock tail is mostly time the thread waited for a processor.
    reportMedian(state, cpuSamples, "key_cpu");
    state.counters["blocks_laid_out_per_key"] = static_cast<double>(layouts) / std::max(1, keystrokes);
    state.counters["widgets_painted_per_key"] = static_cast<double>(painted.paints) / std::max(1, keystrokes);
}

// A character typed, then deleted.
void BM_KeystrokeToFrame(benchmark::State& state)
{
    pressAndUndoByBackspace(state, Qt::Key_A, QStringLiteral("a"));
}
BENCHMARK(BM_KeystrokeToFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Enter splits the block and Backspace joins it again: changes of the block list.
void BM_SplitAndJoinToFrame(benchmark::State& state)
{
    pressAndUndoByBackspace(state, Qt::Key_Return, QStringLiteral("\r"));
}
BENCHMARK(BM_SplitAndJoinToFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Scrolling down by one page at a time from the top: blocks are laid out as
// they come into view.
void BM_ScrollPage(benchmark::State& state)
{
    OpenEditor open(readEditorDocumentText(documentText()));
    QScrollBar* bar = open.editor->verticalScrollBar();
    std::vector<double> samples;
    long long layouts = 0;
    int pages = 0;
    for (auto _ : state) {
        const long long before = open.editor->blockLayoutCount();
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        open.frame.repaint();
        samples.push_back(bench::elapsedMs(timer));
        layouts += open.editor->blockLayoutCount() - before;
        ++pages;
        bench::deleteLaterUntimed(state);
    }
    reportMedian(state, samples, "page");
    state.counters["blocks_laid_out_per_page"] = static_cast<double>(layouts) / std::max(1, pages);
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
