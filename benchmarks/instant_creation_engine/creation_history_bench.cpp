// Reading a history page of 20 creations (a 20 KB article and a call record
// of 2,000 workflow events each) from the server's reply as the app does:
// the envelope, then the records, straight from the parsed text. The anchor,
// from the same run, is parsing the same reply with QJsonDocument alone; the
// reading should stay within 3 times the anchor and under 150 ms. Then the
// output of a 50 KB article with 20 image placeholders (answer, reasoning
// check, parts) and its final text, each under 5 ms. The summary after the
// table says how this run went.
#include "instant_creation/engine/services/creation_output.h"
#include "instant_creation/engine/services/rag_creation_history_api.h"

#include "core/api/http_reply.h"
#include "core/api/stream/workflow_event.h"
#include "records/json.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace mofan;

namespace {

// One reply carries 20 creations with one call record each, so 40,000 events lie in its text.
// Changing any of these counts changes what the targets in the summary are measured against.
constexpr int kBenchCreations = 20;
constexpr int kBenchEventsPerCall = 2000;
constexpr int kBenchPlaceholders = 20;

// About `bytes` of Chinese article text in paragraphs.
std::string benchArticle(std::size_t bytes)
{
    // One paragraph is 55 Chinese characters of 3 UTF-8 bytes and two newlines, 167 bytes in all.
    const std::string paragraph = "春天来了，城市里的咖啡馆纷纷把座位搬到街边，行人放慢了脚步。"
                                  "记者走访了十几家门店，发现客流比去年同期明显增加。\n\n";
    std::string article;
    // Whole paragraphs are added until the size is reached, so no character is cut in its middle
    // and the result may run over by less than one paragraph. For 20 * 1024 = 20,480 bytes that
    // gives 123 paragraphs, 20,541 bytes; for 0 the text stays empty.
    while (article.size() < bytes)
        article += paragraph;
    return article;
}

std::string benchCallEvents()
{
    Json events = Json::array();
    // The task ids go round from task-0 to task-6 while the text counts on: event 9 has task-2 and
    // the text 段落9.
    for (int i = 0; i < kBenchEventsPerCall; ++i)
        events.push_back(Json{{"event", "text_chunk"},
                              {"workflow_run_id", "run-8f1c2d"},
                              {"task_id", "task-" + std::to_string(i % 7)},
                              {"data", Json{{"text", "段落" + std::to_string(i)}}}});
    // The array leaves as text, not as Json, because raw_response holds it as a string. Its quotes
    // are therefore escaped once more in the reply, and parsing the envelope yields one long
    // string instead of 2,000 objects.
    return events.dump();
}

const QByteArray& historyReply()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Both history benchmarks get the same bytes, without which their ratio would mean
    // nothing.
    static const QByteArray reply = [] {
        // The article and the events are made once and repeated in all 20 creations; only the ids
        // and what is derived from them differ.
        const std::string article = benchArticle(20 * 1024);
        const std::string events = benchCallEvents();
        Json creations = Json::array();
        for (int c = 0; c < kBenchCreations; ++c) {
            // Ids run downwards from 2000 to 1981. The first creation is "2000" and its call is
            // "r2000", which must match call_record_id below.
            const std::string id = std::to_string(2000 - c);
            Json call{{"id", "r" + id},
                      {"user_id", "u1"},
                      {"card_id", "c1"},
                      {"status", "success"},
                      {"theme", "春日街头"},
                      {"like", 0},
                      {"valid_generate_chars", 8000},
                      {"final_deduction_power", 12.5},
                      {"raw_request", R"({"card_id":"c1","raw_text":"写","inputs":{"model":"DeepSeek-R1"},"response_mode":"streaming","user":"u1"})"},
                      {"raw_response", events},
                      {"created_at", "2024-05-01T08:00:00Z"}};
            // Three finished pictures for each creation. The ids g0 to g2 come back in each one,
            // while image_id includes the creation's id, as in img-2000-0.
            Json images = Json::array();
            for (int i = 0; i < 3; ++i)
                images.push_back(Json{{"id", "g" + std::to_string(i)},
                                      {"image_id", "img-" + id + "-" + std::to_string(i)},
                                      {"prompt", "街边的咖啡馆"},
                                      {"status", "success"},
                                      {"image_url", "u1/" + id + "-" + std::to_string(i) + ".png"}});
            // The call and the images are made anew on each pass and not read after this, so they
            // can be moved in instead of copied.
            creations.push_back(Json{{"id", id},
                                     {"user_id", "u1"},
                                     {"call_record_id", "r" + id},
                                     {"status", "done"},
                                     {"creation_mode", "pro"},
                                     {"original_theme", "春日街头"},
                                     {"optimize_theme", "春日街头的咖啡馆"},
                                     {"pixabay_images", "[]"},
                                     {"output_text", article},
                                     {"re_editor_text", nullptr},
                                     {"pixabay_search_count", 1},
                                     {"pixabay_videos", nullptr},
                                     {"pixabay_search_video_count", 0},
                                     {"contexts", "[]"},
                                     {"optimize_contexts", "[]"},
                                     {"created_at", "2024-05-01T08:00:00Z"},
                                     {"charts", nullptr},
                                     {"charts_create_count", 0},
                                     {"ai_score", -1},
                                     {"chart_call_record_id", nullptr},
                                     {"score_charts", nullptr},
                                     {"score_charts_create_count", 0},
                                     {"score_chart_call_record_id", nullptr},
                                     {"enable_image_generation", true},
                                     {"call_record", std::move(call)},
                                     {"attachments", Json::array()},
                                     {"generation_images", std::move(images)}});
        }
        const Json envelope{{"code", 0},
                            {"data", Json{{"data", std::move(creations)}, {"has_more", true}}},
                            {"msg", "ok"}};
        return QByteArray::fromStdString(envelope.dump());
    }();
    return reply;
}

