// The article editor on a 10,000-block document, each figure next to its
// anchor measured in the same run:
// - a keystroke to the painted frame with the document statistics shown,
//   against the same keystroke without them (target: within 1.2 times, and
//   under 4 ms at the 99th percentile);
// - finding "e" (the search, its thousands of matches and selecting the
//   first), against reading the document's plain text once (target: within
//   3 times, and under 20 ms);
// - replacing 1,000 matches, against applying the same 1,000 edits as one
//   transaction built directly (target: within 3 times, and under 1 s).
// Per-event figures are medians; "ratio" is the median over the anchor's.
#include "editor/find/document_search_service.h"
#include "editor/page/document_editor_page.h"
#include "editor/statistics/document_statistics.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace mofan;

namespace {

constexpr int kPageBenchBlocks = 10'000;
constexpr QSize kPageBenchWindow(1000, 800);
// Every tenth block holds the marker replace-all works on: 1,000 matches.
const char* const kPageBenchMarker = "marker";

std::string pageBenchDocument()
{
    Json children = Json::array();
    for (int i = 0; i < kPageBenchBlocks; ++i) {
        const std::string n = std::to_string(i);
        Json data = Json::object();
        std::string type = "paragraph";
        const std::string marker = i % 10 == 3 ? std::string(" ") + kPageBenchMarker : std::string();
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
            data["delta"] = Json::array({Json{{"insert", "Step " + n + marker}},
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

const std::string& pageBenchText()
{
    static const std::string text = pageBenchDocument();
    return text;
}

// One open article editor in a window, with the statistics beside it when asked.
struct OpenPage {
    explicit OpenPage(bool withStatistics) : state(readEditorDocumentText(pageBenchText()))
    {
        frame.resize(kPageBenchWindow);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        if (withStatistics) {
            auto* bar = new QHBoxLayout;
            bar->addStretch(1);
            bar->addWidget(new DocumentStatistics(state));
            layout->addLayout(bar);
        }
        DocumentEditorPageOptions options;
        options.autoFocus = true;
        page = new DocumentEditorPage(state, std::move(options));
        layout->addWidget(page, 1);
        frame.show();
        QCoreApplication::processEvents();
        frame.repaint();
    }
    EditorState state;
    ThemedFrame frame;
    DocumentEditorPage* page = nullptr;
};

// "a" then Backspace by turns in a block in the middle, from the key event
// to the painted frame, on the page without and with the statistics in turn.
void BM_KeystrokeWithStatistics(benchmark::State& state)
{
    OpenPage plain(false);
    OpenPage counted(true);
    const int middle = kPageBenchBlocks / 2;
    for (OpenPage* open : {&plain, &counted}) {
        open->state.scrollService()->jumpTo(middle);
        open->state.setSelection(Selection::collapsed({{middle}, 5}));
        open->page->editor()->setFocus();
        open->frame.repaint();
    }
    std::vector<double> without;
    std::vector<double> with;
    int keystrokes = 0;
    for (auto _ : state) {
        for (OpenPage* open : {&plain, &counted}) {
            const double ms = bench::typeByTurnsAndPaint(open->page->editor(), open->frame, keystrokes);
            (open == &plain ? without : with).push_back(ms);
        }
        ++keystrokes;
        bench::deleteLaterUntimed(state);
    }
    state.counters["without_statistics_median_ms"] = bench::median(without);
    state.counters["with_statistics_median_ms"] = bench::median(with);
    // The tail is what a user feels (target: under 4 ms at the 99th percentile).
    state.counters["without_statistics_p99_ms"] = bench::percentile(without, 0.99);
    state.counters["with_statistics_p99_ms"] = bench::percentile(with, 0.99);
    state.counters["ratio"] = bench::median(with) / std::max(1e-9, bench::median(without));
}
BENCHMARK(BM_KeystrokeWithStatistics)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Reading every block's plain text once, in document order.
long long readPlainText(const Node& parent)
{
    long long length = 0;
    for (const auto& child : parent.children()) {
        length += child->plainText().size();
        length += readPlainText(*child);
    }
    return length;
}

// A new search for "e" on the open page, next to one read of the text.
void BM_FindE(benchmark::State& state)
{
    OpenPage open(false);
    std::vector<double> anchor;
    std::vector<double> find;
    std::size_t matches = 0;
    long long length = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        length = readPlainText(open.state.document().root());
        anchor.push_back(bench::elapsedMs(timer));
        benchmark::DoNotOptimize(length);

        DocumentSearchService search(open.state);
        timer.restart();
        search.searchDocument(QStringLiteral("e"));
        find.push_back(bench::elapsedMs(timer));
        matches = static_cast<std::size_t>(search.matchCount());
        state.PauseTiming();
        open.state.setSelection(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["read_text_median_ms"] = bench::median(anchor);
    state.counters["find_median_ms"] = bench::median(find);
    state.counters["ratio"] = bench::median(find) / std::max(1e-9, bench::median(anchor));
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_FindE)->Unit(benchmark::kMillisecond)->Iterations(30);

// Replacing the 1,000 markers, next to the same edits as one transaction
// built directly; each on a freshly opened page.
void BM_ReplaceAllThousand(benchmark::State& state)
{
    std::vector<double> anchor;
    std::vector<double> replaceAll;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SearchMatch> matches;
        {
            OpenPage direct(false);
            DocumentSearchService search(direct.state);
            search.searchDocument(QString::fromLatin1(kPageBenchMarker));
            matches = search.matches();
            if (matches.size() != 1000)
                state.SkipWithError("the fixture holds 1,000 markers");
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            Transaction transaction;
            for (auto match = matches.rbegin(); match != matches.rend(); ++match)
                transaction.replaceText(*direct.state.getNodeAtPath(match->path), match->start, match->end - match->start,
                                        QStringLiteral("replaced"));
            direct.state.apply(std::move(transaction));
            direct.frame.repaint();
            anchor.push_back(bench::elapsedMs(timer));
            state.PauseTiming();
        }
        {
            OpenPage open(false);
            DocumentSearchService search(open.state);
            search.searchDocument(QString::fromLatin1(kPageBenchMarker));
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            search.replaceEveryMatch(QStringLiteral("replaced"));
            open.frame.repaint();
            replaceAll.push_back(bench::elapsedMs(timer));
            state.PauseTiming();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["one_transaction_median_ms"] = bench::median(anchor);
    state.counters["replace_all_median_ms"] = bench::median(replaceAll);
    state.counters["ratio"] = bench::median(replaceAll) / std::max(1e-9, bench::median(anchor));
}
BENCHMARK(BM_ReplaceAllThousand)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
