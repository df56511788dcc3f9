/*
 * Runs TokenApiClient::postStream against a test server and checks the blocks it yields and how
 * the read ends. The stream is an async generator: the request goes out when a reader starts to
 * iterate, and the coroutines here read to the end, stop early or record a raised failure. By
 * default a failure just ends the stream; with raiseFailures it reaches the reader as
 * StreamedPostError. Tests that hold a reply open pump the event loop themselves until the reader
 * has got as far as they need.
 */
#include "core/api/token_api_client.h"
#include "support/async.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QCoro/QCoroAsyncGenerator>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

// The generator is taken by value, so the coroutine owns it for the whole read. An exception from
// the stream is not caught here and goes on to whoever awaits the task.
QCoro::Task<QStringList> readAll(QCoro::AsyncGenerator<QString> stream)
{
    QStringList blocks;
    QCORO_FOREACH(const QString& block, stream)
    {
        blocks << block;
    }
    co_return blocks;
}

// Reads n blocks, then drops the stream.
QCoro::Task<QStringList> readFirst(QCoro::AsyncGenerator<QString> stream, int n)
{
    QStringList blocks;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        blocks << *it;
        // Leaves before ++it, which would wait for a block the server may never send.
        if (blocks.size() == n)
            break;
        co_await ++it;
    }
    co_return blocks;
}

std::string bytes(const QString& text)
{
    return text.toStdString();
}

class PostStream : public ::testing::Test {
protected:
    // Declared before client, which needs its base URL, and so destroyed after it.
    TestServer server;
    TokenApiClient client{server.baseUrl(), "tok-1", "9.9.9"};
    const Json body = Json{{"card_id", "c1"}, {"inputs", Json{{"theme", "春天"}}}};
};

struct ChunkCase {
    const char* name;
    std::vector<std::string> chunks;
    QStringList blocks;
};

TEST_F(PostStream, GivesTheBlocksOfTheReplyWhateverItsChunks)
{
    const std::string twoEvents = "data: {\"event\":\"ping\"}\n\ndata: {\"event\":\"text_chunk\"}\n\n";
    const QStringList twoBlocks = {"data: {\"event\":\"ping\"}", "data: {\"event\":\"text_chunk\"}"};
    // Six ASCII bytes come before the first three-byte character, so the cut at 7 below leaves one
    // byte of it in the first chunk.
    const std::string chinese = bytes(QStringLiteral("data: 墨帆\n\n"));
    const std::vector<ChunkCase> cases = {
        {"empty block between two blank lines", {"x\n\n\n\ny\n\n"}, {"x", "", "y"}},
        {"last block without blank line dropped", {"a\n\nb"}, {"a"}},
        {"one chunk", {twoEvents}, twoBlocks},
        {"cut inside the first event", {twoEvents.substr(0, 9), twoEvents.substr(9)}, twoBlocks},
        {"cut between the two line breaks", {twoEvents.substr(0, 22), twoEvents.substr(22)}, twoBlocks},
        {"cut after the first blank line", {twoEvents.substr(0, 23), twoEvents.substr(23)}, twoBlocks},
        {"cut before the last line break", {twoEvents.substr(0, twoEvents.size() - 1), "\n"}, twoBlocks},
        {"character split across chunks", {chinese.substr(0, 7), chinese.substr(7)}, {QStringLiteral("data: 墨帆")}},
    };
    for (const auto& c : cases) {
        server.streamChunks("POST", "/api/v1/run", c.chunks);
        EXPECT_EQ(runTask(readAll(client.postStream("/api/v1/run", body))), c.blocks) << c.name;
    }
}

TEST_F(PostStream, SendsTheCommonHeadersAndTheBodyOnlyWhenListenedTo)
{
    server.streamChunks("POST", "/api/v1/run", {"a\n\n"});
    auto stream = client.postStream("/api/v1/run", body);
    // Gives a request that was sent too early the chance to arrive before the count is checked.
    mofan::test::processPendingEvents();
    EXPECT_EQ(server.requestCount(), 0u);

    EXPECT_EQ(runTask(readAll(std::move(stream))), QStringList{"a"});
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // The token is the whole header value, with no scheme such as Bearer before it.
    EXPECT_EQ(request.header("Authorization"), "tok-1");
    EXPECT_EQ(request.header("App-Version"), "9.9.9");
    EXPECT_EQ(request.header("App-Platform"), "windows");
    EXPECT_EQ(request.json(), body);
}

TEST_F(PostStream, StatusOtherThan200EndsAtOnceWithOneDebugLine)
{
    // Must be listening before the request is made, or the debug line would be missed.
    UdpLogListener log;
    ASSERT_TRUE(log.bound());
    auto reply = server.openStream("POST", "/api/v1/run", "text/event-stream", 500);
    reply->push("data: {\"event\":\"ping\"}\n\n"); // never closed: the stream must not wait for it
    // Without raiseFailures the status gives an empty list and no exception, and the complete
    // block that was pushed is not handed out.
    EXPECT_EQ(runTask(readAll(client.postStream("/api/v1/run", body)), 3000), QStringList{});
    const QStringList lines = log.lines(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains("Failed to load data")) << lines.front().toStdString();
    reply->close();
}

