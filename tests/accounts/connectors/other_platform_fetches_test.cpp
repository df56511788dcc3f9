// The user lookups of the nine platforms bound without publishing, against
// the loopback server standing in for every platform site: the request each
// platform sees, and what each kind of reply gives.
#include "accounts/connectors/other_platform_fetches.h"

#include "accounts/browser_identity.h"
#include "accounts/connectors/other_platform_replies.h"
#include "accounts/connectors/platform_connector.h"
#include "accounts/connectors/platform_reply_error.h"
#include "core/clock/clock.h"
#include "core/api/transport_error.h"
#include "core/clock/fake_clock.h"
#include "core/logging/log.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/header_order_server.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

// Value of the slave_sid cookie. lookUp() searches the log lines of each lookup for it, so a fetch
// that writes its cookie header into the log fails whichever test called it.
constexpr const char* kOtherFetchSecret = "other-login-secret";

BrowserCookie otherFetchCookie(const char* name, const char* value)
{
    BrowserCookie cookie;
    cookie.name = QString::fromUtf8(name);
    cookie.value = value;
    return cookie;
}

// The data block is complete whatever the code, so a refusal built here, such as -101, still
// parses and is judged by its code. isLogin stays true even then, which means the "nothing"
// expected for -101 can't come from that flag. A reply with fields missing takes another path and
// throws.
Json bilibiliNavJson(int code)
{
    Json data = Json::object();
    data["isLogin"] = true;
    data["email_verified"] = 1;
    data["face"] = "https://i0.hdslb.com/face.jpg";
    data["level_info"] = Json{{"current_level", 4}, {"current_min", 4500}, {"current_exp", 5000}, {"next_exp", 10800}};
    data["mid"] = 3461;
    data["mobile_verified"] = 1;
    data["money"] = 12.5;
    data["moral"] = 70;
    data["official"] = Json{{"role", 0}, {"title", ""}, {"desc", ""}, {"type", -1}};
    data["officialVerify"] = Json{{"type", -1}, {"desc", ""}};
    data["scores"] = 0;
    data["uname"] = "哔哩用户";
    data["wallet"] = Json{{"mid", 3461}, {"bcoin_balance", 0}, {"coupon_balance", 0}, {"coupon_due_time", 0}};
    data["has_shop"] = false;
    data["shop_url"] = "";
    data["allowance_count"] = 0;
    data["answer_status"] = 0;
    data["is_senior_member"] = 0;
    return Json{{"code", code}, {"message", code == 0 ? "0" : "账号未登录"}, {"data", data}};
}

// Success is code 200 here, not 0. The lookup takes its name from loginName, its avatar from cover
// and its uid from id. The similar fields nick, icon, iconSafe and coverSafe are blank, so reading
// one of them instead would show up as an empty value.
Json miaopaiInfoJson(int code)
{
    Json data = Json::object();
    data["id"] = 9001;
    for (const char* key : {"birthday", "email", "phone", "nick", "area"})
        data[key] = "";
    data["gender"] = 1;
    data["createTime"] = 1600000000;
    for (const char* key : {"createTimeNice", "iconSafe", "icon", "lastModifyTime", "desc"})
        data[key] = "";
    data["loginName"] = "秒拍作者";
    data["otherLoginMode"] = 0;
    data["coverSafe"] = "";
    data["cover"] = "https://miaopai/cover.png";
    data["profileUrl"] = "";
    return Json{{"code", code}, {"msg", code == 200 ? "ok" : "未登录"}, {"data", data}};
}

// Builds data from the reader's own key list, so a key added there turns up here as well. The fill
// relies on the order of that list: everything starts as the integer 0, then both ends are
// overwritten with their own kinds. With 99 keys, indexes 0 to 40 become flags, 82 to 98 texts,
// and 41 to 81 keep the 0.
Json neteaseNavJson(int code, const char* msg)
{
    Json data = Json::object();
    for (const QString& key : NeteaseNavData::keys())
        data[key.toStdString()] = 0;
    // Flags are the first 41 keys, texts the last 17.
    const QStringList keys = NeteaseNavData::keys();
    for (qsizetype i = 0; i < 41; ++i)
        data[keys[i].toStdString()] = false;
    // With 99 keys this starts at index 82. A key added to the list without adjusting 41 and 17
    // would shift the groups and give some keys the wrong kind, which the reader rejects.
    for (qsizetype i = keys.size() - 17; i < keys.size(); ++i)
        data[keys[i].toStdString()] = "";
    // The values the lookup reports are set after the loops, which would otherwise blank them
    // again.
    data["tname"] = "网易号作者";
    data["icon"] = "https://163/icon.png";
    data["userId"] = "u163";
    // This key has a default in the reader, so the successful lookups also show that a reply
    // without it is accepted.
    data.erase("applyOriginalFlag");
    return Json{{"code", code}, {"msg", msg}, {"data", data}};
}

