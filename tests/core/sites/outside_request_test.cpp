// Requests to outside platforms over real HTTP to the loopback server:
// headers as named and in order, the hand-built Cookie header, gzip replies.
#include "core/sites/outside_request.h"

#include "core/api/transport_error.h"
#include "core/sites/platform_sites.h"
#include "support/async.h"
#include "support/header_order_server.h"
#include "support/reply_gate.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <QHttpMultiPart>

#include <zlib.h>

#include <functional>
#include <memory>

#include <stdexcept>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;
using test::TestServer;

// Packs the text in a single deflate call, which works because the output buffer is made large
// enough beforehand.
std::string gzipForOutsideTest(const std::string& plain)
{
    // Zeroed, so zlib uses its default allocation functions.
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // compressBound reckons with the smaller zlib wrapper; the extra 64 bytes leave room for the
    // gzip one.
    std::string out(compressBound(uLong(plain.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes actually written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The names of the recorded headers, in the order they arrived.
std::vector<std::string> headerNamesOf(const test::RecordedRequest& request)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers)
        names.push_back(name);
    return names;
}

TEST(OutsideRequest, HeadersGoOutAsNamedAndInOrderWithTheCookieHeaderAsBuilt)
{
    test::HeaderOrderServer server;
    server.setBody("/info", "ok");
    OutsideRequest request;
    request.url = QUrl(server.baseUrl() + QStringLiteral("/info?x=1"));
    // One name is in lower case on purpose: names must go out exactly as written, not in a
    // normalised form.
    request.headers = {{"Accept", "application/json"},
                       {"referer", "https://a.example/"},
                       {"X-Mixed-Case", "v"},
                       {"User-Agent", "UA 1"},
                       {"Cookie", joinCookieHeader({{QStringLiteral("a"), QStringLiteral("1")},
                                                    {QStringLiteral("sid"), QStringLiteral("墨=x")}})}};
    const HttpReply reply = runTask(sendOutsideRequest(request));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok");

    ASSERT_EQ(server.requests().size(), 1u);
    const auto seen = server.requests().front();
    // The HTTP client adds headers of its own, such as Host, so only the names set above are
    // compared for order.
    std::vector<std::string> ours;
    for (const auto& name : headerNamesOf(seen)) {
        if (name == "Accept" || name == "referer" || name == "X-Mixed-Case" || name == "User-Agent" || name == "Cookie")
            ours.push_back(name);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"Accept", "referer", "X-Mixed-Case", "User-Agent", "Cookie"}));
    EXPECT_EQ(seen.header("User-Agent"), "UA 1");
    // The cookie value goes out as plain UTF-8 with its own equals sign, neither quoted nor
    // percent-encoded.
    EXPECT_EQ(seen.header("Cookie"), "a=1; sid=墨=x");
    EXPECT_EQ(seen.target, "/info?x=1");
}

TEST(OutsideRequest, AGzipReplyToARequestThatAskedForGzipIsUnpacked)
{
    TestServer server;
    const std::string json = R"({"status_code":0,"text":"墨帆"})";
    server.reply("GET", "/packed", Reply::text(gzipForOutsideTest(json), 200, "application/json").withHeader("Content-Encoding", "gzip"));
    server.reply("GET", "/plain", Reply::text(json, 200, "application/json"));
    // Starts with the two bytes that mark gzip data and goes on with text that cannot be unpacked.
    server.reply("GET", "/damaged", Reply::text("\x1f\x8b not gzip at all", 200, "application/json").withHeader("Content-Encoding", "gzip"));

    for (const char* path : {"/packed", "/plain"}) {
        SCOPED_TRACE(path);
        OutsideRequest request;
        request.url = server.url(QString::fromLatin1(path));
        // Qt unpacks replies by itself only when it set Accept-Encoding on its own. Here the
        // request names the header, so sendOutsideRequest has to unpack the body.
        request.headers = {{"Accept-Encoding", "gzip"}};
        const HttpReply reply = runTask(sendOutsideRequest(request));
        EXPECT_EQ(reply.body.toStdString(), json);
        EXPECT_EQ(server.lastRequest().header("Accept-Encoding"), "gzip");
    }

    OutsideRequest damaged;
    damaged.url = server.url(QStringLiteral("/damaged"));
    damaged.headers = {{"Accept-Encoding", "gzip"}};
    // A damaged body must fail the request; the packed bytes are not handed to the caller as if
    // they were the answer.
    EXPECT_THROW(runTask(sendOutsideRequest(damaged)), std::runtime_error);
}

TEST(OutsideRequest, APostSendsItsBodyAndARefusedConnectionIsATransportError)
{
    TestServer server;
    server.reply("POST", "/form", Reply::text("{}"));
    OutsideRequest post;
    post.method = "POST";
    post.url = server.url(QStringLiteral("/form"));
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
    post.body = formUrlEncoded({{QStringLiteral("a b"), QStringLiteral("x&y=墨")}, {QStringLiteral("empty"), QString()}});
    runTask(sendOutsideRequest(post));
    EXPECT_EQ(server.lastRequest().method, "POST");
    // A space becomes %20 and not a plus sign, & and = inside a value are escaped, and 墨 becomes
    // its three UTF-8 bytes. The null string still sends its name, as "empty=".
    EXPECT_EQ(server.lastRequest().body, "a%20b=x%26y%3D%E5%A2%A8&empty=");

    OutsideRequest refused;
    refused.url = QUrl(test::refusedBaseUrl() + QStringLiteral("/x"));
    EXPECT_THROW(runTask(sendOutsideRequest(refused)), TransportError);
}

