// The three page scans: what each finds in a page, which match counts when
// there are several, and what a missing or malformed mark leaves.
#include "accounts/connectors/page_scans.h"

#include "accounts/connectors/platform_reply_error.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Puts all eight fields of a scan on one line, so a case compares them in one step and a failure
// shows the whole scan. A PlatformReplyError becomes "throws: " and its text, which lets an error
// case sit in the same table; an exception of another type leaves the helper and fails the test.
std::string scannedWeixin(const QString& page)
{
    try {
        const WeixinLoginPageScan scan = scanWeixinLoginPage(page);
        // The last five texts go into one arg call, which fills its markers in a single pass, so a
        // "%7" inside a nickname would stay as it is.
        return QStringLiteral("ret=%1 err=%2 token=%3 author=%4 nick=%5 head=%6 ticket=%7 ticketId=%8")
            .arg(scan.ret)
            .arg(scan.errMsg)
            .arg(scan.token)
            .arg(scan.authorId, scan.nickName, scan.headImg, scan.ticket, scan.ticketId)
            .toStdString();
    } catch (const PlatformReplyError& e) {
        return std::string("throws: ") + e.what();
    }
}

TEST(PageScans, TheWeixinLoginPageGivesItsFirstMatchOfEachMark)
{
    struct Case {
        QString page;
        std::string scan;
    };
    // A scan needs both a token other than zero and an author: "&token=000" with an author gives
    // 200003 just as a missing token does, while "12ab" throws. In the second page nick_name:"x"
    // and head_img:'no' are passed over because those two marks want white space after the colon;
    // ticket:"t1" matches without it. A missing ticket or head image leaves an empty text and ret
    // stays 0.
    const Case cases[] = {
        {QStringLiteral("a&token=1234&x nick_name: \"墨帆\" uin: \"309123\" user_name: \"gh_1\" ticket:\"t1\" "
                        "head_img: ' http://h/0 '"),
         "ret=0 err=ok token=1234 author=309123 nick=墨帆 head=http://h/0 ticket=t1 ticketId=gh_1"},
        // The first token of at least three characters; "uin" needs three digits.
        {QStringLiteral("&token=12&token=5678 uin: \"12\" uin:\n \"4455\" nick_name:\"x\" nick_name:\t\"y\" "
                        "head_img:'no' head_img: 'yes'"),
         "ret=0 err=ok token=5678 author=4455 nick=y head=yes ticket= ticketId="},
        {QStringLiteral("&token=1234 nick_name: \"n\""),
         "ret=200003 err=登录失效 token=1234 author= nick=n head= ticket= ticketId="},
        {QStringLiteral("uin: \"309123\" head_img: 'h'"),
         "ret=200003 err=登录失效 token=0 author=309123 nick= head= ticket= ticketId="},
        {QStringLiteral("&token=000 uin: \"309123\""),
         "ret=200003 err=登录失效 token=0 author=309123 nick= head= ticket= ticketId="},
        {QStringLiteral("&token=12ab uin: \"309123\""), "throws: the login page's token is no number"},
        {QString(), "ret=200003 err=登录失效 token=0 author= nick= head= ticket= ticketId="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(scannedWeixin(c.page), c.scan);
    }
    WeixinLoginPageScan failed;
    failed.ret = 200003;
    failed.errMsg = QStringLiteral("登录失效");
    EXPECT_EQ(jsonTextForm(failed.baseResp()), QStringLiteral("{err_msg: 登录失效, ret: 200003}"));
}

TEST(PageScans, YidianTakesTheObjectUpToTheLastEndOfItsLine)
{
    struct Case {
        QString page;
        std::optional<QString> found;
    };
    // The match runs to the last "};" of the line, not to the brace that closes the object, so the
    // first page gives {"id":1}; var a = {b:1} and the result need not be valid JSON. White space
    // before the object may hold a line break, the object itself may not.
    const Case cases[] = {
        {QStringLiteral("x window.mpuser = {\"id\":1}; var a = {b:1}; y\nz};"), QStringLiteral("{\"id\":1}; var a = {b:1}")},
        {QStringLiteral("window.mpuser={\"id\":1};"), QStringLiteral("{\"id\":1}")},
        {QStringLiteral("window.mpuser =\n  {\"id\":2};"), QStringLiteral("{\"id\":2}")},
        {QStringLiteral("window.mpuser = {\"id\":1\n};"), std::nullopt},
        {QStringLiteral("window.mpuser = 1; window.mpuser = {};"), QStringLiteral("{}")},
        {QStringLiteral("window.mpuserx = {};"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        const auto found = findYidianMpUser(c.page);
        // QString and nullopt have no common type, so the found text is wrapped before the choice.
        EXPECT_EQ(found ? std::optional<QString>(found->toString()) : std::nullopt, c.found);
    }
}

TEST(PageScans, WeiboTakesTheObjectUpToTheFirstDoubleClose)
{
    struct Case {
        QString page;
        std::optional<QString> found;
    };
    // The end is two closing braces and a semicolon. White space may stand between the braces, as
    // in the second page, but not before the semicolon, so "}}} ;" finds nothing. An object with a
    // single closing brace, such as {"a":1};, does not end the match, which runs on to the next
    // "}};".
    const Case cases[] = {
        {QStringLiteral("window.$CONFIG = {\"user\":{\"id\":1}};\nx = {a:{}};"), QStringLiteral("{\"user\":{\"id\":1}}")},
        {QStringLiteral("window.$CONFIG={\"a\":{\"b\":{}}\n  };"), QStringLiteral("{\"a\":{\"b\":{}}\n  }")},
        {QStringLiteral("window.$CONFIG = {};"), std::nullopt},
        {QStringLiteral("window.$CONFIG = {\"a\":1}; more {\"b\":{}};"), QStringLiteral("{\"a\":1}; more {\"b\":{}}")},
        {QStringLiteral("window.$CONFIG = {\"user\":{}}} ;"), std::nullopt},
        {QStringLiteral("$CONFIG = {\"a\":{}};"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        const auto found = findWeiboPageConfig(c.page);
        EXPECT_EQ(found ? std::optional<QString>(found->toString()) : std::nullopt, c.found);
    }
}

} // namespace
} // namespace mofan
