// Reading one page of 500 templates (8 sections of 5 key points each, some
// 6.5 MB) from the server's reply as the app does: the envelope, then the
// records, straight from the parsed text. The anchor, from the same run, is
// parsing the same reply with QJsonDocument alone; the reading should stay
// within 3 times the anchor and under 50 ms, and the summary after the table
// says how this run went. A third measure shows the share of the records
// alone.
#include "article_templates/models/template_list_page.h"
#include "article_templates/services/article_template_repository.h"

#include "core/api/http_reply.h"
#include "records/json.h"
#include "records/json_dom.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace mofan;

namespace {

// Measures three stages over one generated reply: a plain parse, the full reading from an HTTP
// reply, and the making of records from a document parsed beforehand. The reply is built on first
// use and shared, so the figures describe the same bytes. While the benchmarks run, a console
// reporter notes each one's time under its function name. Once they have finished, main asks it to
// set those times against each other, which works only for benchmarks that really ran.
constexpr int kBenchTemplates = 500;
constexpr int kBenchSections = 8;
constexpr int kBenchPoints = 5;

const QByteArray& templateListReply()
{
    // A function-local static, built by whichever caller comes first. The benchmarks fetch it
    // ahead of their timing loops, so generating 500 x 8 x 5 = 20,000 points is not measured.
    static const QByteArray reply = [] {
        Json templates = Json::array();
        for (int t = 0; t < kBenchTemplates; ++t) {
            const std::string id = std::to_string(1000 + t);
            Json sections = Json::array();
            for (int s = 0; s < kBenchSections; ++s) {
                Json points = Json::array();
                for (int p = 0; p < kBenchPoints; ++p) {
                    // The fields vary with p to exercise both forms: example is text for points 1
                    // and 3 and null for 0, 2 and 4, metadata is set for point 0 alone, and the
                    // last point is not required. Keywords and metadata are strings that hold
                    // JSON, not nested values.
                    points.push_back(Json{{"id", id + "-" + std::to_string(s) + "-" + std::to_string(p)},
                                          {"title", "要点 " + std::to_string(p + 1) + "：交代背景与现状"},
                                          {"description", "用一两个具体的数据或事例说明这一点，语气平实，不夸大。"},
                                          {"example", p % 2 ? Json("例如：去年同期增长了百分之十二。") : Json()},
                                          {"keywords", "[\"背景\",\"数据\",\"案例\"]"},
                                          {"is_required", p != 4},
                                          {"sort_order", p},
                                          {"metadata", p == 0 ? Json("{\"weight\":2}") : Json()}});
                }
                // Unlike in a point, metadata here is a real object. The points are moved in to
                // spare a deep copy; the array is made anew for the next section.
                sections.push_back(Json{{"id", s + 1},
                                        {"title", "第" + std::to_string(s + 1) + "部分"},
                                        {"description", "这一部分写什么、写多长、要达到什么效果。"},
                                        {"example", Json()},
                                        {"is_required", true},
                                        {"points", std::move(points)},
                                        {"sort_order", s},
                                        {"metadata", Json{{"length", "300-500"}}}});
            }
            templates.push_back(Json{{"id", id},
                                     {"name", "模版 " + id},
                                     {"description", "适合科技领域的深度解读文章"},
                                     {"icon", "📝"},
                                     {"domain_id", 3},
                                     {"sub_domain_id", 0},
                                     {"track_id", 0},
                                     {"is_custom", false},
                                     {"user_id", 0},
                                     {"original_id", 0},
                                     {"is_enabled", true},
                                     {"sort_order", t},
                                     {"creation_count", 12},
                                     {"created_at", "2024-05-01T08:30:00Z"},
                                     {"updated_at", "2024-05-02T08:30:00Z"},
                                     {"sections", std::move(sections)}});
        }
        // The total equals the number of templates sent, so the reply describes a complete list in
        // one page.
        const Json envelope{{"code", 0},
                            {"data", Json{{"total", kBenchTemplates}, {"templates", std::move(templates)}}},
                            {"msg", "ok"}};
        return QByteArray::fromStdString(envelope.dump());
    }();
    return reply;
}

void BM_ParseTemplateReplyWithQJsonDocument(benchmark::State& state)
{
    const QByteArray& reply = templateListReply();
    for (auto _ : state) {
        // The document is made and destroyed inside the loop, so freeing the parsed tree is part
        // of the anchor's time.
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_ParseTemplateReplyWithQJsonDocument)->Unit(benchmark::kMillisecond);

void BM_ReadTemplateListPage(benchmark::State& state)
{
    HttpReply reply;
    reply.status = 200;
    // QByteArray shares its data implicitly, so this does not copy the megabytes of text. The
    // reply is filled once, outside the loop, and only read in it.
    reply.body = templateListReply();
    reply.contentType = "application/json";
    for (auto _ : state) {
        // As with the anchor, the page is destroyed within the iteration, so releasing its records
        // is timed as well.
        const TemplateListPage page = templateListPageFromReply(reply);
        benchmark::DoNotOptimize(page.templates.size());
    }
    state.SetBytesProcessed(state.iterations() * reply.body.size());
}
BENCHMARK(BM_ReadTemplateListPage)->Unit(benchmark::kMillisecond);

// Where the reading's time goes: the records alone, from the text already
// parsed.
void BM_ReadTemplateRecordsFromParsedData(benchmark::State& state)
{
    const QByteArray& reply = templateListReply();
    // Parsing happens once, before timing. The element taken from it is only a handle into the
    // parsed document, so dom has to live until the loop ends.
    const JsonDom dom(std::string_view(reply.constData(), std::size_t(reply.size())));
    // The function measured here takes the envelope's data member, not the envelope itself.
    const simdjson::dom::element data = dom.root()->at_key("data").value();
    for (auto _ : state) {
        const TemplateListPage page = templateListPageFromDom(data);
        benchmark::DoNotOptimize(page.templates.size());
    }
}
BENCHMARK(BM_ReadTemplateRecordsFromParsedData)->Unit(benchmark::kMillisecond);

// The table as usual, then the reading measured against its targets.
class TemplateBenchReporter : public benchmark::ConsoleReporter {
public:
    // Prints through the base class first, then keeps plain iteration runs only, so that
    // aggregates such as a mean or median do not overwrite a measured time. If a benchmark is
    // repeated, the last run stays. The adjusted time is per iteration in the run's own unit and
    // the multiplier is units per second: 4,200 microseconds become 4200 * 1000 / 1000000 = 4.2
    // ms.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                millis_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1000.0 / double(benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void summarise() const
    {
        // These strings must match the benchmark functions' names. After a rename, or when a
        // filter leaves out either of the two, the summary is silently dropped rather than printed
        // with a missing figure.
        const auto anchor = millis_.find("BM_ParseTemplateReplyWithQJsonDocument");
        const auto reading = millis_.find("BM_ReadTemplateListPage");
        if (anchor == millis_.end() || reading == millis_.end())
            return;
        // With a reading of 30 ms and an anchor of 12 ms this is 2.5, which meets the target. The
        // limits differ at the edge: a ratio of exactly 3 passes, a time of exactly 50 ms does
        // not.
        const double ratio = reading->second / anchor->second;
        std::printf("\nreply of %lld KiB: reading %.1f ms (target under 50 ms: %s), %.2f times QJsonDocument's %.1f ms "
                    "(target at most 3: %s)\n",
                    static_cast<long long>(templateListReply().size() / 1024), reading->second,
                    reading->second < 50.0 ? "met" : "MISSED", ratio, anchor->second, ratio <= 3.0 ? "met" : "MISSED");
        // Looked up on its own because the verdict above does not depend on it; without that run
        // just this sentence is left out.
        if (const auto records = millis_.find("BM_ReadTemplateRecordsFromParsedData"); records != millis_.end())
            std::printf("of the reading, %.1f ms make the records from the parsed data\n", records->second);
    }

private:
    // Milliseconds per iteration by function name, whatever unit the benchmark reports in.
    std::map<std::string, double> millis_;
};

} // namespace

int main(int argc, char** argv)
{
    // Removes the flags the library knows from argv, so whatever remains is a mistyped or foreign
    // argument and the program stops with code 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TemplateBenchReporter reporter;
    // Passing the reporter puts it in place of the default console output. It has to outlive the
    // run, since the summary reads the times gathered during it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