TEST(OutsideRequest, AHeaderWithALineBreakIsRefusedBeforeAnythingIsSent)
{
    TestServer server;
    server.reply("GET", "/info", Reply::text("ok"));
    // Covers a full line break and a lone line feed in a value, and a line break in a name. Sent
    // as it is, the first would reach the server as two headers.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"Cookie", "a=1\r\nX-Injected: 1"},
        {"Cookie", "a=1\nb"},
        {"X-Bad\r\nName", "v"},
    };
    for (const auto& header : cases) {
        SCOPED_TRACE(header.second.toStdString());
        OutsideRequest request;
        request.url = server.url(QStringLiteral("/info"));
        request.headers = {header};
        EXPECT_THROW(runTask(sendOutsideRequest(request)), std::invalid_argument);
    }
    // Not one of the three requests may have reached the server, so the check has to come before
    // the sending.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(OutsideRequest, APeerThatNeverAnswersEndsAsATransportErrorOnceNothingMovedForTheIdleTime)
{
    TestServer server;
    auto gate = std::make_shared<test::ReplyGate>();
    // The handlers share ownership of the gate, so it lives as long as the server keeps them.
    const auto held = [gate](const test::RecordedRequest&) {
        gate->wait();
        return Reply::text("late");
    };
    server.handle("GET", "/held", held);
    server.handle("POST", "/held", held);
    // 200 ms is what the error message below reports as 0.2 s; the two have to be changed
    // together.
    constexpr int kShortIdleMs = 200;
    struct Case {
        const char* what;
        std::function<QCoro::Task<HttpReply>()> send;
    };
    // Each case is a function, so its request starts, and its idle time begins to count, only when
    // the loop reaches it.
    const std::vector<Case> cases{
        {"a GET",
         [&] {
             OutsideRequest request;
             request.url = server.url(QStringLiteral("/held"));
             request.idleTimeoutMs = kShortIdleMs;
             return sendOutsideRequest(request);
         }},
        {"a POST",
         [&] {
             OutsideRequest request;
             request.method = "POST";
             request.url = server.url(QStringLiteral("/held"));
             request.body = "a=1";
             request.idleTimeoutMs = kShortIdleMs;
             return sendOutsideRequest(request);
         }},
        {"an upload",
         [&] {
             auto* parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
             QHttpPart part;
             part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"file\""));
             part.setBody(QByteArray(64 * 1024, 'x'));
             parts->append(part);
             return sendOutsideMultipart(server.url(QStringLiteral("/held")), {}, parts, kShortIdleMs);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Well before the gate's own ten seconds.
            runTask(c.send(), 5000);
            // Reached only when the request returned normally; an exception of another type leaves
            // the test and fails it too.
            ADD_FAILURE() << "an answer came";
        } catch (const TransportError& error) {
            EXPECT_NE(std::string(error.what()).find("no answer from 127.0.0.1 within 0.2 s"), std::string::npos)
                << error.what();
        }
    }
    // Releases the handlers that are still waiting, before the server is destroyed at the end of
    // the test.
    gate->open();
}

TEST(OutsideRequest, AReplyThatKeepsStreamingOutlastsTheIdleTime)
{
    TestServer server;
    std::vector<std::string> chunks;
    std::string whole;
    for (int i = 0; i < 10; ++i) {
        chunks.push_back("part" + std::to_string(i) + ";");
        whole += chunks.back();
    }
    // Half a second in all, never more than 50 ms without a byte.
    server.streamChunks("GET", "/trickle", chunks, "text/plain", std::chrono::milliseconds(50));
    OutsideRequest request;
    request.url = server.url(QStringLiteral("/trickle"));
    // The ten parts take about 500 ms, twice this limit, while the gaps stay near 50 ms. A limit
    // on the whole request would cut the reply off; one on silence does not.
    request.idleTimeoutMs = 250;
    const HttpReply reply = runTask(sendOutsideRequest(request));
    EXPECT_TRUE(reply.complete);
    EXPECT_EQ(reply.body.toStdString(), whole);
}

TEST(PlatformSitesSetting, EachSiteHasItsPublicAddressUntilChanged)
{
    EXPECT_EQ(PlatformSites::origin(PlatformSite::douyinCreator), "https://creator.douyin.com");
    EXPECT_EQ(PlatformSites::hostName(PlatformSite::xiaohongshuCreator), "creator.xiaohongshu.com");
    EXPECT_EQ(PlatformSites::rootAddress(PlatformSite::zhihuMain), "https://www.zhihu.com/");

    // The address replaces scheme, host and port together. origin keeps the port, rootAddress adds
    // the slash, and hostName leaves the port out.
    PlatformSites::setAddress(PlatformSite::zhihuMain, QStringLiteral("http://127.0.0.1:4567"));
    EXPECT_EQ(PlatformSites::origin(PlatformSite::zhihuMain), "http://127.0.0.1:4567");
    EXPECT_EQ(PlatformSites::rootAddress(PlatformSite::zhihuMain), "http://127.0.0.1:4567/");
    EXPECT_EQ(PlatformSites::hostName(PlatformSite::zhihuMain), "127.0.0.1");
    // The path and its query are appended as given, and the comma must not come out
    // percent-encoded.
    EXPECT_EQ(PlatformSites::url(PlatformSite::zhihuMain, QStringLiteral("/api/v4/me?include=email,is_active")).toString(),
              "http://127.0.0.1:4567/api/v4/me?include=email,is_active");
    EXPECT_EQ(PlatformSites::origin(PlatformSite::douyinCreator), "https://creator.douyin.com") << "the others unchanged";

    // The addresses are shared by the whole process, so they are put back for the tests that run
    // later.
    PlatformSites::resetAll();
    EXPECT_EQ(PlatformSites::origin(PlatformSite::zhihuMain), "https://www.zhihu.com");
}

} // namespace
} // namespace mofan
