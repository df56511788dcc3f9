// Code blocks, each figure next to its anchor measured in the same run:
// - highlighting a 2,000-line python block and laying it out (the
//   highlighter, the theme's spans, the layout at the editor's width),
//   against laying out the same lines as unhighlighted text (target: within
//   5 times, and under 50 ms);
// - a keystroke at the end of that block to the painted frame in the
//   article editor, against the same keystroke in the middle of a plain
//   10,000-block document (target: within 2 times), with the same keystroke
//   at the end of a paragraph holding the same text beside them; the same
//   again drawn as the event loop draws a user's keystroke (what it marked
//   changed, not the whole window).
// Figures are medians; a "ratio" is the median over the anchor's.
#include "editor/code/code_block.h"
#include "editor/code/code_highlight_theme.h"
#include "editor/page/document_editor_page.h"
#include "kit/theme/palettes/editor_palette.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/rich_text_layout.h"
#include "platform/highlight/syntax_highlighter.h"
#include "records/json.h"
#include "support/bench_documents.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace mofan;

namespace {

constexpr int kCodeBenchLines = 2000;
constexpr qreal kCodeBenchWidth = 700;
constexpr QSize kCodeBenchWindow(1000, 800);

// 2,000 lines of ordinary python: functions, comments, strings, numbers.
const QString& codeBenchPython()
{
    static const QString code = [] {
        QString text;
        for (int i = 0; text.count(u'\n') < kCodeBenchLines; ++i) {
            text += QStringLiteral("def handler_%1(request, retries=3):\n"
                                   "    # look the order up and answer\n"
                                   "    order = request.get(\"order_%1\", None)\n"
                                   "    if order is None:\n"
                                   "        return {\"status\": 404, \"id\": %1}\n"
                                   "    total = sum(item.price * 1.08 for item in order.items)\n"
                                   "    print(f\"order {order.id}: {total:.2f}\")\n"
                                   "    return {\"status\": 200, \"total\": total}\n"
                                   "\n")
                        .arg(i);
        }
        return text;
    }();
    return code;
}

QString codeBenchLines(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
}

void BM_HighlightPythonBlock(benchmark::State& state)
{
    const QString& code = codeBenchPython();
    QFont font;
    font.setPixelSize(15);
    QTextCharFormat base;
    base.setForeground(EditorPalette::forBothModes().codeText);
    base.setFontFamilies({QStringLiteral("monospace")});
    std::vector<double> anchor;
    std::vector<double> measured;
    // Where the highlighted figure goes: the highlighter, then the spans.
    std::vector<double> highlighting;
    std::vector<double> spans;
    for (auto _ : state) {
        {
            QElapsedTimer timer;
            timer.start();
            RichTextLayout plain;
            plain.setBaseFont(font);
            plain.setText(StyledText{codeBenchLines(code), {QTextLayout::FormatRange{0, static_cast<int>(code.size()), base}}});
            plain.layout(kCodeBenchWidth);
            benchmark::DoNotOptimize(plain.height());
            anchor.push_back(bench::elapsedMs(timer));
        }
        {
            QElapsedTimer timer;
            timer.start();
            const HighlightResult result = codeBlockHighlighter().highlight(code, QStringLiteral("python"));
            highlighting.push_back(bench::elapsedMs(timer));
            StyledText styled = codeBlockTextSpans(result, base);
            styled.text = codeBenchLines(std::move(styled.text));
            spans.push_back(bench::elapsedMs(timer) - highlighting.back());
            RichTextLayout highlighted;
            highlighted.setBaseFont(font);
            highlighted.setText(std::move(styled));
            highlighted.layout(kCodeBenchWidth);
            benchmark::DoNotOptimize(highlighted.height());
            measured.push_back(bench::elapsedMs(timer));
        }
    }
    state.counters["plain_layout_median_ms"] = bench::median(anchor);
    state.counters["highlighted_median_ms"] = bench::median(measured);
    state.counters["of_which_highlighter_ms"] = bench::median(highlighting);
    state.counters["of_which_spans_ms"] = bench::median(spans);
    state.counters["ratio"] = bench::median(measured) / std::max(1e-9, bench::median(anchor));
}
BENCHMARK(BM_HighlightPythonBlock)->Unit(benchmark::kMillisecond)->Iterations(20);

enum class CodeBenchContent { plainDocument, paragraph, code };

std::string codeBenchDocument(CodeBenchContent content)
{
    if (content == CodeBenchContent::plainDocument)
        return bench::benchDocumentText(10'000);
    const Json delta = Json::array({Json{{"insert", codeBenchPython().toStdString()}}});
    const Json block = content == CodeBenchContent::code
                           ? Json{{"type", "code"}, {"data", {{"language", "python"}, {"delta", delta}}}}
                           : Json{{"type", "paragraph"}, {"data", {{"delta", delta}}}};
    return Json{{"document", Json{{"type", "page"}, {"children", Json::array({block})}}}}.dump();
}

// The page shown and painted, the caret at the end of its one block (in the
// middle of the plain document, scrolled there).
struct CodeBenchPage {
    explicit CodeBenchPage(CodeBenchContent content) : state(readEditorDocumentText(codeBenchDocument(content)))
    {
        frame.resize(kCodeBenchWindow);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        page = new DocumentEditorPage(state, std::move(options));
        layout->addWidget(page, 1);
        frame.show();
        QCoreApplication::processEvents();
        if (content == CodeBenchContent::plainDocument) {
            const int middle = static_cast<int>(state.document().root().children().size()) / 2;
            state.scrollService()->jumpTo(middle);
            state.setSelection(Selection::collapsed({{middle}, 5}));
        } else {
            state.setSelection(Selection::collapsed({{0}, static_cast<int>(codeBenchPython().size())}));
        }
        page->editor()->setFocus();
        frame.repaint();
    }
    EditorState state;
    ThemedFrame frame;
    DocumentEditorPage* page = nullptr;
};

// "a" then Backspace by turns, in each page in turn: from the key event to
// the window painted whole, or (`asPainted`) to the event loop's paint of
// what the key changed, as a user's keystroke is drawn.
void runCodeBenchKeystrokes(benchmark::State& state, bool asPainted)
{
    CodeBenchPage plain(CodeBenchContent::plainDocument);
    CodeBenchPage paragraph(CodeBenchContent::paragraph);
    CodeBenchPage code(CodeBenchContent::code);
    std::vector<double> plainTimes;
    std::vector<double> paragraphTimes;
    std::vector<double> codeTimes;
    int keystrokes = 0;
    for (auto _ : state) {
        for (CodeBenchPage* open : {&plain, &paragraph, &code}) {
            const double ms = asPainted ? bench::typeByTurnsAndProcess(open->page->editor(), keystrokes)
                                        : bench::typeByTurnsAndPaint(open->page->editor(), open->frame, keystrokes);
            (open == &plain ? plainTimes : open == &paragraph ? paragraphTimes : codeTimes).push_back(ms);
        }
        ++keystrokes;
        bench::deleteLaterUntimed(state);
    }
    state.counters["plain_document_median_ms"] = bench::median(plainTimes);
    state.counters["plain_document_p99_ms"] = bench::percentile(plainTimes, 0.99);
    state.counters["paragraph_median_ms"] = bench::median(paragraphTimes);
    state.counters["paragraph_p99_ms"] = bench::percentile(paragraphTimes, 0.99);
    state.counters["code_block_median_ms"] = bench::median(codeTimes);
    state.counters["code_block_p99_ms"] = bench::percentile(codeTimes, 0.99);
    state.counters["ratio"] = bench::median(codeTimes) / std::max(1e-9, bench::median(plainTimes));
    state.counters["ratio_to_paragraph"] = bench::median(codeTimes) / std::max(1e-9, bench::median(paragraphTimes));
}
void BM_KeystrokeAtTheEndOfACodeBlock(benchmark::State& state)
{
    runCodeBenchKeystrokes(state, false);
}
BENCHMARK(BM_KeystrokeAtTheEndOfACodeBlock)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_KeystrokeAtTheEndOfACodeBlockAsPainted(benchmark::State& state)
{
    runCodeBenchKeystrokes(state, true);
}
BENCHMARK(BM_KeystrokeAtTheEndOfACodeBlockAsPainted)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
