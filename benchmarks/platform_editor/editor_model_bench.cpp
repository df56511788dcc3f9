// Loading and writing a 10,000-block document (loading next to node's
// JSON.parse of the same text), and 10,000 single-character transactions, in
// documents of different sizes (the cost of one transaction must not grow
// with the document).
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "support/bench_documents.h"
#include "support/bench_timing.h"
#include "support/process_memory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include <unistd.h>

using namespace mofan;

namespace {

constexpr int documentBlocks = 10'000;
constexpr int keystrokes = 10'000;

// The medians of node's JSON.parse of the same text, in wall-clock and in
// CPU milliseconds (after a warm-up, so that its compiled parser is timed).
struct NodeParseTimes {
    double wallMs = 0;
    double cpuMs = 0;
};

// Nothing where node is missing.
std::optional<NodeParseTimes> nodeJsonParseTimes(const std::string& text)
{
    const auto file = std::filesystem::temp_directory_path()
                      / ("mofan-bench-document-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    static constexpr const char* script =
        "const t=require('fs').readFileSync(process.argv[1],'utf8');"
        "for(let i=0;i<5;i++)JSON.parse(t);"
        "const w=[],c=[];for(let i=0;i<30;i++){const u=process.cpuUsage();const a=process.hrtime.bigint();"
        "JSON.parse(t);w.push(Number(process.hrtime.bigint()-a)/1e6);const d=process.cpuUsage(u);"
        "c.push((d.user+d.system)/1e3);}"
        "const m=v=>v.sort((a,b)=>a-b)[v.length>>1];console.log(m(w)+' '+m(c));";
    const std::string command = std::string("node -e \"") + script + "\" '" + file.string() + "' 2>/dev/null";
    std::optional<NodeParseTimes> times;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, pipe)) {
            char* end = nullptr;
            NodeParseTimes read;
            read.wallMs = std::strtod(line, &end);
            read.cpuMs = std::strtod(end, nullptr);
            if (read.wallMs > 0 && read.cpuMs > 0)
                times = read;
        }
        if (::pclose(pipe) != 0)
            times.reset();
    }
    std::filesystem::remove(file);
    return times;
}

