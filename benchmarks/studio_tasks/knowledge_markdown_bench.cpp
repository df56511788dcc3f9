// The knowledge download's document for a large task: 300 artifacts, 60 of
// them drafts of 20,000 characters, the rest every other kind in turn.
// Target: under 50 ms. The line after the table says how this run went.
#include "studio_tasks/models/knowledge_markdown.h"

#include "studio_tasks/models/task_records.h"

#include "records/json.h"
#include "support/last_run_reporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace mofan;

namespace {

constexpr int kKnowledgeBenchArtifacts = 300;
// Indexes 0, 5, 10 up to 295 are drafts, which makes 60 of the 300.
constexpr int kKnowledgeBenchDraftEvery = 5;
constexpr int kKnowledgeBenchDraftChars = 20000;
constexpr double kKnowledgeBenchTargetMs = 50.0;

std::string benchDraft()
{
    const QString paragraph = QStringLiteral("春天来了，城市里的咖啡馆纷纷把座位搬到街边，行人放慢了脚步。\n\n");
    QString draft;
    // The size counts UTF-16 units. A paragraph has 32 with its two line breaks, so 625 of them
    // give exactly 20,000, and the truncation only cuts if the paragraph or the limit changes. As
    // UTF-8 the draft is 57,500 bytes, since each Chinese character and mark takes three.
    while (draft.size() < kKnowledgeBenchDraftChars)
        draft += paragraph;
    draft.truncate(kKnowledgeBenchDraftChars);
    return draft.toStdString();
}

// The number is an index into the kinds table in benchArtifacts, so cases and table must keep the
// same order. The last kind, novel_chapter, falls to the default branch.
Json benchData(int kind, const std::string& draft)
{
    switch (kind) {
    case 0:
        return Json{{"topic", "春季养生"}, {"keywords", Json::array({"养生", "春季"})},
                    {"emotional_tone", Json{{"primary_emotion", "温暖"}, {"intensity_level", 0.7}}}};
    case 1:
        return Json{{"strategy", "sequential"}, {"max_rounds", 2}, {"quality_goal", 0.85},
                    {"analysis", Json{{"style", "科普"}}},
                    {"participants", Json::array({Json{{"member_id", 1}, {"role", "writer"}, {"round", 1}}})}};
    case 2:
        return Json{{"query", "春季"}, {"results", Json::array({Json{{"title", "指南"}, {"url", "https://e.com/a"}}})}};
    case 3:
        return Json{{"synthesis", "## 结论\n\n多喝水。"}, {"sources", Json::array({Json{{"url", "https://e.com"}, {"name", "网"}}})}};
    case 4:
        return Json{{"url", "https://e.com/a"}, {"purified", "第一行\n第二行"}};
    case 5:
        return Json{{"workflow_log", Json::array({"开始", "结束"})}};
    default:
        return Json{{"chapter", 1}, {"text", draft.substr(0, 3000)}};
    }
}

const QList<KnowledgeArtifact>& benchArtifacts()
{
    // Built on the first call and kept for the whole program. The library may call the benchmark
    // function several times while it settles the iteration count, and those calls then share one
    // list.
    static const QList<KnowledgeArtifact> artifacts = [] {
        static const char* const kinds[] = {"requirement_analysis", "collaboration_plan", "web_source_list",
                                            "analysis_report",      "web_page_content",   "scratchpad",
                                            "novel_chapter"};
        const std::string draft = benchDraft();
        QList<KnowledgeArtifact> list;
        int other = 0;
        for (int i = 0; i < kKnowledgeBenchArtifacts; ++i) {
            const bool isDraft = i % kKnowledgeBenchDraftEvery == 0;
            // The counter moves on for drafts too, so the kind is always the index modulo 7. Index
            // 5 is a draft and passes over scratchpad, which first appears at index 12. As 5 and 7
            // share no factor, no kind is lost to the drafts for good.
            const int kind = other++ % 7;
            Json json{{"id", i},
                      {"name", "产出 " + std::to_string(i)},
                      {"type", isDraft ? "article_draft" : kinds[kind]},
                      {"final_deduction_power", i % 9},
                      {"created_at", "2025-03-07T" + std::to_string(10 + i % 10) + ":00:00Z"},
                      {"data", isDraft ? Json{{"draft", draft}, {"member_name", "小明"}, {"rounds", 2}}
                                       : benchData(kind, draft)}};
            list.append(KnowledgeArtifact::fromJson(json));
        }
        return list;
    }();
    return artifacts;
}

void BM_BuildKnowledgeMarkdown(benchmark::State& state)
{
    const QList<KnowledgeArtifact>& artifacts = benchArtifacts();
    // A fixed time gives every iteration the same input, whatever the day of the run.
    const QDateTime now(QDate(2025, 3, 7), QTime(9, 5, 2));
    for (auto _ : state) {
        const QString text = buildKnowledgeMarkdown(QStringLiteral("春季"), artifacts, now);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_BuildKnowledgeMarkdown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistake on the command
    // line and stops the run before any measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::LastRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The verdict uses the unrounded time and a strict comparison: 49.96 prints as 50.0 and is
    // still met, while exactly 50 is missed. A missed target does not change the exit code, which
    // stays 0.
    std::printf("knowledge document of %d artifacts: %.1f ms (target under %.0f ms): %s\n", kKnowledgeBenchArtifacts,
                reporter.time, kKnowledgeBenchTargetMs, reporter.time < kKnowledgeBenchTargetMs ? "met" : "MISSED");
    return 0;
}
