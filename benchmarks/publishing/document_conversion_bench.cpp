// Converting the 10,000-block benchmark document (the editor model's:
// paragraphs with a bold run, headings, bulleted items, Chinese paragraphs
// with a link) to Zhihu's HTML and to plain text, from its stored text as the
// publishing engines do. The anchor, from the same run, is reading the same
// text with the editor's reader (and freeing the document, which every
// conversion does too); each conversion should take at most 2 times the
// anchor, and the summary after the table says how this run went. The
// summary takes its figures from rounds that read and convert by turns (a
// busy machine then slows both alike); the separate rows above show each
// measure alone.
#include "publishing/conversion/html_converters.h"
#include "publishing/conversion/plain_text_converters.h"

#include "platform/editor/model/editor_document.h"
#include "workspace/models/document_text.h"
#include "support/bench_timing.h"
#include "support/bench_documents.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace mofan;

namespace {

constexpr int kConversionBenchBlocks = 10'000;

const QString& conversionBenchText()
{
    static const QString text = QString::fromStdString(bench::benchDocumentText(kConversionBenchBlocks));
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

// The ratio itself, with the reading and the conversion taken by turns in
// every round, so that a busy machine slows both alike: the median
// conversion over the median reading, as the counter "ratio".
enum class ConversionKind { zhihuHtml, videoDescription, documentPlainText };

double conversionBenchMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_ConversionAgainstReader(benchmark::State& state)
{
    const QString& text = conversionBenchText();
    const auto kind = static_cast<ConversionKind>(state.range(0));
    std::vector<double> readings;
    std::vector<double> conversions;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        {
            const EditorDocument document = readEditorDocumentText(text.toStdString());
            benchmark::DoNotOptimize(document.root().childCount());
        }
        readings.push_back(conversionBenchMs(started));
        started = std::chrono::steady_clock::now();
        QString converted;
        switch (kind) {
        case ConversionKind::zhihuHtml:
            converted = finishedConversion(convertDocument(std::make_unique<ZhihuHtmlConverter>(), text, {}));
            break;
        case ConversionKind::videoDescription:
            converted = finishedConversion(videoDescriptionFromDocument(text, {}));
            break;
        case ConversionKind::documentPlainText:
            converted = documentPlainText(text);
            break;
        }
        benchmark::DoNotOptimize(converted.size());
        conversions.push_back(conversionBenchMs(started));
    }
    const double reading = bench::median(readings);
    const double conversion = bench::median(conversions);
    state.counters["reader_ms"] = reading;
    state.counters["conversion_ms"] = conversion;
    state.counters["ratio"] = reading > 0 ? conversion / reading : 0.0;
}
BENCHMARK(BM_ConversionAgainstReader)
    ->ArgName("kind")
    ->Arg(int(ConversionKind::zhihuHtml))
    ->Arg(int(ConversionKind::videoDescription))
    ->Arg(int(ConversionKind::documentPlainText))
    ->Unit(benchmark::kMillisecond);

// The table as usual, then each conversion against the anchor.
class ConversionBenchReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end())
                ratios_.push_back({run.run_name.args, ratio->second.value, run.counters.at("conversion_ms").value,
                                   run.counters.at("reader_ms").value});
        }
    }

    void summarise() const
    {
        static const char* const kKinds[] = {"Zhihu HTML", "video description", "documentPlainText"};
        std::printf("\n%d blocks, each conversion against the editor's reader taken by turns:\n", kConversionBenchBlocks);
        for (const Ratio& ratio : ratios_) {
            const std::size_t at = ratio.args.rfind(':');
            const int kind = at == std::string::npos ? -1 : std::atoi(ratio.args.c_str() + at + 1);
            const char* name = kind >= 0 && kind < 3 ? kKinds[kind] : ratio.args.c_str();
            std::printf("%s: %.1f ms against %.1f ms, %.2f times the reader (target at most 2: %s)\n", name,
                        ratio.conversionMs, ratio.readerMs, ratio.value, ratio.value <= 2.0 ? "met" : "MISSED");
        }
    }

private:
    struct Ratio {
        std::string args;
        double value = 0;
        double conversionMs = 0;
        double readerMs = 0;
    };
    std::vector<Ratio> ratios_;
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
