// Throughput of reading a streamed reply: 50 MB of small workflow events,
// arriving in network-sized chunks.
#include "core/api/stream/stream_block_splitter.h"
#include "core/api/stream/workflow_event.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>

using namespace mofan;

namespace {

// Measures how fast streamed bytes become blocks, and blocks become parsed events. A shared
// stream, built once, is cut into fixed-size chunks by a helper that runs one splitter per pass
// and hands each chunk's blocks to a callback. The callbacks either count blocks or parse them and
// add up text lengths, and each total is kept alive so the work is not optimized away.
constexpr qsizetype streamBytes = 50 * 1024 * 1024;

const QByteArray& eventStream()
{
    static const QByteArray stream = [] {
        QByteArray out;
        out.reserve(streamBytes + 256);
        // Stops after the event that reaches the target, so the stream ends on a whole event; one
        // event is 120 to 125 bytes, so the overshoot fits the 256 spare bytes.
        for (int i = 0; out.size() < streamBytes; ++i) {
            out += "data: {\"event\":\"text_chunk\",\"workflow_run_id\":\"run-1\",\"task_id\":\"task-1\","
                   "\"data\":{\"text\":\"第";
            out += QByteArray::number(i);
            out += "段 some streamed text\"}}\n\n";
        }
        return out;
    }();
    return stream;
}

template <typename OnBlocks>
void feedInChunks(const QByteArray& stream, qsizetype chunkSize, OnBlocks onBlocks)
{
    // Lives across all chunks of a pass, since a block, or even a three-byte character, may be cut
    // between two of them.
    StreamBlockSplitter splitter;
    QStringList blocks;
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        blocks.clear();
        splitter.feed(QByteArrayView(stream.constData() + at, std::min(chunkSize, stream.size() - at)), blocks);
        onBlocks(blocks);
    }
}

void BM_SplitBlocks(benchmark::State& state)
{
    const QByteArray& stream = eventStream();
    for (auto _ : state) {
        qsizetype count = 0;
        feedInChunks(stream, state.range(0), [&](const QStringList& blocks) { count += blocks.size(); });
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
// A 64-byte chunk holds about half an event, a 16 KiB one about 130.
BENCHMARK(BM_SplitBlocks)->Arg(64)->Arg(16 * 1024)->Unit(benchmark::kMillisecond);

void BM_SplitAndReadEvents(benchmark::State& state)
{
    const QByteArray& stream = eventStream();
    for (auto _ : state) {
        qsizetype textLength = 0;
        feedInChunks(stream, state.range(0), [&](const QStringList& blocks) {
            for (const QString& block : blocks) {
                const QString line = block.trimmed();
                if (!line.startsWith(u"data:"))
                    continue;
                const ParsedWorkflowEvent event = parseWorkflowEventText(QStringView(line).mid(5).trimmed());
                // std::get throws if parsing gave anything but a text chunk, so a failed parse
                // cannot pass as a fast one.
                textLength += std::get<TextChunkEvent>(std::get<WorkflowEvent>(event)).data.text.size();
            }
        });
        benchmark::DoNotOptimize(textLength);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_SplitAndReadEvents)->Arg(16 * 1024)->Unit(benchmark::kMillisecond);

// One long block arriving in small pieces: the search must not start over.
void BM_OneLongBlockInSmallChunks(benchmark::State& state)
{
    // With 1 << 20 bytes, 16,384 full chunks carry no block end; the last chunk is just the two
    // newlines.
    QByteArray stream(state.range(0), 'x');
    stream += "\n\n";
    for (auto _ : state) {
        qsizetype count = 0;
        feedInChunks(stream, 64, [&](const QStringList& blocks) { count += blocks.size(); });
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_OneLongBlockInSmallChunks)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
