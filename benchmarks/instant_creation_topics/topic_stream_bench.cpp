// A topic recommendation reply of 3,000 text_chunk blocks (60 KB of UTF-8,
// most of it reasoning in a "Thinking..." block, then ten long topics),
// against the same reply cut into 300 blocks (6 KB) in the same run: the
// time of each from the request to the end of its states, and their ratio.
// Linear handling gives about 10; the targets are a ratio under 12 and the
// long reply under 300 ms.
//
// The reply comes from a small HTTP server in this process, over loopback,
// through the service's own request. A second pair times the answer parser
// alone on the same pieces: there the one part that grows with the reply is
// the reasoning text copied into every state (a memory copy, a few
// milliseconds at 60 KB), so its ratio is no target.
#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/services/topic_recommendation_stream.h"
#include "instant_creation/topics/services/topic_text.h"

#include "core/config/app_settings.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json.h"
#include "support/core_bench.h"
#include "support/loopback_reply_server.h"
#include "support/signed_in_api.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace mofan;

namespace {

constexpr int kLongReplyBlocks = 3000;
constexpr int kShortReplyBlocks = 300;
// Characters per block; Chinese text, so about 20 bytes of UTF-8.
constexpr int kTopicBlockChars = 7;

// The whole answer for `blocks` blocks: reasoning, then the ten topics the
// server is asked for, each with a long description.
QString topicAnswer(int blocks)
{
    const int total = blocks * kTopicBlockChars;
    const int topicChars = total * 15 / 100 / 10;
    QString text = QStringLiteral("<details><summary>Thinking...</summary>");
    for (int i = 0; text.size() < total - 10 * topicChars - 10; ++i)
        text += QStringLiteral("先分析热点第%1段推理。").arg(i);
    text += QStringLiteral("</details>");
    for (int i = 0; i < 10; ++i) {
        QString topic = QStringLiteral("标题%1:::").arg(i);
        while (topic.size() < topicChars - 3)
            topic += QStringLiteral("说明");
        text += topic.left(topicChars - 3) + QStringLiteral("|||");
    }
    return text.leftJustified(total, u' ', true);
}

// The answer cut into `blocks` pieces of equal length, cuts falling anywhere
// (inside tags and separators too).
std::vector<QString> topicPieces(int blocks)
{
    const QString answer = topicAnswer(blocks);
    std::vector<QString> pieces;
    for (int i = 0; i < blocks; ++i)
        pieces.push_back(answer.mid(qsizetype(i) * kTopicBlockChars, kTopicBlockChars));
    return pieces;
}

QByteArray topicReplyBody(int blocks)
{
    QByteArray body = R"(data: {"event":"workflow_started","task_id":"t1","workflow_run_id":"r1","data":{"id":"r1","workflow_id":"w1","sequence_number":1,"created_at":1700000000}})"
                      "\n\n";
    for (const QString& piece : topicPieces(blocks)) {
        const Json event{{"event", "text_chunk"},
                         {"task_id", "t1"},
                         {"workflow_run_id", "r1"},
                         {"data", {{"text", piece.toStdString()}}}};
        body += "data: " + QByteArray::fromStdString(event.dump()) + "\n\n";
    }
    body += R"(data: {"event":"workflow_finished","task_id":"t1","workflow_run_id":"r1","data":{"id":"r1","workflow_id":"w1","status":"succeeded","created_at":1700000000,"finished_at":1700000005}})"
            "\n\n";
    return body;
}

// Answers each request with the body of the block count set last, one
// chunk per block.
class TopicReplyServer {
public:
    TopicReplyServer()
        : server_([this](const QByteArray&) {
              return bench::LoopbackReplyServer::eventStreamReply(bodies_.at(replyBlocks_));
          })
    {
        bodies_[kLongReplyBlocks] = topicReplyBody(kLongReplyBlocks);
        bodies_[kShortReplyBlocks] = topicReplyBody(kShortReplyBlocks);
    }

