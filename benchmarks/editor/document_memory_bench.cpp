// Memory over time of the article editor: a 10,000-block document opened in
// the page, typed into, painted and closed 100 times. The first opening fills
// what is made once (fonts, glyph caches, the page's shared tables); what the
// other 99 leave behind is growth (target: under 5 MiB). Resident memory is
// what the system sees; the heap in use (the allocator's own count, after it
// has returned what it can) tells a leak from memory the allocator keeps.
#include "editor/page/document_editor_page.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "support/bench_documents.h"
#include "support/process_memory.h"
#include "support/widget_bench.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include <unistd.h>

using namespace mofan;

namespace {

constexpr int kDocumentMemoryBlocks = 10'000;
constexpr int kDocumentMemoryOpenings = 100;
constexpr QSize kDocumentMemoryWindow(1000, 800);
constexpr double kMiB = 1024.0 * 1024.0;

// Resident memory of this process, in MiB.
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMiB;
}

// One opening: the page on a freshly read document, shown, a few keys typed,
// painted, then closed and everything it left for later deleted.
void openTypeAndClose(const std::string& text)
{
    {
        EditorState state(readEditorDocumentText(text));
        ThemedFrame frame;
        frame.resize(kDocumentMemoryWindow);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        DocumentEditorPageOptions options;
        options.autoFocus = true;
        auto* page = new DocumentEditorPage(state, std::move(options));
        layout->addWidget(page, 1);
        frame.show();
        QCoreApplication::processEvents();
        state.setSelection(Selection::collapsed({{0}, 0}));
        page->editor()->setFocus();
        for (int keystroke = 0; keystroke < 4; ++keystroke)
            bench::typeByTurnsAndPaint(page->editor(), frame, keystroke);
        frame.repaint();
        // The page goes before the state it shows.
        delete page;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_OpenAndCloseDocumentHundredTimes(benchmark::State& state)
{
    const std::string text = bench::benchDocumentText(kDocumentMemoryBlocks);
    for (auto _ : state) {
        openTypeAndClose(text);
        // Both figures after the trim, before and after alike.
        const double heapBefore = bench::heapInUseMiB();
        const double residentBefore = residentMiB();
        for (int i = 1; i < kDocumentMemoryOpenings; ++i)
            openTypeAndClose(text);
        const double heapAfter = bench::heapInUseMiB();
        const double residentAfter = residentMiB();
        state.counters["resident_growth_mib"] = residentAfter - residentBefore;
        state.counters["heap_growth_mib"] = heapAfter - heapBefore;
        state.counters["resident_after_mib"] = residentAfter;
    }
}
BENCHMARK(BM_OpenAndCloseDocumentHundredTimes)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