// errorCode and success vary separately because the lookup treats them differently. Code 1000000
// with success false gives no user and logs error_msg, while another code raises an error even if
// success is true.
Json pinduoduoJson(std::int64_t errorCode, bool success)
{
    Json result = Json::object();
    result["roomId"] = "r1";
    result["name"] = "拼多多主播";
    result["image"] = "https://pdd/a.png";
    for (const char* key : {"fansNumTip", "fansNumDataTip", "fansNumSuffixTip"})
        result[key] = "";
    for (const char* key : {"showNum", "userCertificationStatus", "platformJudgeResult", "goodsLimit",
                            "hideGoodsMaxCount", "showGoodsMaxCount"})
        result[key] = 0;
    // A number in the reply; the user found carries it as the text "5566".
    result["anchorUid"] = 5566;
    result["hideSellInfo"] = false;
    result["cashRemain"] = 0;
    result["sourceType"] = 0;
    result["supportRelay"] = false;
    result["pidType"] = 0;
    result["webObsOfflineInfo"] = Json{{"in_whitelist", false}, {"is_living", false}};
    result["grayControlMap"] = Json{{"canUseThirdObs", true}};
    return Json{{"success", success}, {"errorCode", errorCode}, {"error_msg", success ? "" : "主播不存在"},
                {"result", result}};
}

// Holds four different picture addresses, of which the lookup is expected to report avatar_hd. A
// fallback to avatar_large or profile_image_url would therefore be visible in the result.
Json weiboUserJson()
{
    Json user = Json::object();
    user["id"] = 7788;
    user["idstr"] = "7788";
    user["pc_new"] = 7;
    user["screen_name"] = "微博作者";
    user["profile_image_url"] = "https://wb/p.jpg";
    user["profile_url"] = "/u/7788";
    user["verified"] = false;
    user["verified_type"] = -1;
    user["avatar_large"] = "https://wb/l.jpg";
    user["avatar_hd"] = "https://wb/hd.jpg";
    user["follow_me"] = false;
    user["following"] = false;
    user["v_plus"] = 0;
    user["planet_video"] = false;
    user["description"] = "";
    user["location"] = "北京";
    user["followers_count"] = 10;
    user["followers_count_str"] = "10";
    user["friends_count"] = 3;
    user["statuses_count"] = 4;
    user["svip"] = 0;
    user["vvip"] = 0;
    user["cover_image_phone"] = "";
    // The null nick must not stop the config from being read: the first Weibo case still expects a
    // user from this object.
    user["watermark"] = Json{{"markpos", 1}, {"nick", nullptr}};
    return user;
}

// The argument picks one of three shapes. Null leaves the accountInfos key out, an array is used
// as it stands (so an empty one means an organisation without accounts), and anything else, such
// as the empty object the tests pass, puts in the sample account.
Json sohuReplyJson(Json accountInfos)
{
    Json account = Json::object();
    account["id"] = 123456;
    account["nickName"] = "搜狐号作者";
    account["avatar"] = "//sohu/a.png";
    Json organisation = Json::object();
    organisation["orgId"] = 1;
    if (!accountInfos.is_null())
        organisation["accountInfos"] = accountInfos.is_array() ? accountInfos : Json::array({account});
    // Json::array is spelled out so that the single organisation becomes a list of one, whatever a
    // plain brace list would be taken for.
    return Json{{"data", Json{{"total", 1}, {"data", Json::array({organisation})}}},
                {"code", 2000000},
                {"msg", "success"},
                {"success", true}};
}

