// Opening the versions viewer over a task of 30 drafts of 20,000 characters,
// from making the viewer to its first page painted in a shown window.
// Target: under 150 ms; only the page in view is built. The line after the
// table says how this run went.
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"
#include "studio_tasks/views/knowledge/version_pager.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/last_run_reporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace mofan;

namespace {

constexpr int kViewerBenchDrafts = 30;
constexpr int kViewerBenchChars = 20000;
constexpr double kViewerBenchTargetMs = 150.0;

// Drafts run from the highest number down: index 0 is "d30" and index 29 is "d1". They all carry
// the same text and date, so only id and name tell them apart.
QList<KnowledgeArtifact> viewerBenchDrafts()
{
    const QString paragraph = QStringLiteral("## 段落\n\n春天来了，城市里的咖啡馆纷纷把座位搬到街边，行人放慢了脚步。\n\n");
    QString text;
    // Whole paragraphs are added until the text reaches 20,000 UTF-16 units or passes it, then the
    // cut makes every draft exactly that long, even if it ends inside a paragraph.
    while (text.size() < kViewerBenchChars)
        text += paragraph;
    text.truncate(kViewerBenchChars);
    QList<KnowledgeArtifact> drafts;
    for (int i = kViewerBenchDrafts; i >= 1; --i)
        drafts.append(KnowledgeArtifact::fromJson(Json{{"id", "d" + std::to_string(i)},
                                                       {"type", "article_draft"},
                                                       {"name", "稿件 " + std::to_string(i)},
                                                       {"data", Json{{"draft", text.toStdString()}, {"member_name", "小明"}}},
                                                       {"created_at", "2024-01-01T00:00:00Z"}}));
    return drafts;
}

// The window is shown and its events handled before the loop, so its own first show stays out of
// the samples. Each round then makes, sizes, shows and paints a fresh viewer inside it.
void BM_OpenVersionViewer(benchmark::State& state)
{
    const QList<KnowledgeArtifact> drafts = viewerBenchDrafts();
    ThemedFrame window;
    window.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
    window.resize(1300, 900);
    window.show();
    QApplication::processEvents();
    const StudioTaskPalette palette = StudioTaskPalette::of(&window);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Index 30 / 2 = 15 opens the viewer on "d15", in the middle of the list, with drafts on
        // both sides of it.
        auto* viewer = new ArtifactVersionViewer(drafts[kViewerBenchDrafts / 2], drafts, true, palette,
                                                 ArtifactInsertHost{}, window.width(), &window);
        viewer->setFixedSize(975, 720);
        viewer->show();
        // repaint() paints at once instead of queuing an update, so the timer can be read right
        // after it without running the event loop.
        viewer->repaint();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        // Manual time is given in seconds: 120 ms is passed as 0.12.
        state.SetIterationTime(ms / 1000.0);
        benchmark::DoNotOptimize(viewer->pager()->builtPageCount());
        state.PauseTiming();
        // The window owns the viewer as its child, so without this delete the viewers would pile
        // up in it from round to round.
        delete viewer;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenVersionViewer)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is made, so this has to come first; a
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::LastRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("versions viewer over %d drafts: first page in %.1f ms (target under %.0f ms): %s\n", kViewerBenchDrafts,
                reporter.time, kViewerBenchTargetMs, reporter.time < kViewerBenchTargetMs ? "met" : "MISSED");
    return 0;
}
