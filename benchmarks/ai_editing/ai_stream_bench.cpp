// A 200 KB answer streamed in 2,000 pieces into an AI assistant block, next
// to reading the same stream without writing the block (the anchor, measured
// in the same run): the time of each, their ratio, and how much the heap
// grows over the run with the editor's undo history kept.
//
// The reply comes from a small HTTP server in this process, over loopback,
// through the app's own client.
#include "ai_editing/assistant/ai_node_service.h"
#include "core/api/stream/workflow_event.h"
#include "core/api/token_api_client.h"
#include "core/config/app_settings.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"
#include "support/core_bench.h"
#include "support/loopback_reply_server.h"
#include "support/signed_in_api.h"
#include "support/silent_toasts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace mofan;

namespace {

// Compares two ways of consuming one canned event stream served by a server built once per
// process. Each iteration first gathers the text with a bare client coroutine, then has the
// service write the same reply into a fresh editor's last block, counting transactions to know
// when the writing has ended. The gathered text doubles as the expected content of the block.
// Times and heap growth are summed over the iterations and turned into averages and a ratio after
// the loop.
constexpr int kPieces = 2000;
constexpr int kPieceBytes = 100; // UTF-8
constexpr int kAnswerBytes = kPieces * kPieceBytes;

// 100 bytes of answer: 30 Chinese characters and 10 digits.
std::string piece(int i)
{
    // The character takes 3 bytes in UTF-8, so 30 of them make 90 and the zero-padded number adds
    // 10. Piece 7 ends in 0000000007; since pieces differ, one lost or out of order shows when the
    // whole text is compared.
    std::string text;
    for (int c = 0; c < 30; ++c)
        text += "文";
    // Ten digits and the terminating null.
    char digits[11];
    std::snprintf(digits, sizeof digits, "%010d", i);
    return text + digits;
}

QByteArray replyBody()
{
    QByteArray body;
    body += R"(data: {"event":"workflow_started","task_id":"t1","workflow_run_id":"r1","data":{"id":"r1","workflow_id":"w1","sequence_number":1,"created_at":1700000000}})"
            "\n\n";
    for (int i = 0; i < kPieces; ++i) {
        body += R"(data: {"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":")";
        body += QByteArray::fromStdString(piece(i));
        body += "\"}}\n\n";
    }
    // This block has no data: prefix, so the anchor passes over it, while the block's run counts a
    // transaction for it.
    body += R"(CallRecord: {"id":"c1","user_id":"u1","card_id":"","status":"success","theme":"","like":0,"valid_generate_chars":200000,"final_deduction_power":2.5,"raw_request":"","raw_response":"[]","created_at":"2025-01-01T00:00:00Z"})"
            "\n\n";
    return body;
}

struct AiStreamEnvironment {
    // The reply is built once and kept in the handler, so making it costs nothing during a
    // measure. The body of the constructor needs both members ready: the folder's path and the
    // server's address.
    AiStreamEnvironment()
        : server([body = replyBody()](const QByteArray&) { return bench::LoopbackReplyServer::eventStreamReply(body); })
    {
        bench::useSignedInApi(folder.path(), server.baseUrl());
    }

    QTemporaryDir folder;
    bench::LoopbackReplyServer server;
};

AiStreamEnvironment& environment()
{
    static AiStreamEnvironment env;
    return env;
}

// The anchor: the same request and stream, each block read as the service
// reads it, the text gathered, no block written.
QCoro::Task<> readOnly(std::string* answer)
{
    // The answer is written through a pointer, so the caller's string has to outlive this
    // coroutine.
    TokenApiClient client = co_await createSignedInTokenClient();
    StreamedPostOptions options;
    options.raiseFailures = true;
    QCoro::AsyncGenerator<QString> blocks =
        client.postStream(AiNodeService::kWorkflowPath, Json{{"content", ""}, {"type", "continueWriting"}},
                          std::move(options));
    QCORO_FOREACH(const QString& block, blocks)
    {
        // Kept in a named variable because the view taken below points into it; mid(5) then drops
        // the five characters of the data: prefix.
        const QString line = block.trimmed();
        if (!line.startsWith(u"data:"))
            continue;
        const ParsedWorkflowEvent parsed = parseWorkflowEventText(QStringView(line).mid(5).trimmed());
        // The start event parses too but is no text chunk, so only the 2,000 pieces reach the
        // answer.
        if (const auto* event = std::get_if<WorkflowEvent>(&parsed))
            if (const auto* chunk = std::get_if<TextChunkEvent>(event))
                *answer += chunk->data.text.toStdString();
    }
}