    QString baseUrl() const { return server_.baseUrl(); }
    void setReplyBlocks(int blocks) { replyBlocks_ = blocks; }

private:
    std::map<int, QByteArray> bodies_;
    int replyBlocks_ = kShortReplyBlocks;
    bench::LoopbackReplyServer server_;
};

struct TopicStreamEnvironment {
    TopicStreamEnvironment()
    {
        bench::useSignedInApi(folder.path(), server.baseUrl());
    }

    QTemporaryDir folder;
    TopicReplyServer server;
};

TopicStreamEnvironment& topicEnvironment()
{
    static TopicStreamEnvironment env;
    return env;
}

// Milliseconds from the request to the end of its states; -1 when the reply
// did not end with the topics it holds.
double timeTopicReply(int blocks, int run)
{
    auto& env = topicEnvironment();
    env.server.setReplyBlocks(blocks);
    auto service = std::make_shared<TopicRecommendationService>();
    TopicRecommendationRequest request;
    request.virtualHumanId = QStringLiteral("vh1");
    request.domainId = QStringLiteral("d%1-%2").arg(blocks).arg(run);
    request.model = QStringLiteral("DeepSeek-V3");

    bool done = false;
    TopicRecommendationState last;
    int states = 0;
    QElapsedTimer timer;
    timer.start();
    auto stream = service->recommendTopics(request);
    TopicRecommendationStream::Listener listener;
    listener.onState = [&](const TopicRecommendationState& state) {
        last = state;
        ++states;
    };
    listener.onDone = [&] { done = true; };
    Subscription following = stream->listen(std::move(listener));
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    const QList<RecommendedTopic> expected = parseTopicText(splitStreamingThinking(topicAnswer(blocks)).answer);
    if (last.status != TopicRecommendationStatus::completed || last.topics != expected || states < blocks / 2)
        return -1;
    return ms;
}

void BM_TopicReply3000Against300(benchmark::State& state)
{
    double longMs = 0;
    double shortMs = 0;
    int run = 0;
    for (auto _ : state) {
        const double shortReply = timeTopicReply(kShortReplyBlocks, run);
        const double longReply = timeTopicReply(kLongReplyBlocks, run);
        ++run;
        if (shortReply < 0 || longReply < 0) {
            state.SkipWithError("a reply did not end with its topics");
            return;
        }
        state.SetIterationTime(longReply / 1000);
        shortMs += shortReply;
        longMs += longReply;
    }
    const double runs = double(state.iterations());
    state.counters["blocks_300_ms"] = shortMs / runs;
    state.counters["blocks_3000_ms"] = longMs / runs; // target: under 300
    state.counters["ratio"] = longMs / shortMs;       // target: under 12
}
BENCHMARK(BM_TopicReply3000Against300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

double timeTopicParser(int blocks)
{
    const std::vector<QString> pieces = topicPieces(blocks);
    QElapsedTimer timer;
    timer.start();
    StreamingTopicParser parser;
    qsizetype topics = 0;
    for (const QString& piece : pieces) {
        parser.append(piece);
        topics += parser.topics().size();
        benchmark::DoNotOptimize(parser.thinking());
    }
    benchmark::DoNotOptimize(topics);
    return timer.nsecsElapsed() / 1e6;
}

void BM_TopicParser3000Against300(benchmark::State& state)
{
    double longMs = 0;
    double shortMs = 0;
    for (auto _ : state) {
        const double shortRun = timeTopicParser(kShortReplyBlocks);
        const double longRun = timeTopicParser(kLongReplyBlocks);
        state.SetIterationTime(longRun / 1000);
        shortMs += shortRun;
        longMs += longRun;
    }
    const double runs = double(state.iterations());
    state.counters["blocks_300_ms"] = shortMs / runs;
    state.counters["blocks_3000_ms"] = longMs / runs;
    state.counters["ratio"] = longMs / shortMs;
}
BENCHMARK(BM_TopicParser3000Against300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runQuietCoreBenchmarks(argc, argv);
}