// An empty token leaves out the token parameter of the redirect, and an empty uin leaves out its
// whole line. Either gap alone makes the lookup report an expired login. The token is pasted in
// unchecked, so "12ab56" yields a page whose token is present but no number.
std::string weixinLoginPage(const std::string& token, const std::string& uin)
{
    // The picture address stands in single quotes and ends with a space, unlike the double-quoted
    // fields around it. The expected avatar has no such space, so the lookup has to trim it.
    return "<html><head><script>var wx = {};\n"
           "window.wx.data = {\n"
           "  t: \"1\",\n"
           "  nick_name: \"公众号作者\",\n"
           "  user_name: \"gh_1234\",\n"
           "  ticket: \"tk-abc\",\n"
           + (uin.empty() ? std::string() : "  uin: \"" + uin + "\",\n")
           + "  head_img: 'http://wx.qlogo.cn/head/0 '\n"
             "};\n"
             "location.href = '/cgi-bin/home?t=home/index&lang=zh_CN"
           + (token.empty() ? std::string() : "&token=" + token) + "';\n</script></head><body></body></html>";
}

// Sends the platform sites to a loopback server, collects the log over UDP and fixes the time. The
// member order matters: sites_ is built from server_, so server_ must be declared first and is
// destroyed after it.
class OtherFetchTest : public ::testing::Test {
protected:
    // The body runs once all members exist, so clock_ is already set although it is declared last.
    // The destructor's body likewise runs before any member goes, so the global clock is released
    // while clock_ is still alive.
    OtherFetchTest() { Clock::setInstance(clock_); }
    ~OtherFetchTest() override { Clock::setInstance(nullptr); }

    // Every login cookie of the nine, the secret one among them.
    static QList<BrowserCookie> loggedInCookies()
    {
        // The order is part of the tests. The header test spells out the same sequence as one
        // cookie string, and the Weibo test removes its token by position: XSRF-TOKEN is at index
        // 5.
        return {otherFetchCookie("a", "1"),
                otherFetchCookie("slave_sid", kOtherFetchSecret),
                otherFetchCookie("SESSDATA", "s"),
                otherFetchCookie("acPasstoken", "ac"),
                otherFetchCookie("JSESSIONID", "j"),
                otherFetchCookie("XSRF-TOKEN", "x1"),
                otherFetchCookie("NTES_YD_SESS", "n"),
                otherFetchCookie("L_PASS_ID", "l"),
                otherFetchCookie("ppinf", "p")};
    }

    // The user found ("nothing", "throws: <message>") and the log lines.
    std::pair<std::string, QStringList> lookUp(const char* key, QList<BrowserCookie> cookies = loggedInCookies())
    {
        // Drops lines left by an earlier lookup, since a test may call this many times and
        // compares each result's lines exactly.
        logs_.clear();
        std::string outcome;
        try {
            const auto user = runTask(connectorFor(QString::fromLatin1(key))->fetchUserInfo(cookies));
            outcome = user ? user->toString().toStdString() : "nothing";
        } catch (const std::exception& e) {
            // Errors become text, so a table row can expect a user, nothing or an error message in
            // the same string field.
            outcome = std::string("throws: ") + e.what();
        }
        // Log lines arrive through a socket some time after they are written. This marker is
        // logged last, and its arrival is taken as the sign that the lookup's own lines are in.
        // Without it, a row expecting no lines could pass before a line had arrived.
        logDebug(QStringLiteral("lookup done"));
        QStringList lines;
        // Each round takes a fresh snapshot, so when the wait ends, lines is the very list in
        // which the marker was seen. A timeout is recorded as a failure, but the outcome is still
        // returned.
        if (!test::pumpUntil([&] {
                lines = test::stripAnsi(logs_.lines());
                return lines.contains(QStringLiteral("lookup done"));
            }))
            ADD_FAILURE() << "the marker line did not arrive";
        // The marker is taken out so that callers compare only what the lookup itself logged.
        lines.removeAll(QStringLiteral("lookup done"));
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1String(kOtherFetchSecret))) << line.toStdString();
        return {outcome, lines};
    }

    test::TestServer server_;
    test::PlatformSitesOnLoopback sites_{server_};
    test::UdpLogListener logs_;
    // Milliseconds since the epoch. The last three digits aren't zero, so a query time cut down to
    // whole seconds would differ from the expected one.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(1700000000123);
};

