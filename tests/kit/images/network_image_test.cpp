// Pictures at a network address come without the user's API credentials.
#include "core/api/api_client.h"
#include "kit/images/network_image.h"
#include "support/async.h"
#include "support/images.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(NetworkImage, ThePlainDownloadSendsNoCookieOrTokenOfTheApi)
{
    test::TestServer server;
    // The cookie's path is "/", so it would also apply to /images/a.png.
    server.reply("GET", "/api/v1/get-user",
                 test::Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}}).withHeader("Set-Cookie",
                                                                                          "session=s1; Path=/"));
    const ApiClient client(server.baseUrl(), QStringLiteral("t-user"), QString());
    // This call comes first so that the server has handed out a cookie and the client has used its
    // token. Otherwise their absence below would prove little.
    test::runTask(client.get(QStringLiteral("/api/v1/get-user")));
    server.reply("GET", "/images/a.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));

    const QImage image = test::runTask(loadNetworkImage(server.url(QStringLiteral("/images/a.png")).toString()));
    // Checks that the picture really arrived; pngOf makes it 8 x 8 unless told otherwise.
    EXPECT_EQ(image.size(), QSize(8, 8));
    const auto request = server.requestsTo("/images/a.png").at(0);
    EXPECT_FALSE(request.hasHeader("Cookie"));
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

} // namespace
} // namespace mofan