TEST_F(PostStream, DroppedConnectionEndsTheStreamAfterWhatArrived)
{
    auto reply = server.openStream("POST", "/api/v1/run");
    reply->push("a\n\nb\n\nc");
    auto blocks = std::make_shared<QStringList>();
    bool done = false;
    // The lambda captures nothing: it is a temporary that is gone after this statement while the
    // coroutine runs on, so its state comes in as parameters, which are kept in the coroutine
    // frame.
    auto reader = [](QCoro::AsyncGenerator<QString> stream, std::shared_ptr<QStringList> out,
                     bool* finished) -> QCoro::Task<> {
        QCORO_FOREACH(const QString& block, stream)
        {
            *out << block;
        }
        *finished = true;
    }(client.postStream("/api/v1/run", body), blocks, &done);
    // Both finished blocks must be read before the abort, since a reset may discard data that was
    // not read yet. The c has no blank line after it and is dropped.
    ASSERT_TRUE(pumpUntil([&] { return blocks->size() == 2; }));
    reply->abort();
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(*blocks, (QStringList{"a", "b"}));
}

TEST_F(PostStream, ListenerThatCancelsStopsTheRead)
{
    auto reply = server.openStream("POST", "/api/v1/run");
    reply->push("a\n\n");
    EXPECT_EQ(runTask(readFirst(client.postStream("/api/v1/run", body), 1)), QStringList{"a"});
    // A closed connection still takes a write or two into the socket buffer
    // before the peer's reset arrives; then the server's writes fail. To a
    // stream that kept reading, every write would succeed.
    EXPECT_TRUE(pumpUntil([&] {
        reply->push("b\n\n");
        return reply->writeFailed();
    })) << "the connection is still open";
}

// Reads every block; a raised failure ends the read and is returned beside them.
struct StreamOutcome {
    QStringList blocks;
    // Has no value when the stream ended normally, so even a failure with an empty text could be
    // told apart.
    std::optional<std::string> failure;
};

QCoro::Task<StreamOutcome> readRaising(QCoro::AsyncGenerator<QString> stream)
{
    StreamOutcome outcome;
    try {
        QCORO_FOREACH(const QString& block, stream)
        {
            outcome.blocks << block;
        }
    } catch (const StreamedPostError& e) {
        outcome.failure = e.what();
    }
    co_return outcome;
}

StreamedPostOptions raising(std::shared_ptr<StreamCancel> cancel = nullptr)
{
    StreamedPostOptions options;
    options.raiseFailures = true;
    options.cancel = std::move(cancel);
    return options;
}

} // namespace

TEST_F(PostStream, AReaderThatAsksForFailuresGetsThem)
{
    // The body holds a complete block, yet with status 500 the reader gets the failure and no
    // block.
    server.reply("POST", "/api/v1/fail", mofan::test::Reply::text("data: x\n\n", 500));
    StreamOutcome outcome = runTask(readRaising(client.postStream("/api/v1/fail", body, raising())));
    EXPECT_EQ(outcome.blocks, QStringList{});
    EXPECT_EQ(outcome.failure, "Failed to load data");

    TokenApiClient refused(mofan::test::refusedBaseUrl(), "tok-1", "9.9.9");
    outcome = runTask(readRaising(refused.postStream("/api/v1/run", body, raising())));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_FALSE(outcome.failure->empty());

    // A reply that ends normally raises nothing.
    server.streamChunks("POST", "/api/v1/run", {"a\n\n"});
    outcome = runTask(readRaising(client.postStream("/api/v1/run", body, raising())));
    EXPECT_EQ(outcome.blocks, QStringList{"a"});
    EXPECT_FALSE(outcome.failure.has_value());
}

TEST_F(PostStream, CancellingEndsTheReadAtOnceWhileItWaits)
{
    auto reply = server.openStream("POST", "/api/v1/run");
    reply->push("a\n\n");
    auto cancel = std::make_shared<StreamCancel>();
    auto blocks = std::make_shared<QStringList>();
    bool done = false;
    // done is set only after the loop, and a StreamedPostError would skip that line, so waiting
    // for done also proves that a cancel raises nothing although raiseFailures is on.
    auto reader = [](QCoro::AsyncGenerator<QString> stream, std::shared_ptr<QStringList> out,
                     bool* finished) -> QCoro::Task<> {
        QCORO_FOREACH(const QString& block, stream)
        {
            *out << block;
        }
        *finished = true;
    }(client.postStream("/api/v1/run", body, raising(cancel)), blocks, &done);
    ASSERT_TRUE(pumpUntil([&] { return blocks->size() == 1; }));
    // The server is silent: the read waits, until it is cancelled.
    cancel->cancel();
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(*blocks, QStringList{"a"});
    // Cancelling must also close the connection: the server keeps writing until a write fails.
    EXPECT_TRUE(pumpUntil([&] {
        reply->push("b\n\n");
        return reply->writeFailed();
    }));
}

TEST_F(PostStream, ACancelledRequestIsNeverSent)
{
    server.streamChunks("POST", "/api/v1/run", {"a\n\n"});
    auto cancel = std::make_shared<StreamCancel>();
    cancel->cancel();
    // cancel was called before the first iteration, so the stream ends without blocks, without an
    // exception and without a request.
    EXPECT_EQ(runTask(readAll(client.postStream("/api/v1/run", body, raising(cancel)))), QStringList{});
    mofan::test::processPendingEvents();
    EXPECT_EQ(server.requestCount(), 0u);
}