TEST_F(OtherFetchTest, EachPlatformSendsItsOwnHeadersInOrder)
{
    // A server that keeps the headers in arrival order replaces the fixture's for this test. The
    // local sites object is created after sites_ and points the platform addresses at it.
    test::HeaderOrderServer server;
    test::PlatformSitesOnLoopback sites(server.baseUrl());
    const std::string base = server.baseUrl().toStdString();
    const std::string ua = BrowserIdentity::userAgent().toStdString();
    // One header holds all cookies as name=value pairs joined by "; " in list order, including
    // those that belong to other platforms.
    const std::string cookies = "a=1; slave_sid=" + std::string(kOtherFetchSecret)
        + "; SESSDATA=s; acPasstoken=ac; JSESSIONID=j; XSRF-TOKEN=x1; NTES_YD_SESS=n; L_PASS_ID=l; ppinf=p";
    struct Case {
        const char* key;
        const char* method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // Header names are compared with their exact spelling, so "Referer" for Bilibili and "referer"
    // elsewhere are both deliberate expectations. Referers and origins start with the full base
    // address, while authority and host carry the bare host. The NetEase time is the clock in
    // microseconds, 1700000000123 times 1000; Sohu's is the plain milliseconds.
    const Case cases[] = {
        {"weixin", "GET", "/cgi-bin/loginpage?url=%2Fcgi-bin%2Fhome",
         {{"User-Agent", ua}, {"referer", base}, {"cookie", cookies}}},
        {"bilibili", "GET", "/x/web-interface/nav", {{"cookie", cookies}, {"User-Agent", ua}, {"Referer", base + "/"}}},
        {"acfun", "POST", "/common/api/getPersonalInfo",
         {{"cookie", cookies}, {"referer", base + "/video-history"}, {"Origin", base}, {"authority", "127.0.0.1"},
          {"content-type", "application/x-www-form-urlencoded"}}},
        {"miaopai", "GET", "/profile/getInfo",
         {{"cookie", cookies}, {"referer", base + "/statisinfo/video"}, {"authority", "127.0.0.1"},
          {"x-requested-with", "XMLHttpRequest"}}},
        {"yidianhao", "GET", "/", {{"cookie", cookies}}},
        {"weibo", "GET", "/", {{"referer", base + "/"}, {"User-Agent", ua}, {"cookie", cookies}}},
        {"wangyi", "GET", "/wemedia/navinfo.do?_=1700000000123000",
         {{"cookie", cookies}, {"User-Agent", ua}, {"referer", base + "/subscribe_v3/index.html"}, {"Origin", base},
          {"Host", "127.0.0.1"}}},
        {"pinduoduo", "GET", "/sprite/obs/anchor/info",
         {{"cookie", cookies}, {"referer", base + "/n-creator/video/video-all-data"}, {"authority", "127.0.0.1"},
          {"User-Agent", ua}}},
        {"souhuhao", "GET", "/mpbp/bp/account/listV2?_=1700000000123",
         {{"cookie", cookies}, {"referer", base + "/mpfe/v4/contentManagement/first/page"}, {"host", "127.0.0.1"},
          {"user-agent", ua}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Counting before and after shows that the lookup made exactly one request, and it makes
        // back() below the request of this platform. What the lookup returns is ignored here.
        const std::size_t before = server.requests().size();
        lookUp(c.key);
        ASSERT_EQ(server.requests().size(), before + 1);
        const auto seen = server.requests().back();
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(seen.method, c.method);
        if (std::string(c.method) == "POST") {
            EXPECT_EQ(seen.body, "") << "a post without a body";
        }
        // The headers we name, in the order they went out; the network layer
        // adds its own connection headers around them.
        std::vector<std::pair<std::string, std::string>> sent;
        // Keeps a sent header only if its name matches an expected one, letter case included. The
        // inner break adds it once per time it was sent, so a header sent twice appears twice and
        // fails the comparison.
        for (const auto& header : seen.headers) {
            for (const auto& expected : c.headers) {
                if (expected.first == header.first) {
                    sent.push_back(header);
                    break;
                }
            }
        }
        // Comparing the whole lists checks values and order together, and also catches a header
        // that is missing or spelled differently.
        EXPECT_EQ(sent, c.headers);
    }
}

TEST_F(OtherFetchTest, EachReplyGivesAUserNothingOrAnError)
{
    // method and path say where the reply is placed on the server, and outcome uses the wording of
    // lookUp(). An outcome of just "throws: " accepts any error message.
    struct Case {
        const char* key;
        const char* method;
        const char* path;
        Reply reply;
        std::string outcome;
        QStringList logs;
    };
    // Only the opening of the log line; each row adds the reason and the closing bracket.
    const QString failure = QStringLiteral("【Connector 拉取用户信息失败: ");
    const std::string json = "application/json";
    const std::string html = "text/html; charset=utf-8";
    // Without msg the reply must still count as a success, since code 1 decides.
    Json neteaseWithoutMsg = neteaseNavJson(1, "");
    neteaseWithoutMsg.erase("msg");
    // A missing errorCode reads as 0, which is not 1000000. The lookup must therefore fail with
    // "(errorCode 0)", although success is true and the result is complete.
    Json pddMissingCode = pinduoduoJson(1000000, true);
    pddMissingCode.erase("errorCode");
    // A refused login usually gives "nothing" plus one log line with the reason, while a failed
    // status or an unreadable reply throws and logs nothing. AcFun's 401 is an exception among the
    // statuses: it counts as not logged in. Bilibili shows both sides of one code: -101 with full
    // data is logged whole, but -101 with only isLogin can't be read and throws. Numeric ids come
    // out as text, for example 3461 as "3461".
    const Case cases[] = {
        // Miaopai
        {"miaopai", "GET", kMiaopaiInfoPath, Reply::json(miaopaiInfoJson(200)),
         R"({"name": "秒拍作者", "avatar": "https://miaopai/cover.png", "uid": "9001", "extra": "null"})", {}},
        {"miaopai", "GET", kMiaopaiInfoPath, Reply::json(Json{{"code", 0}, {"msg", "未登录"}}),
         "throws: Request failed with status: 未登录", {}},
        {"miaopai", "GET", kMiaopaiInfoPath, Reply::text("{}", 500, json), "throws: Failed to load user info", {}},
        // Bilibili
        {"bilibili", "GET", kBilibiliNavPath, Reply::json(bilibiliNavJson(0)),
         R"({"name": "哔哩用户", "avatar": "https://i0.hdslb.com/face.jpg", "uid": "3461", "extra": "null"})", {}},
        {"bilibili", "GET", kBilibiliNavPath, Reply::json(bilibiliNavJson(-101)), "nothing",
         {failure + QString::fromStdString(bilibiliNavJson(-101).dump()) + QStringLiteral("】")}},
        {"bilibili", "GET", kBilibiliNavPath, Reply::text("{}", 412, json), "throws: Failed to load user info", {}},
        {"bilibili", "GET", kBilibiliNavPath, Reply::json(Json{{"code", -101}, {"message", "账号未登录"},
                                                               {"data", Json{{"isLogin", false}}}}),
         "throws: ", {}},
        // AcFun
        {"acfun", "POST", kAcfunPersonalInfoPath, Reply::text("", 401, json), "nothing",
         {failure + QStringLiteral("用户未登录】")}},
        {"acfun", "POST", kAcfunPersonalInfoPath,
         Reply::json(Json{{"result", 0},
                          {"info", Json{{"userId", 42}, {"gender", 1}, {"banana", 3}, {"followedNum", 2},
                                        {"contentCount", "5"}, {"headUrl", "https://ac/h.png"}, {"userName", "A站作者"},
                                        {"shareUrl", ""}}}}),
         R"({"name": "A站作者", "avatar": "https://ac/h.png", "uid": "42", "extra": "null"})", {}},
        {"acfun", "POST", kAcfunPersonalInfoPath,
         Reply::json(Json{{"result", -401}, {"errMsg", Json{{"message", "请先登录"}}}}), "nothing",
         {failure + QStringLiteral("请先登录】")}},
        // NetEase
        {"wangyi", "GET", kNeteaseNavInfoPath, Reply::json(neteaseNavJson(1, "ok")),
         R"({"name": "网易号作者", "avatar": "https://163/icon.png", "uid": "u163", "extra": "null"})", {}},
        {"wangyi", "GET", kNeteaseNavInfoPath, Reply::json(neteaseNavJson(0, "登录已过期")), "nothing",
         {failure + QStringLiteral("登录已过期】")}},
        {"wangyi", "GET", kNeteaseNavInfoPath, Reply::json(neteaseWithoutMsg),
         R"({"name": "网易号作者", "avatar": "https://163/icon.png", "uid": "u163", "extra": "null"})", {}},
        // Pinduoduo
        {"pinduoduo", "GET", kPinduoduoAnchorInfoPath, Reply::json(pinduoduoJson(1000000, true)),
         R"({"name": "拼多多主播", "avatar": "https://pdd/a.png", "uid": "5566", "extra": "null"})", {}},
        {"pinduoduo", "GET", kPinduoduoAnchorInfoPath, Reply::json(pinduoduoJson(1000000, false)), "nothing",
         {failure + QStringLiteral("主播不存在】")}},
        {"pinduoduo", "GET", kPinduoduoAnchorInfoPath,
         Reply::json(Json{{"errorCode", 40001}, {"error_msg", "会话已过期"}}),
         "throws: Pinduoduo request failed: 会话已过期 (errorCode 40001)", {}},
        {"pinduoduo", "GET", kPinduoduoAnchorInfoPath, Reply::json(pddMissingCode),
         "throws: Pinduoduo request failed:  (errorCode 0)", {}},
        // Sohu
        {"souhuhao", "GET", kSohuAccountListPath, Reply::json(sohuReplyJson(Json::object())),
         R"({"name": "搜狐号作者", "avatar": "https://sohu/a.png", "uid": "123456", "extra": "null"})", {}},
        {"souhuhao", "GET", kSohuAccountListPath, Reply::json(sohuReplyJson(nullptr)),
         "throws: Sohu: the first organisation lists no account", {}},
        {"souhuhao", "GET", kSohuAccountListPath, Reply::json(sohuReplyJson(Json::array())),
         "throws: Sohu: the first organisation lists no account", {}},
        {"souhuhao", "GET", kSohuAccountListPath,
         Reply::json(Json{{"success", false}, {"msg", "请登录"}, {"code", 10001}}), "nothing",
         {failure + QStringLiteral("请登录】")}},
        // Yidian
        {"yidianhao", "GET", "/",
         Reply::text("<script>window.mpuser = {\"copyright\":1,\"media_name\":\"一点作者\",\"id\":321,"
                     "\"media_pic\":\"https://yd/p.png\",\"uid\":\"u321\",\"media_summary\":null};</script>",
                     200, html),
         R"({"name": "一点作者", "avatar": "https://yd/p.png", "uid": "321", "extra": "null"})", {}},
        {"yidianhao", "GET", "/", Reply::text("<html>请登录</html>", 200, html), "nothing",
         {failure + QStringLiteral("登录失效】")}},
        {"yidianhao", "GET", "/",
         Reply::text("<script>window.mpuser = {\"id\":321,\"uid\":null};</script>", 200, html), "nothing",
         {failure + QStringLiteral("登录失效】")}},
        {"yidianhao", "GET", "/", Reply::text("", 503, html), "throws: Bad request: Service Unavailable", {}},
        // WeChat Official Accounts
        {"weixin", "GET", "/cgi-bin/loginpage", Reply::text(weixinLoginPage("123456", "3091234567"), 200, html),
         R"({"name": "公众号作者", "avatar": "http://wx.qlogo.cn/head/0", "uid": "3091234567", "extra": "null"})",
         {QStringLiteral("WeiXinLoginResponse: 200")}},
        {"weixin", "GET", "/cgi-bin/loginpage", Reply::text(weixinLoginPage("", "3091234567"), 200, html), "nothing",
         {QStringLiteral("WeiXinLoginResponse: 200"), failure + QStringLiteral("{err_msg: 登录失效, ret: 200003}】")}},
        {"weixin", "GET", "/cgi-bin/loginpage", Reply::text(weixinLoginPage("123456", ""), 200, html), "nothing",
         {QStringLiteral("WeiXinLoginResponse: 200"), failure + QStringLiteral("{err_msg: 登录失效, ret: 200003}】")}},
        {"weixin", "GET", "/cgi-bin/loginpage", Reply::text(weixinLoginPage("12ab56", "3091234567"), 200, html),
         "throws: the login page's token is no number", {}},
        {"weixin", "GET", "/cgi-bin/loginpage", Reply::text("", 502, html), "throws: Bad request exception: Bad Gateway",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.reply.body.substr(0, 120));
        // Set just before the lookup, so rows that share a path each meet their own reply.
        server_.reply(c.method, c.path, c.reply);
        const auto [outcome, lines] = lookUp(c.key);
        // rfind with position 0 only matches at the start, so this tests the prefix and leaves the
        // message open.
        if (c.outcome == "throws: ")
            EXPECT_EQ(outcome.rfind("throws: ", 0), 0u) << outcome;
        else
            EXPECT_EQ(outcome, c.outcome);
        // Compares number, order and text of the lines, so an unexpected extra line fails a row as
        // well.
        EXPECT_EQ(lines, c.logs);
    }
}

TEST_F(OtherFetchTest, WeiboNeedsItsTokenCookieReadsItsPageConfigAndLogsItsErrors)
{
    const QString failure = QStringLiteral("【Connector 拉取用户信息失败: ");
    QList<BrowserCookie> withoutToken = loggedInCookies();
    // Index 5 is XSRF-TOKEN in loggedInCookies(); reordering that list would remove a different
    // cookie here.
    withoutToken.removeAt(5);
    const auto [noToken, noTokenLogs] = lookUp("weibo", withoutToken);
    EXPECT_EQ(noToken, "nothing");
    EXPECT_EQ(noTokenLogs, QStringList{});
    // An empty result alone could also come from a reply, so the request count is what proves the
    // lookup stopped before sending.
    EXPECT_EQ(server_.requestCount("/"), 0u) << "no request without the token cookie";

    // The user object is embedded as JSON text, because the lookup has to cut the config out of a
    // script.
    const std::string config = "{\"code\":0,\"user\":" + weiboUserJson().dump() + "}";
    struct Case {
        Reply reply;
        std::string outcome;
        QStringList logs;
    };
    const std::string html = "text/html; charset=utf-8";
    // In the first page more script follows the config, so reading must stop where the object
    // ends. A config without a user and a page without a config both give nothing and stay silent.
    // A 500 also gives nothing but logs two lines, where the other platforms' lookups throw.
    const Case cases[] = {
        {Reply::text("<script>window.$CONFIG = " + config + ";\nvar x = 1;</script>", 200, html),
         R"({"name": "微博作者", "avatar": "https://wb/hd.jpg", "uid": "7788", "extra": "null"})", {}},
        {Reply::text("<script>window.$CONFIG = {\"code\":0};</script>", 200, html), "nothing", {}},
        {Reply::text("<html>访客</html>", 200, html), "nothing", {}},
        {Reply::text("", 500, html), "nothing",
         {QStringLiteral("Failed to load user info: Internal Server Error"), failure + QStringLiteral("null】")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body.substr(0, 80));
        server_.reply("GET", "/", c.reply);
        const auto [outcome, lines] = lookUp("weibo");
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(lines, c.logs);
    }
    // The user's id is a text that is no number and the other fields are absent, so the config is
    // found but can't be read.
    server_.reply("GET", "/", Reply::text("<script>window.$CONFIG = {\"user\": {\"id\": \"x\"}};</script>", 200, html));
    const auto [unreadable, unreadableLogs] = lookUp("weibo");
    EXPECT_EQ(unreadable, "nothing") << "an unreadable config is logged, not raised";
    // Stops the test if the count is wrong, since back() needs a non-empty list. Only the closing
    // line is compared; the text of the first is left open.
    ASSERT_EQ(unreadableLogs.size(), 2);
    EXPECT_EQ(unreadableLogs.back(), failure + QStringLiteral("null】"));
}

TEST_F(OtherFetchTest, APageIsReadInTheCharsetItDeclaresAndAsLatin1WithoutOne)
{
    // "墨帆作者" in GBK.
    const std::string gbkName = "\xc4\xab\xb7\xab\xd7\xf7\xd5\xdf";
    std::string page = weixinLoginPage("123456", "3091234567");
    const std::string utf8Name = "公众号作者";
    // Swaps the name byte for byte, 15 bytes of UTF-8 for 8 of GBK. The rest of the page is plain
    // ASCII, which reads the same in both, so the whole page is valid GBK.
    page.replace(page.find(utf8Name), utf8Name.size(), gbkName);
    server_.reply("GET", "/cgi-bin/loginpage", Reply::text(page, 200, "text/html; charset=GBK"));
    auto user = runTask(connectorFor(QStringLiteral("weixin"))->fetchUserInfo(loggedInCookies()));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, QStringLiteral("墨帆作者"));

    // The same page in UTF-8, but with no charset in its content type.
    server_.reply("GET", "/cgi-bin/loginpage", Reply::text(weixinLoginPage("123456", "3091234567"), 200, "text/html"));
    user = runTask(connectorFor(QStringLiteral("weixin"))->fetchUserInfo(loggedInCookies()));
    ASSERT_TRUE(user);
    // Latin-1 turns every byte into one character, so the five characters of the name, three bytes
    // each, come back as fifteen.
    EXPECT_EQ(user->name, QString::fromLatin1(QByteArray("公众号作者"))) << "no charset: Latin-1";
}

TEST_F(OtherFetchTest, PinduoduosRefusalCarriesItsMessageCodeAndReply)
{
    // There is no result in this reply, which the typed reader requires. The refusal must
    // therefore be recognised by its code before the reply is read as a whole.
    const Json refusal = Json{{"errorCode", 40001}, {"error_msg", "会话已过期"}, {"success", false}};
    server_.reply("GET", kPinduoduoAnchorInfoPath, Reply::json(refusal));
    // Caught by hand because the error's fields are checked. An error of another type isn't caught
    // here, and GoogleTest reports it as a failure.
    try {
        runTask(connectorFor(QStringLiteral("pinduoduo"))->fetchUserInfo(loggedInCookies()));
        ADD_FAILURE() << "the refusal is an error";
    } catch (const PinduoduoReplyError& e) {
        EXPECT_EQ(e.errorMsg(), QStringLiteral("会话已过期"));
        EXPECT_EQ(e.errorCode(), 40001);
        EXPECT_EQ(e.reply(), refusal);
    }
}

TEST_F(OtherFetchTest, TheTimeQueriesFollowTheClockAndTheLoginCookieGoesWithTheUser)
{
    server_.reply("GET", kNeteaseNavInfoPath, Reply::json(neteaseNavJson(1, "ok")));
    server_.reply("GET", kSohuAccountListPath, Reply::json(sohuReplyJson(Json::object())));
    // 1700000000123 + 877 = 1700000001000, so both queries must show the moved clock and not the
    // time at which the fixture was built.
    clock_->advance(877);
    const auto netease = runTask(connectorFor(QStringLiteral("wangyi"))->fetchUserInfo(loggedInCookies()));
    const auto sohu = runTask(connectorFor(QStringLiteral("souhuhao"))->fetchUserInfo(loggedInCookies()));
    EXPECT_EQ(server_.requestsTo(kNeteaseNavInfoPath).at(0).param("_"), "1700000001000000") << "microseconds";
    EXPECT_EQ(server_.requestsTo(kSohuAccountListPath).at(0).param("_"), "1700000001000") << "milliseconds";
    ASSERT_TRUE(netease && sohu);
    // Each user carries the value of its own platform's login cookie: "n" is NTES_YD_SESS and,
    // below, "p" is ppinf.
    EXPECT_EQ(netease->coreCookie.value, Json("n"));
    EXPECT_EQ(sohu->coreCookie.value, Json("p"));

    // With the connection refused there is no reply at all, so the error must be a TransportError
    // and not the "Failed to load user info" of a bad status. The address is changed last, after
    // the lookups that need the server.
    PlatformSites::setAddress(PlatformSite::miaopaiCreator, test::refusedBaseUrl());
    EXPECT_THROW(runTask(connectorFor(QStringLiteral("miaopai"))->fetchUserInfo(loggedInCookies())), TransportError);
}

} // namespace
} // namespace mofan