// Text to document, as a browser's JSON.parse turns text into objects:
// freeing the document is not part of it. Next to node's JSON.parse of the
// same text on the same machine (target: at most half its time). On a busy
// machine the CPU-time ratio is the steadier one.
void BM_LoadDocument(benchmark::State& state)
{
    const std::string text = bench::benchDocumentText(documentBlocks);
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = bench::threadCpuMs();
        auto document = std::make_unique<Document>(readEditorDocumentText(text));
        benchmark::DoNotOptimize(document->root().childCount());
        cpu.push_back(bench::threadCpuMs() - cpuStarted);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    const double loadWall = bench::median(wall);
    const double loadCpu = bench::median(cpu);
    state.counters["load_median_ms"] = loadWall;
    state.counters["load_cpu_median_ms"] = loadCpu;
    static const std::optional<NodeParseTimes> node = nodeJsonParseTimes(text);
    if (node) {
        state.counters["node_json_parse_ms"] = node->wallMs;
        state.counters["node_json_parse_cpu_ms"] = node->cpuMs;
        state.counters["ratio_to_node"] = loadWall / node->wallMs;
        state.counters["cpu_ratio_to_node"] = loadCpu / node->cpuMs;
    } else {
        state.SetLabel("node not found: no JSON.parse to compare with");
    }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// A load followed by what opening the document reads of every block: its
// text (the statistics count it all), or all its attributes (writing it,
// comparing it with what was saved). A load leaves each block's data in the
// parsed text until it is first read, so this is the whole cost.
void BM_LoadDocumentThenReadEveryBlock(benchmark::State& state)
{
    const bool attributes = state.range(0) != 0;
    const std::string text = bench::benchDocumentText(documentBlocks);
    // What a loaded document holds, unread and once every block is read
    // (resident growth, the allocator's free pages given back first).
    {
        const auto resident = [] {
            ::malloc_trim(0);
            return static_cast<double>(bench::memoryOf(::getpid()).first) / 1024.0;
        };
        const double before = resident();
        auto document = std::make_unique<Document>(readEditorDocumentText(text));
        state.counters["resident_unread_mib"] = resident() - before;
        std::size_t read = 0;
        for (const Node* node = document->first(); node; node = node->nextInDocumentOrder())
            read += attributes ? node->attributes().size() : static_cast<std::size_t>(node->hasDelta());
        benchmark::DoNotOptimize(read);
        state.counters["resident_read_mib"] = resident() - before;
    }
    for (auto _ : state) {
        auto document = std::make_unique<Document>(readEditorDocumentText(text));
        std::size_t read = 0;
        for (const Node* node = document->first(); node; node = node->nextInDocumentOrder())
            read += attributes ? node->attributes().size() : static_cast<std::size_t>(node->hasDelta());
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetLabel(attributes ? "attributes" : "text");
}
BENCHMARK(BM_LoadDocumentThenReadEveryBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteDocument(benchmark::State& state)
{
    const std::string text = bench::benchDocumentText(documentBlocks);
    const auto document = readEditorDocumentText(text);
    for (auto _ : state) {
        const std::string written = writeEditorDocument(document).dump();
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

// The text every save writes, written without building the Json value: the
// first time from a document just read (every block written anew), then
// after one block changed (the others' written parts kept), as typing with
// saves does. Next to BM_WriteDocument's value tree dumped.
void BM_WriteDocumentText(benchmark::State& state)
{
    const std::string text = bench::benchDocumentText(documentBlocks);
    std::vector<double> first;
    std::vector<double> afterKeystroke;
    int keystroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(readEditorDocumentText(text));
        Node* block = document->root().childAt(documentBlocks / 2);
        state.ResumeTiming();
        auto started = std::chrono::steady_clock::now();
        std::string written = writeEditorDocumentText(*document);
        first.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        benchmark::DoNotOptimize(written.data());
        for (int i = 0; i < 10; ++i) {
            block->setDelta(Delta().insert(QStringLiteral("typed %1").arg(++keystroke)));
            started = std::chrono::steady_clock::now();
            written = writeEditorDocumentText(*document);
            afterKeystroke.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            benchmark::DoNotOptimize(written.data());
        }
        state.PauseTiming();
        if (written != writeEditorDocument(*document).dump(-1, ' ', false, Json::error_handler_t::replace))
            state.SkipWithError("the text differs from the value's");
        document.reset();
        state.ResumeTiming();
    }
    state.counters["first_write_median_ms"] = bench::median(first);
    state.counters["after_keystroke_median_ms"] = bench::median(afterKeystroke);
    state.counters["after_keystroke_p99_ms"] = bench::percentile(afterKeystroke, 0.99);
}
BENCHMARK(BM_WriteDocumentText)->Unit(benchmark::kMillisecond)->Iterations(20);

// Types 10,000 characters one transaction each: into one block (which grows
// to 10,000 characters) or one character into each of 10,000 blocks.
void typeCharacters(benchmark::State& state, bool spread)
{
    const int blocks = static_cast<int>(state.range(0));
    const std::string text = bench::benchDocumentText(blocks);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<EditorState>(readEditorDocumentText(text));
        const int middle = blocks / 2;
        state.ResumeTiming();
        for (int i = 0; i < keystrokes; ++i) {
            const Path path{spread ? i % blocks : middle};
            const Node& node = *editor->getNodeAtPath(path);
            const int offset = spread ? 0 : i;
            Transaction transaction;
            transaction.insertText(node, offset, QStringLiteral("a"));
            transaction.setAfterSelection(Selection::collapsed({path, offset + 1}));
            editor->apply(std::move(transaction));
        }
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["per_transaction"] =
        benchmark::Counter(static_cast<double>(keystrokes) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_TypeIntoOneBlock(benchmark::State& state)
{
    typeCharacters(state, false);
}
BENCHMARK(BM_TypeIntoOneBlock)->Arg(100)->Arg(documentBlocks)->Unit(benchmark::kMillisecond);

void BM_TypeAcrossBlocks(benchmark::State& state)
{
    typeCharacters(state, true);
}
BENCHMARK(BM_TypeAcrossBlocks)->Arg(documentBlocks)->Unit(benchmark::kMillisecond);

// Undoes 10,000 single-character transactions.
void BM_UndoKeystrokes(benchmark::State& state)
{
    const std::string text = bench::benchDocumentText(documentBlocks);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<EditorState>(readEditorDocumentText(text));
        const Path path{documentBlocks / 2};
        for (int i = 0; i < keystrokes; ++i) {
            Transaction transaction;
            transaction.insertText(*editor->getNodeAtPath(path), i, QStringLiteral("a"));
            editor->apply(std::move(transaction));
        }
        state.ResumeTiming();
        while (editor->undo()) {
        }
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoKeystrokes)->Unit(benchmark::kMillisecond);

} // namespace

// --write_document=<file> writes the loaded document's text to a file first,
// so that other JSON readers (a browser's JSON.parse) can be timed on it.
int main(int argc, char** argv)
{
    static constexpr std::string_view option = "--write_document=";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(option)) {
            args.push_back(argv[i]);
            continue;
        }
        std::ofstream out{std::string(arg.substr(option.size())), std::ios::binary};
        out << bench::benchDocumentText(documentBlocks);
        if (!out) {
            std::cerr << "cannot write " << arg.substr(option.size()) << '\n';
            return 1;
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
