// Requests to a platform's web interface on its base address: a POST with a
// body, and a multipart upload of one image file, headers as given.
#include "publishing/services/platform_api_client.h"

#include "core/api/transport_error.h"
#include "support/async.h"
#include "support/header_order_server.h"
#include "support/test_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;

// This follows one POST from the call to what the server recorded, then shows the other outcome:
// an HTTP status comes back in the reply, while a failed connection ends in an exception.
TEST(PlatformApiClient, PostsTheBodyToThePathOnTheBaseAddress)
{
    test::TestServer server;
    // Status 201 is not what the server sends when none is named (the upload below gets 200), so
    // the status must come from the answer itself.
    server.replyJson("POST", "/api/item", Json{{"ok", 1}}, 201);
    const PlatformApiClient client(server.baseUrl());
    const HttpReply reply = test::runTask(
        client.post(QStringLiteral("/api/item?a=1&b=2"), QByteArray("{\"x\":1}"), {{"Cookie", "sid=1"}, {"X-Token", "t"}}));

    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, QByteArray(R"({"ok":1})"));
    const auto request = server.lastRequest();
    // The route is registered by path alone, but the request target must still carry the query
    // unchanged.
    EXPECT_EQ(request.target, "/api/item?a=1&b=2");
    EXPECT_EQ(request.body, R"({"x":1})");
    EXPECT_EQ(request.header("Cookie"), "sid=1");
    EXPECT_EQ(request.header("X-Token"), "t");

    const PlatformApiClient nobody(test::refusedBaseUrl());
    EXPECT_THROW(test::runTask(nobody.post(QStringLiteral("/x"), QByteArray(), {})), TransportError);
}

TEST(PlatformApiClient, PostMultipartSendsTheFileAsTheOnlyPartWithTheHeadersInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("封面.png"));
    {
        // The inner scope closes the file, which flushes its buffer, before the client reads it by
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four signature bytes and 3000 filler bytes make the 3004 checked in the received part.
        file.write(QByteArray("\x89PNG", 4) + QByteArray(3000, 'q'));
    }

    test::TestServer server;
    server.replyJson("POST", "/upload", Json{{"data", Json{{"id", 1}}}});
    const PlatformApiClient client(server.baseUrl());
    const HttpReply reply =
        test::runTask(client.postMultipart(QStringLiteral("/upload?kind=image"), {{"Cookie", "sid=1"}}, path));
    EXPECT_EQ(reply.status, 200);
    const auto request = server.lastRequest();
    EXPECT_EQ(request.target, "/upload?kind=image");
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "image");
    EXPECT_EQ(request.parts[0].fileName, "封面.png");
    EXPECT_EQ(request.parts[0].content.size(), 3004u);

    test::HeaderOrderServer ordered;
    const PlatformApiClient orderedClient(ordered.baseUrl());
    // The caller's Content-Type must give way to the multipart one, because the server can split
    // the body only with the boundary named there. The other three keep their given order.
    test::runTask(orderedClient.postMultipart(
        QStringLiteral("/upload"), {{"Referer", "r"}, {"Content-Type", "text/plain"}, {"Cookie", "c=1"}, {"Accept", "*/*"}},
        path));
    ASSERT_TRUE(ordered.waitForRequests(1));
    std::vector<std::string> names;
    // Headers outside the given set, such as those the network layer adds itself, are left out of
    // the comparison.
    for (const auto& [name, value] : ordered.requests()[0].headers) {
        if (name == "Referer" || name == "Cookie" || name == "Accept")
            names.push_back(name);
        if (name == "Content-Type") {
            EXPECT_TRUE(value.starts_with("multipart/form-data; boundary=")) << value;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Referer", "Cookie", "Accept"}));

    EXPECT_THROW(test::runTask(client.postMultipart(QStringLiteral("/upload"), {}, dir.filePath("missing.png"))),
                 std::runtime_error);
    // The count of 1 is the first upload; the ordered one went to a different server.
    EXPECT_EQ(server.requestCount("/upload"), 1u) << "nothing is sent for a file that cannot be read";
}
