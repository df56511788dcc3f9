// The knowledge page's figures and sections for a large task: 300 artifacts,
// 60 of them drafts of 20,000 characters. Target: under 10 ms. The line after
// the table says how this run went.
#include "studio_tasks/views/knowledge/knowledge_overview.h"

#include "records/json.h"
#include "support/last_run_reporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace mofan;

namespace {

constexpr int kOverviewBenchArtifacts = 300;
constexpr int kOverviewBenchDraftEvery = 5;
constexpr qsizetype kOverviewBenchDraftChars = 20000;
constexpr double kOverviewBenchTargetMs = 10.0;

// The JSON is built and parsed here, before the timed loop, so the benchmark measures only work on
// finished records.
QList<KnowledgeArtifact> overviewBenchArtifacts()
{
    static const char* const others[] = {"requirement_analysis", "collaboration_plan", "web_source_list",
                                         "analysis_report", "web_page_content", "scratchpad", "novel_chapter"};
    // One character repeated 20,000 times. Its code lies between 0x800 and 0xFFFF, so it takes
    // three bytes in UTF-8 and the string holds 60,000.
    const std::string draft = QString(kOverviewBenchDraftChars, QChar(0x6625)).toStdString();
    QList<KnowledgeArtifact> list;
    for (int i = 0; i < kOverviewBenchArtifacts; ++i) {
        const bool isDraft = i % kOverviewBenchDraftEvery == 0;
        list.append(KnowledgeArtifact::fromJson(
            Json{{"id", std::to_string(i)},
                 {"type", isDraft ? "article_draft" : others[i % 7]},
                 {"final_deduction_power", i % 9},
                 {"created_at", "2025-03-07T" + std::to_string(10 + i % 10) + ":00:00Z"},
                 {"data", isDraft ? Json{{"draft", draft}} : Json{{"topic", "春季"}}}}));
    }
    return list;
}

void BM_KnowledgeFiguresAndSections(benchmark::State& state)
{
    const QList<KnowledgeArtifact> artifacts = overviewBenchArtifacts();
    for (auto _ : state) {
        // The figures are counted once and feed both the summary and the distribution, while the
        // sections are worked out from the artifacts again. All four steps count towards the one
        // target.
        const KnowledgeFigures figures = knowledgeFigures(artifacts);
        const QString summary = knowledgeSummaryText(figures);
        const QList<KnowledgeTypeCount> rows = knowledgeDistribution(figures);
        const QList<ArtifactSection> sections = artifactSections(artifacts);
        // The sum draws on all three results, so the compiler can't drop the work behind any of
        // them.
        benchmark::DoNotOptimize(summary.size() + rows.size() + sections.size());
    }
}
BENCHMARK(BM_KnowledgeFiguresAndSections)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The reporter must outlive the run, as its time is read for the closing line. This program
    // registers a single benchmark, so there is no other time to confuse it with.
    bench::LastRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("knowledge figures and sections of %d artifacts: %.1f ms (target under %.0f ms): %s\n",
                kOverviewBenchArtifacts, reporter.time, kOverviewBenchTargetMs,
                reporter.time < kOverviewBenchTargetMs ? "met" : "MISSED");
    // Reached whether the target was met or missed, so a script has to read the printed verdict.
    return 0;
}