void BM_ParseHistoryReplyWithQJsonDocument(benchmark::State& state)
{
    // Fetched before the loop, so that making the reply is not part of the time.
    const QByteArray& reply = historyReply();
    for (auto _ : state) {
        // The document is dropped at the end of each pass, so freeing it counts towards the
        // anchor, just as freeing the page counts in the reading.
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_ParseHistoryReplyWithQJsonDocument)->Unit(benchmark::kMillisecond);

void BM_ReadHistoryPage(benchmark::State& state)
{
    // The reply is filled once, outside the timed loop; status 200 and the JSON content type
    // present it as a successful answer.
    HttpReply reply;
    reply.status = 200;
    reply.body = historyReply();
    reply.contentType = "application/json";
    for (auto _ : state) {
        const Result<RagCreationHistoryPage> page = ragCreationHistoryPageFromReply(reply);
        benchmark::DoNotOptimize(page.value().creations.size());
    }
    state.SetBytesProcessed(state.iterations() * reply.body.size());
}
BENCHMARK(BM_ReadHistoryPage)->Unit(benchmark::kMillisecond);

// A 50 KB article with 20 placeholders, half of whose pictures finished.
struct OutputBenchInput {
    // Each placeholder in the text names an id that is also a key of images.
    QString text;
    TDWIMAiCardCallRecord call;
    ImageInfoMap images;
};

const OutputBenchInput& outputInput()
{
    static const OutputBenchInput input = [] {
        OutputBenchInput in;
        // 50 * 1024 / 20 asks for 2,560 bytes before each placeholder; whole paragraphs make that
        // 16 * 167 = 2,672, so the article comes to a little over 52 KiB before the placeholders
        // are added.
        const QString paragraph = QString::fromStdString(benchArticle(50 * 1024 / kBenchPlaceholders));
        for (int i = 0; i < kBenchPlaceholders; ++i) {
            const QString id = QStringLiteral("img-%1").arg(i);
            // The first arg fills %1 with the id, the second fills %2 with the number: i = 3 gives
            // id:img-3 and 第3张.
            in.text += paragraph + QStringLiteral("[type:image,id:%1,prompt:街边的咖啡馆，第%2张]").arg(id).arg(i);
            // Odd numbers are finished and have a key such as u1/img-1.png; even ones failed and
            // have none. That makes ten of each.
            in.images.insert(id, ImageInfo{id, QStringLiteral("街边的咖啡馆"),
                                           i % 2 ? Nullable<QString>(QStringLiteral("u1/%1.png").arg(id))
                                                 : Nullable<QString>(),
                                           {}, i % 2 ? ImageStatus::success : ImageStatus::failed});
        }
        in.call.rawRequest = QStringLiteral(
            R"({"card_id":"c1","raw_text":"写","inputs":{"model":"gpt-4o"},"response_mode":"streaming","user":"u1"})");
        return in;
    }();
    return input;
}

void BM_BuildCreationOutput(benchmark::State& state)
{
    const OutputBenchInput& in = outputInput();
    // The whole article arrives as a single chunk, so the figure says nothing about joining many
    // small ones.
    TextChunkEvent chunk;
    chunk.data.text = in.text;
    const QList<TextChunkEvent> chunks{chunk};
    for (auto _ : state) {
        const CreationOutput output = buildCreationOutput(chunks, {}, in.call);
        benchmark::DoNotOptimize(output.parts.size());
    }
}
BENCHMARK(BM_BuildCreationOutput)->Unit(benchmark::kMillisecond);

void BM_FinalCreationText(benchmark::State& state)
{
    const OutputBenchInput& in = outputInput();
    const std::optional<QString> domain = QStringLiteral("https://cdn.example");
    for (auto _ : state) {
        // The keys of the finished pictures are collected inside the loop, so this figure covers
        // both calls.
        const QString text = finalCreationText(in.text, finishedImageKeys({}, in.images), domain);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_FinalCreationText)->Unit(benchmark::kMillisecond);

// The table as usual, then the measures against their targets.
class CreationHistoryBenchReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Failed runs and aggregates such as a mean or median are left out. With repetitions, the
        // last one replaces those before it. The library gives the time per iteration in the run's
        // own unit and the multiplier is units per second, so 42,000,000 ns * 1000 / 1e9 is 42 ms.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                millis_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1000.0 / double(benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void summarise() const
    {
        const auto anchor = millis_.find("BM_ParseHistoryReplyWithQJsonDocument");
        const auto reading = millis_.find("BM_ReadHistoryPage");
        // A filter on the command line can leave either benchmark out; without both there is no
        // ratio and the line is skipped.
        if (anchor != millis_.end() && reading != millis_.end()) {
            // With 90 ms for reading and 40 ms for the anchor the ratio is 2.25, which meets the
            // limit of 3.
            const double ratio = reading->second / anchor->second;
            std::printf("\nhistory reply of %lld KiB: reading %.1f ms (target under 150 ms: %s), %.2f times "
                        "QJsonDocument's %.1f ms (target at most 3: %s)\n",
                        static_cast<long long>(historyReply().size() / 1024), reading->second,
                        reading->second < 150.0 ? "met" : "MISSED", ratio, anchor->second,
                        ratio <= 3.0 ? "met" : "MISSED");
        }
        // These two have no anchor, so each is reported by itself if it ran. The size is taken
        // from the UTF-8 form because QString counts UTF-16 units, one for a Chinese character
        // that takes three bytes.
        for (const char* name : {"BM_BuildCreationOutput", "BM_FinalCreationText"}) {
            const auto found = millis_.find(name);
            if (found != millis_.end())
                std::printf("%s of a %lld KiB article: %.2f ms (target under 5 ms: %s)\n", name,
                            static_cast<long long>(outputInput().text.toUtf8().size() / 1024), found->second,
                            found->second < 5.0 ? "met" : "MISSED");
        }
    }

private:
    // Milliseconds by bare function name; summarise looks the entries up by the same names, so
    // renaming a benchmark means changing them there too.
    std::map<std::string, double> millis_;
};

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv; whatever is left counts as unrecognized and ends
    // the program with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CreationHistoryBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, which fills the measures. A missed target shows only in this text;
    // the exit code stays 0.
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
