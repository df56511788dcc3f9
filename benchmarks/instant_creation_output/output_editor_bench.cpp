// The output editor on a 100 KB long text, each figure next to its anchor in
// the same run, in the app's themed window (1000 x 800):
// - opening: from making the page to its first frame with the document
//   loaded (the fade then only clears its veil), against opening the same
//   document (its JSON text, read) in the article editor and painting it
//   (target: within 1.5 times, and under 300 ms). Both ways in: a fresh
//   output (its markdown made into the document) and a stored re-edited text
//   (its JSON read). The frames of the fade are timed beside;
// - a keystroke ("a", then Backspace by turns, in a block in the middle),
//   from the key to the painted window, with the check whether the document
//   still differs from what is saved, against the same keystroke in the
//   article editor on that document (target: within 2 times, and under 16 ms).
// The app clock is a FakeClock, moved past the fade, so only work is timed.
#include "instant_creation/output/views/output_editor_page.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "editor/page/document_editor_page.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_scroll_service.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace mofan;

namespace {

constexpr int kOutputEditorBenchBytes = 100 * 1024;
constexpr QSize kOutputEditorBenchWindow(1000, 800);

// About 100 KB of a long AI text in markdown: sections with a heading, a
// few paragraphs with bold text and a list.
QString outputEditorBenchText()
{
    std::string text;
    for (int section = 0; text.size() < kOutputEditorBenchBytes; ++section) {
        const std::string n = std::to_string(section);
        text += "## 第" + n + "节：春天的故事\n\n";
        for (int p = 0; p < 3; ++p)
            text += "细雨落在窗前，**空气里满是泥土的味道**。走在湖边的小路上，能听见鸟鸣，也能看见新绿的柳枝在风里轻轻摇动。"
                    "这是第" + n + "节的第" + std::to_string(p) + "段。\n\n";
        text += "- 早起散步\n- 听雨读书\n- 写下今天的心情\n\n";
    }
    return QString::fromStdString(text);
}

TDWIMAiRagCreation outputEditorBenchCreation(bool reEdited, const QString& document)
{
    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("42");
    creation.outputText = outputEditorBenchText();
    if (reEdited)
        creation.reEditorText = document;
    return creation;
}

struct OutputEditorWindow {
    OutputEditorWindow()
    {
        frame.resize(kOutputEditorBenchWindow);
        column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
    }
    ThemedFrame frame;
    QVBoxLayout* column = nullptr;
};

// The output editor page, made, loaded and painted: `opened` is the time
// that took; then it fades in, in `fadeFrames` of work (the fake clock's
// waits left out).
struct OpenOutputEditor {
    OpenOutputEditor(FakeClock& clock, std::shared_ptr<FakeClock> shared, const TDWIMAiRagCreation& creation)
    {
        window.frame.show();
        QCoreApplication::processEvents();
        OutputViewServices services;
        services.clock = std::move(shared);
        QElapsedTimer timer;
        timer.start();
        page = new OutputEditorPage({.creation = creation, .services = services});
        window.column->addWidget(page);
        while (!page->isLoaded())
            QCoreApplication::processEvents();
        window.frame.repaint();
        opened = bench::elapsedMs(timer);
        // The fade, a frame at a time.
        timer.restart();
        while (page->fadeOpacity() < 1) {
            clock.advance(OutputEditorPage::kFadeMs / 10);
            QCoreApplication::processEvents();
            window.frame.repaint();
        }
        fadeFrames = bench::elapsedMs(timer);
    }
    OutputEditorWindow window;
    OutputEditorPage* page = nullptr;
    double opened = 0;
    double fadeFrames = 0;
};

// The article editor on the document read from its JSON text, painted.
struct OpenArticleEditor {
    explicit OpenArticleEditor(const std::string& json) : state(readEditorDocumentText(json))
    {
        window.frame.show();
        QCoreApplication::processEvents();
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        page = new DocumentEditorPage(state, std::move(options));
        window.column->addWidget(page, 1);
        QCoreApplication::processEvents();
        window.frame.repaint();
    }
    EditorState state;
    OutputEditorWindow window;
    DocumentEditorPage* page = nullptr;
};

// The JSON text of the document the output editor makes of the long text.
std::string outputEditorBenchDocument(FakeClock& clock, const std::shared_ptr<FakeClock>& shared)
{
    OpenOutputEditor open(clock, shared, outputEditorBenchCreation(false, {}));
    return open.page->savedJson().toStdString();
}

void BM_OpenOutputEditorOn100KB(benchmark::State& state)
{
    auto clock = std::make_shared<FakeClock>();
    Clock::setInstance(clock);
    const std::string document = outputEditorBenchDocument(*clock, clock);
    const TDWIMAiRagCreation fresh = outputEditorBenchCreation(false, {});
    const TDWIMAiRagCreation reEdited = outputEditorBenchCreation(true, QString::fromStdString(document));
    std::vector<double> anchor, freshTimes, reEditedTimes, fadeTimes;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            OpenArticleEditor article(document);
            anchor.push_back(bench::elapsedMs(timer));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            OpenOutputEditor output(*clock, clock, fresh);
            freshTimes.push_back(output.opened);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            OpenOutputEditor output(*clock, clock, reEdited);
            reEditedTimes.push_back(output.opened);
            fadeTimes.push_back(output.fadeFrames);
            if (output.page->savedJson().toStdString() != document)
                state.SkipWithError("the stored text was not loaded as it is");
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.SetIterationTime((anchor.back() + freshTimes.back() + reEditedTimes.back()) / 1000);
    }
    Clock::setInstance(nullptr);
    const double base = bench::median(anchor);
    state.counters["document_bytes"] = static_cast<double>(document.size());
    state.counters["article_editor_ms"] = base;
    state.counters["fresh_output_ms"] = bench::median(freshTimes); // target: at most 300
    state.counters["fresh_ratio"] = bench::median(freshTimes) / base; // target: at most 1.5
    state.counters["re_edited_ms"] = bench::median(reEditedTimes); // target: at most 300
    state.counters["re_edited_ratio"] = bench::median(reEditedTimes) / base; // target: at most 1.5
    state.counters["fade_frames_ms"] = bench::median(fadeTimes); // ten frames of the fade, all told
}
BENCHMARK(BM_OpenOutputEditorOn100KB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_KeystrokeInOutputEditorOn100KB(benchmark::State& state)
{
    auto clock = std::make_shared<FakeClock>();
    Clock::setInstance(clock);
    const std::string document = outputEditorBenchDocument(*clock, clock);
    {
        OpenOutputEditor output(*clock, clock, outputEditorBenchCreation(true, QString::fromStdString(document)));
        OpenArticleEditor article(document);
        EditorState& outputState = *output.page->editorState();
        const int middle = outputState.document().root().childCount() / 2;
        EditorWidget* outputEditor = output.page->editorPage()->editor();
        EditorWidget* articleEditor = article.page->editor();
        for (auto [editor, editorState, frame] : {std::tuple{outputEditor, &outputState, &output.window.frame},
                                                 std::tuple{articleEditor, &article.state, &article.window.frame}}) {
            editorState->scrollService()->jumpTo(middle);
            // A paragraph: the middle block may be a heading or a list item.
            int block = middle;
            while (editorState->getNodeAtPath({block})->type() != QStringLiteral("paragraph"))
                ++block;
            editorState->setSelection(Selection::collapsed({{block}, 2}));
            editor->setFocus();
            frame->repaint();
        }
        std::vector<double> inOutput, inArticle;
        int keystrokes = 0;
        for (auto _ : state) {
            inArticle.push_back(bench::typeByTurnsAndPaint(articleEditor, article.window.frame, keystrokes));
            inOutput.push_back(bench::typeByTurnsAndPaint(outputEditor, output.window.frame, keystrokes));
            ++keystrokes;
            if (keystrokes % 2 == 1 && !output.page->isModified())
                state.SkipWithError("the change was not seen");
            bench::deleteLaterUntimed(state);
        }
        state.counters["article_editor_median_ms"] = bench::median(inArticle);
        state.counters["output_editor_median_ms"] = bench::median(inOutput); // target: at most 16
        state.counters["output_editor_p99_ms"] = bench::percentile(inOutput, 0.99);
        state.counters["ratio"] = bench::median(inOutput) / std::max(1e-9, bench::median(inArticle)); // at most 2
    }
    Clock::setInstance(nullptr);
}
BENCHMARK(BM_KeystrokeInOutputEditorOn100KB)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
