// The loopback test server itself: what a Qt client sends arrives intact, and
// streamed bodies reach the client in the pieces the test chooses.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "support/async.h"
#include "support/test_server.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Sends real Qt requests to the loopback server and compares both ends: what the server recorded
// and what the client received. Each test scripts its routes first, then starts requests through a
// helper that returns at once with a shared record, which the reply's signal handlers fill in
// while pumpUntil runs the event loop. Status and error are set only when the reply finishes, so
// tests wait for that flag first; the list of pieces can be watched midway to see a stream arrive.
struct Exchange {
    int status = 0;
    QByteArray body;
    QList<QByteArray> pieces;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool finished = false;
};

// Sends the request and collects the reply as it arrives; the caller pumps.
std::shared_ptr<Exchange> send(QNetworkAccessManager& nam, const QByteArray& method, const QNetworkRequest& request,
                               const QByteArray& body = {})
{
    auto ex = std::make_shared<Exchange>();
    QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, ex] {
        // A piece is whatever has arrived since the last read, so chunks sent in quick succession
        // may join into one. A test that counts pieces has to wait between pushes.
        QByteArray piece = reply->readAll();
        ex->body += piece;
        ex->pieces.append(piece);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, ex] {
        QByteArray rest = reply->readAll();
        if (!rest.isEmpty()) {
            ex->body += rest;
            ex->pieces.append(rest);
        }
        ex->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ex->error = reply->error();
        ex->finished = true;
        // The reply is still emitting finished here, so its deletion is left to the event loop.
        reply->deleteLater();
    });
    return ex;
}

} // namespace

TEST(TestServer, RecordsWhatTheClientSentAndRepliesAsScripted)
{
    TestServer server;
    server.reply("POST", "/api/v1/echo", Reply::json({{"code", 0}}, 201).withHeader("X-Trace", "t-1"));
    // The atomic cannot be copied, so the shared_ptr keeps the lambda copyable and lets its copies
    // count together.
    server.handle("GET", "/items/*", [n = std::make_shared<std::atomic<int>>(0)](const RecordedRequest& req) {
        return Reply::text(req.path + " #" + std::to_string(++*n));
    });

    QNetworkAccessManager nam;
    QNetworkRequest post(server.url("/api/v1/echo?page=2&q=%E5%A2%A8"));
    post.setRawHeader("Authorization", "Bearer abc");
    post.setRawHeader("X-Client", "墨帆");
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    auto posted = send(nam, "POST", post, R"({"title":"墨"})");
    auto first = send(nam, "GET", QNetworkRequest(server.url("/items/7")));
    // The second GET is sent only after the first has finished, which fixes the numbers: /items/7
    // gets #1 and /items/8 gets #2.
    ASSERT_TRUE(pumpUntil([&] { return posted->finished && first->finished; }));
    auto second = send(nam, "GET", QNetworkRequest(server.url("/items/8")));
    ASSERT_TRUE(pumpUntil([&] { return second->finished; }));
    // Only POST is scripted for this path, so DELETE gets a 404. It is recorded all the same,
    // hence four requests in total and two to this path.
    auto missing = send(nam, "DELETE", QNetworkRequest(server.url("/api/v1/echo")));
    ASSERT_TRUE(pumpUntil([&] { return missing->finished; }));

    EXPECT_EQ(posted->status, 201);
    EXPECT_EQ(Json::parse(posted->body.toStdString()), Json({{"code", 0}}));
    EXPECT_EQ(first->body, "/items/7 #1");
    EXPECT_EQ(second->body, "/items/8 #2");
    EXPECT_EQ(missing->status, 404);

    ASSERT_EQ(server.requestCount(), 4u);
    ASSERT_EQ(server.requestsTo("/api/v1/echo").size(), 2u);
    const RecordedRequest req = server.requestsTo("/api/v1/echo").front();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.header("authorization"), "Bearer abc");
    EXPECT_EQ(req.header("X-Client"), "墨帆");
    EXPECT_FALSE(req.hasHeader("X-Absent"));
    EXPECT_EQ(req.param("page"), "2");
    EXPECT_EQ(req.param("q"), "墨");
    EXPECT_EQ(req.json(), Json({{"title", "墨"}}));
    EXPECT_EQ(server.lastRequest().method, "DELETE");
}

TEST(TestServer, StreamsPushedChunksOneByOne)
{
    TestServer server;
    auto stream = server.openStream("GET", "/stream");
    QNetworkAccessManager nam;
    auto ex = send(nam, "GET", QNetworkRequest(server.url("/stream")));

    // The client sees each chunk before the next one is written.
    const std::vector<std::string> chunks = {"x\n", "\n\ny", "data: {\"event\":\"end\"}\n\n"};
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        stream->push(chunks[i]);
        ASSERT_TRUE(pumpUntil([&] { return std::size_t(ex->pieces.size()) == i + 1; })) << "chunk " << i;
        EXPECT_EQ(ex->pieces.back().toStdString(), chunks[i]);
        EXPECT_FALSE(ex->finished);
    }
    stream->close();
    ASSERT_TRUE(pumpUntil([&] { return ex->finished; }));
    EXPECT_EQ(ex->status, 200);
    EXPECT_EQ(ex->error, QNetworkReply::NoError);
    EXPECT_EQ(ex->body, "x\n\n\nydata: {\"event\":\"end\"}\n\n");
}

TEST(TestServer, CutOffReplyIsSeenAsABrokenConnection)
{
    TestServer server;
    // The body is 14 bytes long, short of the 1000 given with it. The client still sees status 200
    // and those 14 bytes, so only the error tells a cut reply from a whole one.
    server.replyCutOff("GET", "/big.png", "only the start", 1000);
    QNetworkAccessManager nam;
    auto cut = send(nam, "GET", QNetworkRequest(server.url("/big.png")));
    ASSERT_TRUE(pumpUntil([&] { return cut->finished; }));
    EXPECT_EQ(cut->status, 200);
    EXPECT_EQ(cut->error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(cut->body, "only the start");
}

TEST(TestServer, ScriptedChunksAndAbortedStreams)
{
    TestServer server;
    // A zero-length chunk ends a chunked HTTP body, so the empty string must not end this one: "b"
    // and "c" after it still have to arrive.
    server.streamChunks("POST", "/chunks", {"a\n", "", "\n\nb", "c"});
    auto broken = server.openStream("GET", "/broken");
    QNetworkAccessManager nam;

    auto whole = send(nam, "POST", QNetworkRequest(server.url("/chunks")), "{}");
    auto cut = send(nam, "GET", QNetworkRequest(server.url("/broken")));
    broken->push("partial");
    // The piece has to reach the client before the abort, or the check for "partial" would depend
    // on timing.
    ASSERT_TRUE(pumpUntil([&] { return !cut->pieces.isEmpty(); }));
    broken->abort();
    ASSERT_TRUE(pumpUntil([&] { return whole->finished && cut->finished; }));

    EXPECT_EQ(whole->body, "a\n\n\nbc");
    EXPECT_EQ(whole->error, QNetworkReply::NoError);
    // Qt reports a cut chunked body either as an error or as a normal end.
    EXPECT_EQ(cut->body, "partial");
}
