// Converting the 10,000-block benchmark document (the editor model's:
// paragraphs with a bold run, headings, bulleted items, Chinese paragraphs
// with a link) to Zhihu's HTML and to plain text, from its stored text as the
// publishing engines do. The anchor, from the same run, is reading the same
// text with the editor's reader (and freeing the document, which every
// conversion does too); each conversion should take at most 2 times the
// anchor, and the summary after the table says how this run went.
#include "publishing/conversion/html_converters.h"
#include "publishing/conversion/plain_text_converters.h"

#include "platform/editor/model/editor_document.h"
#include "workspace/models/document_text.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace mofan;

namespace {

constexpr int kConversionBenchBlocks = 10'000;

// The same document as benchmarks/platform_editor/editor_model_bench.cpp.
std::string conversionBenchDocument()
{
    Json children = Json::array();
    for (int i = 0; i < kConversionBenchBlocks; ++i) {
        Json block = Json::object();
        const std::string number = std::to_string(i);
        switch (i % 4) {
        case 0:
            block["type"] = "paragraph";
            block["data"]["delta"] = Json::parse(R"([{"insert":"Plain text of block "},{"insert":"bold part","attributes":{"bold":true}},{"insert":" and the end of it."}])");
            break;
        case 1:
            block["type"] = "heading";
            block["data"]["level"] = 2;
            block["data"]["delta"] = Json::array({Json{{"insert", "Heading " + number}}});
            break;
        case 2:
            block["type"] = "bulleted_list";
            block["data"]["delta"] = Json::array({Json{{"insert", "List item " + number}}});
            block["data"]["bgColor"] = "them_color_tint2";
            break;
        default:
            block["type"] = "paragraph";
            block["data"]["delta"] = Json::parse(R"([{"insert":"中文段落，含有链接","attributes":{"href":"https://example.com"}},{"insert":"和表情😀。"}])");
            block["data"]["align"] = "center";
            break;
        }
        children.push_back(std::move(block));
    }
    Json document = Json::object();
    document["document"]["type"] = "page";
    document["document"]["children"] = std::move(children);
    return document.dump();
}

const QString& conversionBenchText()
{
    static const QString text = QString::fromStdString(conversionBenchDocument());
    return text;
}

// The stored text as the engines hold it (a QString) is what they convert;
// the anchor reads the same text, converted to UTF-8 as the conversion does.
void BM_ReadWithTheEditorsReader(benchmark::State& state)
{
    const QString& text = conversionBenchText();
    for (auto _ : state) {
        const EditorDocument document = readEditorDocumentText(text.toStdString());
        benchmark::DoNotOptimize(document.root().childCount());
    }
}
BENCHMARK(BM_ReadWithTheEditorsReader)->Unit(benchmark::kMillisecond);

// No block here waits (there are no images), so the task is done on return.
QString finishedConversion(QCoro::Task<QString> task)
{
    return QCoro::waitFor(std::move(task));
}

void BM_ZhihuHtml(benchmark::State& state)
{
    const QString& text = conversionBenchText();
    for (auto _ : state) {
        const QString html =
            finishedConversion(convertDocument(std::make_unique<ZhihuHtmlConverter>(), text, {}));
        benchmark::DoNotOptimize(html.size());
    }
}
BENCHMARK(BM_ZhihuHtml)->Unit(benchmark::kMillisecond);

void BM_VideoDescription(benchmark::State& state)
{
    const QString& text = conversionBenchText();
    for (auto _ : state) {
        const QString plain = finishedConversion(videoDescriptionFromDocument(text, {}));
        benchmark::DoNotOptimize(plain.size());
    }
}
BENCHMARK(BM_VideoDescription)->Unit(benchmark::kMillisecond);

void BM_DocumentPlainText(benchmark::State& state)
{
    const QString& text = conversionBenchText();
    for (auto _ : state) {
        const QString plain = documentPlainText(text);
        benchmark::DoNotOptimize(plain.size());
    }
}
BENCHMARK(BM_DocumentPlainText)->Unit(benchmark::kMillisecond);

// The table as usual, then each conversion against the anchor.
class ConversionBenchReporter : public benchmark::ConsoleReporter {
public:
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
        const auto anchor = millis_.find("BM_ReadWithTheEditorsReader");
        if (anchor == millis_.end())
            return;
        std::printf("\n%d blocks: the editor's reader takes %.1f ms\n", kConversionBenchBlocks, anchor->second);
        for (const char* name : {"BM_ZhihuHtml", "BM_VideoDescription", "BM_DocumentPlainText"}) {
            const auto measured = millis_.find(name);
            if (measured == millis_.end())
                continue;
            const double ratio = measured->second / anchor->second;
            std::printf("%s: %.1f ms, %.2f times the reader (target at most 2: %s)\n", name, measured->second, ratio,
                        ratio <= 2.0 ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> millis_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ConversionBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