std::shared_ptr<EditorState> editorWithAiBlock()
{
    // The assistant node has to stay the last child of the page: the benchmark finds it by that
    // position.
    return std::make_shared<EditorState>(readEditorDocumentText(
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Hello"}]}},)"
        R"({"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"","isProcessing":false,)"
        R"("isCompleted":false,"hasError":false,"nodeScenario":"documentWithoutSelection","operationType":"continueWriting"}}]}})"));
}

std::size_t heapInUse()
{
    // Counts bytes in allocated blocks, not resident pages, and as a size_t, unlike the int fields
    // of the older mallinfo.
    return mallinfo2().uordblks;
}

void BM_StreamedAnswerIntoBlock(benchmark::State& state)
{
    // Called before the loop so that the server and the sign-in exist before the first request and
    // their set-up falls outside both timers.
    environment();
    auto service = std::make_shared<AiNodeService>(std::make_shared<bench::SilentToasts>());
    double readMs = 0;
    double nodeMs = 0;
    double growth = 0;
    for (auto _ : state) {
        std::string answer;
        QElapsedTimer timer;
        timer.start();
        bench::runEventsUntilDone(readOnly(&answer));
        const double read = timer.nsecsElapsed() / 1e6;
        // A short read would make the anchor look fast and distort the ratio, so anything but
        // 200,000 bytes ends the benchmark before the counters are set.
        if (answer.size() != std::size_t(kAnswerBytes)) {
            state.SkipWithError("the anchor did not read the whole answer");
            return;
        }

        auto editor = editorWithAiBlock();
        // This reference is read again after the run, so it relies on the editor staying alive and
        // the node staying the same object in its tree.
        const Node& block = *editor->document().root().lastChild();
        int transactions = 0;
        auto counting = editor->transactionStream().listen([&](const TransactionEvent&) { ++transactions; });
        // Trimming comes before the timer restarts here, and after the time is taken below, so its
        // cost is in neither figure.
        malloc_trim(0);
        const std::size_t heapBefore = heapInUse();
        timer.restart();
        // The task's end is not taken as the end of the writing: the timer runs on until 2,004
        // transactions have been counted. That number must follow any change in how many
        // transactions a reply makes, because with fewer the loop keeps waiting.
        bench::runEventsUntilDone(service->runAiNode(editor, block));
        // Start, task id, every piece, the call record, the end of the reply.
        while (transactions < kPieces + 4)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double node = timer.nsecsElapsed() / 1e6;
        malloc_trim(0);
        // The editor is still alive here, so whatever it retains from the run is part of the
        // growth.
        const std::size_t heapAfter = heapInUse();
        if (readText(block.attributes(), aiNode::kResultText).toStdString() != answer) {
            state.SkipWithError("the block does not hold the answer");
            return;
        }
        // The library expects seconds and node is in milliseconds. Only the block's run is
        // reported as the benchmark's time; the anchor appears in the counters alone.
        state.SetIterationTime(node / 1000);
        readMs += read;
        nodeMs += node;
        // The sizes are unsigned, so a heap that shrank would wrap to a huge number; it counts as
        // no growth instead.
        growth += heapAfter > heapBefore ? double(heapAfter - heapBefore) : 0.0;
    }
    const double runs = double(state.iterations());
    state.counters["read_ms"] = readMs / runs;
    state.counters["into_block_ms"] = nodeMs / runs;
    // A ratio of totals, not a mean of ratios: reads of 100 and 300 ms against 200 and 900 ms give
    // 1100 / 400 = 2.75, where the mean would be 2.5.
    state.counters["ratio_to_read"] = nodeMs / readMs;              // target: under 3
    state.counters["heap_growth_MB"] = growth / runs / 1e6;        // target: under 20
    // The same limit as the one above in other terms: 20 MB over 200,000 bytes is 100 per byte.
    state.counters["growth_per_answer_byte"] = growth / runs / kAnswerBytes; // target: under 100
}
BENCHMARK(BM_StreamedAnswerIntoBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runQuietCoreBenchmarks(argc, argv);
}
