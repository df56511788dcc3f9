// A platform's header table keeps the User-Agent of its first use for the
// process, whatever the browser identity becomes later. (Its own file: the
// tables live as long as the test process.)
#include "accounts/browser_identity.h"
#include "accounts/connectors/platform_connector.h"

#include "support/async.h"
#include "support/platform_sites_on_loopback.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(StandardHeaderTable, ATableBuiltBeforeTheIdentityWasFilledKeepsItsUserAgent)
{
    test::TestServer server;
    test::PlatformSitesOnLoopback sites(server);
    server.reply("GET", "/web/api/media/user/info", test::Reply::text("{}", 200, "application/json"));
    server.reply("GET", "/mp/agw/media/get_media_info", test::Reply::text("{}", 200, "application/json"));
    const QList<BrowserCookie> none;

    BrowserIdentity::reset();
    test::runTask(connectorFor(QStringLiteral("douyin"))->fetchUserInfo(none));
    BrowserIdentity::fromMap(Json{{"userAgent", "Filled UA Safari/537.36"}});
    test::runTask(connectorFor(QStringLiteral("douyin"))->fetchUserInfo(none));
    test::runTask(connectorFor(QStringLiteral("toutiao"))->fetchUserInfo(none));
    BrowserIdentity::reset();

    const auto douyin = server.requestsTo("/web/api/media/user/info");
    ASSERT_EQ(douyin.size(), 2u);
    EXPECT_EQ(douyin[0].header("User-Agent"), BrowserIdentity::kDefaultUserAgent);
    EXPECT_EQ(douyin[1].header("User-Agent"), BrowserIdentity::kDefaultUserAgent);
    EXPECT_EQ(server.requestsTo("/mp/agw/media/get_media_info").at(0).header("User-Agent"), "Filled UA Safari/537.36")
        << "a table first used after the filling has the filled one";
}

} // namespace
} // namespace mofan
