// The publish forms' searches on the platforms: the requests as the platforms
// want them (query keys and body keys in order, headers), the readers of
// their answers and the candidates made of them, against the loopback server.
#include "publishing/services/platform_searches.h"

#include "accounts/browser_identity.h"
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "publishing/services/platform_site_clients.h"
#include "records/json_read.h"
#include "support/async.h"
#include "core/logging/log.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"
#include "support/platform_sites_on_loopback.h"
#include "support/test_server.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using test::runTask;

// People and topic searches share this path and differ in their query: people use scene=1 and
// topics scene=2. A reply registered here therefore serves whichever of the two runs next.
constexpr char kSearchesDouyinPath[] = "/web/api/v2/discover/search/";
constexpr char kSearchesChannelsPath[] = "/cgi-bin/mmfinderassistant-bin/helper/helper_search_finder_account";
constexpr char kSearchesXhsTopicPath[] = "/web_api/sns/v1/search/topic";
constexpr char kSearchesXhsUserPath[] = "/web_api/sns/v1/search/user_info";
// The unit names are passed in by the caller; with these, a count of 123456 is shown as 12.3万.
const CountUnits kSearchesUnits{QStringLiteral("万"), QStringLiteral("亿")};

// One user as the platform answers it. The values are built from the uid, so "1" gives sec1, s1
// and u1. The first avatar address depends on the uid and the second does not, which shows which
// one a candidate takes. There is deliberately no favoriting count, so that the default can be
// checked.
Json searchesDouyinUser(const std::string& uid)
{
    return Json{{"avatar_thumb", Json{{"url_list", Json::array({"https://p/" + uid + ".jpg", "https://p/2.jpg"})}}},
                {"aweme_count", 3},
                {"follower_count", 10},
                {"following_count", 2},
                {"nickname", "旅行者" + uid},
                {"region", "CN"},
                {"sec_uid", "sec" + uid},
                {"short_id", "s" + uid},
                {"total_favorited", "99"},
                {"uid", uid},
                {"unique_id", "u" + uid}};
}

// Holds the process-wide state these searches read, the browser identity and the clock, together
// with the loopback server that stands for the platforms. Both are installed before each test and
// removed after it, so a test may change the identity without affecting the next one.
class PlatformSearchesTest : public ::testing::Test {
protected:
    PlatformSearchesTest()
    {
        BrowserIdentity::fromMap(Json{{"userAgent", "Mozilla/5.0 (Win; x64) Chrome/1.0"},
                                      {"platform", "Win32"},
                                      {"language", "zh-CN"}});
        // Members are initialised before the constructor body runs, so the fake clock already
        // exists here.
        Clock::setInstance(clock);
    }
    ~PlatformSearchesTest() override
    {
        BrowserIdentity::reset();
        // The destructor body runs before the members are destroyed, so the global clock is
        // withdrawn while the fake one is still alive.
        Clock::setInstance(nullptr);
    }

    // Slashes, spaces, brackets and semicolons are all escaped: "Mozilla/5.0 (Win" becomes
    // "Mozilla%2F5.0%20%28Win".
    static std::string encodedUserAgent()
    {
        return QUrl::toPercentEncoding(BrowserIdentity::userAgent()).toStdString();
    }
    // The query tail expected on both Douyin searches, in its exact order. Language and platform
    // are written out here and must match the identity set in the constructor; the version is the
    // whole user agent, not a number.
    static std::string browserQuery()
    {
        return "cookie_enabled=true&screen_width=1920&screen_height=1080&browser_language=zh-CN"
               "&browser_platform=Win32&browser_name=Mozilla&browser_version="
            + encodedUserAgent() + "&browser_online=true&timezone_name=Asia%2FShanghai&aid=1128";
    }

    // A fixed time makes the timestamp in the channels request predictable: it appears there as
    // the text "1718000000123".
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1718000000123);
    test::TestServer server;
    // Must stay below the server: members are built in declaration order and destroyed in reverse,
    // so the server outlives the object that was given it.
    test::PlatformSitesOnLoopback sites{server};
};

TEST_F(PlatformSearchesTest, DouyinPeopleSearchSendsTheKeywordEncodedWithTheBrowserKeysAndReadsTheUsers)
{
    server.replyJson("GET", kSearchesDouyinPath,
                     Json{{"status_code", 0}, {"user_list", Json::array({searchesDouyinUser("1")})}, {"has_more", true}});
    const DouyinUserSearchResult found = runTask(searchDouyinUsers(QStringLiteral("sid=1; a=2"), QStringLiteral("旅 a")));

    const test::RecordedRequest request = server.lastRequest();
    // The keyword is encoded as UTF-8 bytes, so 旅 becomes %E6%97%85, and the space becomes %20 and
    // not a plus sign.
    EXPECT_EQ(request.target, std::string(kSearchesDouyinPath)
                                  + "?keyword=%E6%97%85%20a&cursor=0&scene=1&search_source=publish_web&count=30&"
                                  + browserQuery());
    EXPECT_EQ(request.header("user-agent"), "Mozilla/5.0 (Win; x64) Chrome/1.0");
    EXPECT_EQ(request.header("cookie"), "sid=1; a=2");
    EXPECT_EQ(request.header("referer"),
              server.baseUrl().toStdString() + "/creator-micro/content/publish?enter_from=publish_page");

    ASSERT_EQ(found.users.size(), 1);
    EXPECT_TRUE(found.hasMore);
    // The candidate renames the platform's keys to camel case and keeps the value types: the
    // favorited total stays the text "99" while the follower count stays a number. The favoriting
    // count missing from the answer becomes 0, and the first avatar address is used.
    EXPECT_EQ(douyinPersonCandidate(found.users[0]),
              (Json{{"nickName", "旅行者1"},
                    {"headImgUrl", "https://p/1.jpg"},
                    {"secUid", "sec1"},
                    {"shortId", "s1"},
                    {"uid", "1"},
                    {"uniqueId", "u1"},
                    {"totalFavorited", "99"},
                    {"favoritingCount", 0},
                    {"followerCount", 10},
                    {"followingCount", 2},
                    {"region", "CN"},
                    {"awemeCount", 3}}));
}

TEST_F(PlatformSearchesTest, IdentityValuesCannotAddKeysToTheDouyinQuery)
{
    // Replaces the fixture's identity for this test with a platform value that contains the
    // query's own separators.
    BrowserIdentity::fromMap(Json{{"platform", "Linux x86_64&aid=1"}, {"language", "zh-CN"}});
    // Space, & and = become %20, %26 and %3D, so the value remains a single parameter and the aid
    // inside it does not become a key.
    EXPECT_TRUE(douyinBrowserQuery().contains(QStringLiteral("&browser_platform=Linux%20x86_64%26aid%3D1&")))
        << douyinBrowserQuery().toStdString();
    EXPECT_TRUE(douyinBrowserQuery().endsWith(QStringLiteral("&aid=1128")));
}

// The platform's own message is appended only when the answer carries one. An HTTP error, even
// with status code 0 in its body, and a body that is not JSON both give the plain text.
TEST_F(PlatformSearchesTest, DouyinPeopleSearchFailsWithThePlatformsMessageOrPlainly)
{
    struct Case {
        test::Reply reply;
        std::string message;
    };
    const Case cases[] = {
        {test::Reply::json(Json{{"status_code", 8}, {"status_msg", "请登录"}}), "Failed to load user list: 请登录"},
        {test::Reply::json(Json{{"status_code", 0}}, 500), "Failed to load user list"},
        {test::Reply::text("<html>", 200), "Failed to load user list"},
    };
    for (const Case& c : cases) {
        // Registering the same method and path again replaces the previous reply, so each round
        // gets its own answer.
        server.reply("GET", kSearchesDouyinPath, c.reply);
        try {
            runTask(searchDouyinUsers(QString(), QStringLiteral("x")));
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }

    // An empty avatar list does not fail the search. The error comes only when the candidate is
    // made, because that step needs a first address.
    Json noAvatar = searchesDouyinUser("2");
    noAvatar["avatar_thumb"]["url_list"] = Json::array();
    server.replyJson("GET", kSearchesDouyinPath, Json{{"status_code", 0}, {"user_list", Json::array({noAvatar})}});
    const DouyinUserSearchResult found = runTask(searchDouyinUsers(QString(), QStringLiteral("x")));
    EXPECT_THROW(douyinPersonCandidate(found.users.at(0)), std::runtime_error);
}

TEST_F(PlatformSearchesTest, DouyinTopicSearchSendsItsKeysAndReadsTheChallenges)
{
    // Neither a status code nor a has_more key is in this answer: the challenge list alone is
    // enough for the reader.
    server.replyJson("GET", kSearchesDouyinPath,
                     Json{{"challenge_list", Json::array({Json{{"cha_name", "旅行"}, {"view_count", 123456}, {"cid", "c1"}}})}});
    const DouyinChallengeSearchResult found = runTask(searchDouyinTopics(QStringLiteral("sid=1"), QStringLiteral("旅行")));
    EXPECT_EQ(server.lastRequest().target,
              std::string(kSearchesDouyinPath)
                  + "?keyword=%E6%97%85%E8%A1%8C&cursor=0&hasMore=true&scene=2&search_source=publish_web&count=10&"
                  + browserQuery());
    ASSERT_EQ(found.challenges.size(), 1);
    // 123456 divided by ten thousand is 12.3456, shown with one decimal as 12.3万. The raw count is
    // kept beside the formatted text.
    EXPECT_EQ(douyinTopicCandidate(found.challenges[0], kSearchesUnits),
              (Json{{"chaName", "旅行"}, {"viewCount", 123456}, {"cid", "c1"}, {"viewNumFormat", "12.3万"}}));

    server.replyJson("GET", kSearchesDouyinPath, Json::object(), 500);
    try {
        runTask(searchDouyinTopics(QString(), QStringLiteral("x")));
        ADD_FAILURE() << "a 500 must fail";
    } catch (const std::runtime_error& error) {
        // Unlike the people search, this failure names the HTTP status in its message.
        EXPECT_EQ(std::string(error.what()), "Failed to load topics. Status code: 500");
    }
}

// Each answer has one defect. In order: no challenge list, a challenge without a view count, a
// message that is a number, no user list, no current time, and a result given as text. The message
// shows that an optional key still fails when its type is wrong.
TEST_F(PlatformSearchesTest, TheAnswerReadersFailOnMissingOrMistypedRequiredKeys)
{
    EXPECT_THROW(parseDouyinChallengeSearch(Json{{"status_code", 0}}), JsonReadError);
    EXPECT_THROW(parseDouyinChallengeSearch(Json{{"challenge_list", Json::array({Json{{"cha_name", "a"}, {"cid", "c"}}})}}),
                 JsonReadError);
    EXPECT_THROW(parseDouyinChallengeSearch(Json{{"challenge_list", Json::array()}, {"status_msg", 3}}), JsonReadError);
    EXPECT_THROW(parseDouyinUserSearch(Json{{"status_code", 0}}), JsonReadError);
    EXPECT_THROW(parseKuaishouList(Json{{"result", 1}, {"message", ""}}), JsonReadError);
    // The missing data is not the cause here, since the next test reads an answer without it; the
    // text "1" where a number belongs is.
    EXPECT_THROW(parseKuaishouList(Json{{"result", "1"}, {"currentTime", 1}, {"message", ""}}), JsonReadError);
}

TEST_F(PlatformSearchesTest, AKuaishouAnswerWithoutDataHasNoListAndItsJsonKeepsTheNullHostName)
{
    const KuaishouListAnswer none = parseKuaishouList(Json{{"result", 1}, {"currentTime", 17}, {"message", "ok"}});
    // An absent list is kept apart from an empty one: it has no value and is written as null.
    EXPECT_FALSE(none.list.hasValue());
    EXPECT_EQ(jsonToText(none.toJson()),
              R"({"result":1,"currentTime":17,"hostName":null,"message":"ok","list":null})");

    // The platform nests the list under data, and the reader lifts it out, so the answer's own
    // JSON has list at the top level.
    const KuaishouListAnswer some = parseKuaishouList(
        Json{{"result", 1},
             {"currentTime", 17},
             {"message", "ok"},
             {"data", Json{{"list", Json::array({Json{{"userName", "好友"}, {"userId", 42}, {"fansCount", 5}, {"headUrl", "h"}}})}}}});
    ASSERT_TRUE(some.list.hasValue());
    EXPECT_EQ(some.list->at(0).toJson(), (Json{{"userName", "好友"}, {"userId", 42}, {"fansCount", 5}, {"headUrl", "h"}}));

    const KuaishouCollection collection = KuaishouCollection::fromJson(Json{{"collectionId", 7}, {"photoSize", 3}, {"title", "合集"}});
    EXPECT_EQ(collection.toJson(), (Json{{"collectionId", 7}, {"photoSize", 3}, {"title", "合集"}}));
}

// The first argument travels as the Cookie header and the second in the body under
// "kuaishou.web.cp.api_ph". Bodies are compared as text so that the order of their keys counts as
// well.
TEST_F(PlatformSearchesTest, KuaishouFriendsAndTopicsAskTheCreatorInterfaceWithTheApiCookie)
{
    const Json friend1{{"userName", "好友"}, {"userId", 42}, {"fansCount", 5}, {"headUrl", "h"}};
    server.replyJson("POST", "/rest/cp/works/v2/video/pc/at/list",
                     Json{{"result", 1}, {"currentTime", 1}, {"message", ""}, {"data", Json{{"list", Json::array({friend1})}}}});
    const QList<KuaishouUser> friends = runTask(loadKuaishouFriends(QStringLiteral("c=1"), QStringLiteral("ph-value")));
    ASSERT_EQ(friends.size(), 1);
    EXPECT_EQ(friends[0].userName, "好友");
    EXPECT_EQ(jsonToText(server.lastRequest().json()),
              R"({"atType":4,"pageCount":1,"pageSize":20,"kuaishou.web.cp.api_ph":"ph-value"})");
    EXPECT_EQ(server.lastRequest().header("Cookie"), "c=1");

    // The list still holds a friend, so the empty outcome is decided by the result code and not by
    // the data.
    server.replyJson("POST", "/rest/cp/works/v2/video/pc/at/list",
                     Json{{"result", 2}, {"currentTime", 1}, {"message", "no"}, {"data", Json{{"list", Json::array({friend1})}}}});
    EXPECT_TRUE(runTask(loadKuaishouFriends(QString(), QString())).isEmpty()) << "result 2 gives no friends";

    // This answer has no current time and no message, both of which parseKuaishouList requires of
    // a friends answer, so the topic search has to accept less.
    server.replyJson("POST", "/rest/cp/works/v2/video/pc/tag/search",
                     Json{{"result", 1},
                          {"data", Json{{"tags", Json::array({Json{{"tag", Json{{"id", 9}, {"name", "旅行"}, {"data", nullptr}, {"status", 0}}},
                                                                   {"viewCount", 880}}})}}}});
    const QList<KuaishouTagResult> tags = runTask(searchKuaishouTopics(QStringLiteral("c=1"), QStringLiteral("ph"), QStringLiteral("旅")));
    const test::RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.path, "/rest/cp/works/v2/video/pc/tag/search");
    // The page is sent as the text "0", while the count is a number.
    EXPECT_EQ(jsonToText(request.json()), R"({"count":15,"keyword":"旅","page":"0","kuaishou.web.cp.api_ph":"ph"})");
    ASSERT_EQ(tags.size(), 1);
    // The nested tag is flattened into the candidate, its null data is kept, and the view count
    // changes from the number 880 to text.
    EXPECT_EQ(jsonToText(kuaishouTopicCandidate(tags[0])),
              R"({"id":9,"name":"旅行","data":null,"status":0,"viewCount":"880"})");
}

TEST_F(PlatformSearchesTest, ChannelsSearchSendsItsKeysInOrderAndKeepsOnlySuccessData)
{
    // The second account has no username. It stays in the returned data but is dropped when the
    // candidates are made, as the two checks below show.
    const Json data{{"list", Json::array({Json{{"username", "v1"}, {"nickname", "甲"}}, Json{{"nickname", "无名"}}})}};
    server.replyJson("POST", kSearchesChannelsPath, Json{{"errCode", 0}, {"data", data}});
    ViewShipinhaoEntity record;
    record.id = QStringLiteral("s1");
    const Json answer = runTask(loadChannelsPersonCandidates(ViewEntity(), record, QStringLiteral("c=1"), QStringLiteral("甲")));
    EXPECT_EQ(answer, data);
    EXPECT_EQ(channelsPersonCandidates(answer), (QList<Json>{Json{{"username", "v1"}, {"nickname", "甲"}}}));

    const test::RecordedRequest request = server.lastRequest();
    // Keys without a value are sent as null instead of being left out, and the time from the fake
    // clock is sent as text.
    EXPECT_EQ(jsonToText(request.json()),
              R"({"pageSize":10,"currentPage":1,"offset":0,"query":"甲","timestamp":"1718000000123",)"
              R"("_log_finder_uin":"","_log_finder_id":null,"rawKeyBuff":null,"pluginSessionId":null,"scene":7,"reqScene":7})");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Referer"), server.baseUrl().toStdString() + "/platform/post/create");
    EXPECT_EQ(request.header("Cookie"), "c=1");
    EXPECT_EQ(request.header("User-Agent"), "Mozilla/5.0 (Win; x64) Chrome/1.0");

    // With an error code the accounts in the answer are ignored, and the caller gets an object
    // with an empty list, so reading candidates from it needs no special case.
    server.replyJson("POST", kSearchesChannelsPath, Json{{"errCode", 300}, {"data", data}});
    EXPECT_EQ(runTask(loadChannelsPersonCandidates(ViewEntity(), record, QString(), QStringLiteral("甲"))),
              (Json{{"list", Json::array()}}));

    // The listener has to exist before the request, because log lines sent over UDP with nobody
    // listening are lost.
    test::UdpLogListener logs;
    server.reply("POST", kSearchesChannelsPath, test::Reply::text("not json"));
    // An unreadable body gives an empty object and not an exception; the failure can be seen only
    // in the log.
    EXPECT_EQ(runTask(searchChannelsAccounts(createChannelsClient(ViewEntity(), record), QString(), QStringLiteral("x"))),
              Json::object());
    // A closing marker: it is logged after the request, so once it arrives the request's own lines
    // are expected to have arrived too.
    logDebug(QStringLiteral("channels logged"));
    QStringList lines;
    ASSERT_TRUE(test::pumpUntil([&] {
        // Colour codes are stripped first, otherwise the whole-line comparisons could not match.
        lines = test::stripAnsi(logs.lines());
        return lines.contains(QStringLiteral("channels logged"));
    }));
    EXPECT_TRUE(lines.contains(QStringLiteral("[视频号] 请求用户列表信息, 响应数据: not json"))) << lines.join('\n').toStdString();
    // Only the start of this line is checked, since the text of the exception follows it.
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("[视频号] 获取用户列表信息异常: "))) << lines.join('\n').toStdString();
}

TEST_F(PlatformSearchesTest, XhsTopicSearchSendsTheRecordsNameAndTheTextAndReadsTheTopics)
{
    ViewXhsEntity record;
    record.id = QStringLiteral("x1");
    record.name = QStringLiteral("笔记标题");
    server.replyJson("POST", kSearchesXhsTopicPath, Json{{"data", Json::object()}});
    // The result is the raw reply, so sending and reading can be tested apart; the canned answer
    // here holds no topics at all. The record's name becomes the title, and the last argument, the
    // note's text, becomes the description.
    const HttpReply reply =
        runTask(searchXhsTopics(ViewEntity(), record, QStringLiteral("a=1"), QStringLiteral("旅"), QStringLiteral("去 #旅")));
    EXPECT_EQ(reply.status, 200);
    const test::RecordedRequest request = server.lastRequest();
    EXPECT_EQ(jsonToText(request.json()),
              R"({"keyword":"旅","suggest_topic_request":{"title":"笔记标题","desc":"去 #旅"},"page":{"page_size":20,"page":1}})");
    EXPECT_EQ(request.header("Cookie"), "a=1");
    EXPECT_EQ(request.header("Accept"), "application/json, text/plain, */*");
    EXPECT_EQ(request.header("Content-Type"), "application/json;charset=UTF-8");
    // The Referer ends in a slash and the Origin does not.
    EXPECT_EQ(request.header("Referer"), server.baseUrl().toStdString() + "/");
    EXPECT_EQ(request.header("Origin"), server.baseUrl().toStdString());
    EXPECT_EQ(request.header("User-Agent"), "Mozilla/5.0 (Win; x64) Chrome/1.0");

    // Three variants: a topic with a link but no formatted count, one without a link, and one that
    // brings its own formatted count.
    const Json answer{{"data",
                       Json{{"topic_info_dtos",
                             Json::array({Json{{"id", "t1"}, {"name", "旅行"}, {"link", "https://l/1"}, {"view_num", 12345}},
                                          Json{{"id", "t2"}, {"name", "无链接"}, {"view_num", 1}},
                                          Json{{"id", "t3"}, {"name", "有格式"}, {"link", "l3"}, {"view_num", 9}, {"view_num_format", "九"}}})}}}};
    const QList<Json> topics = readXhsTopicCandidates(QStringLiteral("旅"), jsonToUtf8(answer), kSearchesUnits);
    ASSERT_EQ(topics.size(), 2) << "the topic without a link is left out";
    // The missing count text is filled in from view_num, and the remaining keys get fixed
    // defaults, so a candidate has the same keys whatever the platform left out.
    EXPECT_EQ(topics[0],
              (Json{{"id", "t1"}, {"name", "旅行"}, {"link", "https://l/1"}, {"view_num", 12345},
                    {"view_num_format", jsonText(formatCount(12345, kSearchesUnits))}, {"type", "topic"}, {"smart", false},
                    {"recommend_info", ""}, {"style", 0}, {"track_id", ""}, {"track_type", ""}}));
    // A formatted count supplied by the platform is kept and not recomputed from view_num, which
    // is 9.
    EXPECT_EQ(readText(topics[1], "view_num_format"), "九");
    // An answer without data is an error, not an empty list of topics.
    EXPECT_THROW(readXhsTopicCandidates(QString(), QByteArray("{}"), kSearchesUnits), JsonReadError);
}

TEST_F(PlatformSearchesTest, XhsPeopleSearchSendsItsBodyAndAPersonWithoutBaseGetsTheDefaults)
{
    server.replyJson("POST", kSearchesXhsUserPath, Json{{"data", Json::object()}});
    runTask(searchXhsUsers(ViewEntity(), ViewXhsEntity(), QStringLiteral("a=1"), QStringLiteral("小")));
    EXPECT_EQ(jsonToText(server.lastRequest().json()), R"({"keyword":"小","search_id":"","page":{"page_size":20,"page":1}})");

    // The first person has only a fan count, and the second has a base object with some of its
    // keys.
    const Json answer{{"data",
                       Json{{"user_info_dtos",
                             Json::array({Json{{"fans_total", 3}},
                                          Json{{"fstatus", "follows"},
                                               {"user_base_dto", Json{{"red_id", "r1"}, {"user_id", "u1"}, {"user_nickname", "小红"}, {"followed", true}}}}})}}}};
    const QList<Json> people = readXhsPersonCandidates(QStringLiteral("小"), jsonToUtf8(answer));
    ASSERT_EQ(people.size(), 2);
    // Every missing key is filled in, including a complete base object, so readers need no checks
    // for absence. The name and red_id at the top level repeat the base object, as the second
    // person shows: the nickname 小红 becomes the name.
    EXPECT_EQ(jsonToText(people[0]),
              R"({"discovery_total":0,"fans_total":3,"fstatus":"none","user_base_dto":{"red_id":"","user_id":"",)"
              R"("user_nickname":"","desc":"","followed":false,"image":"","image_size_large":"","red_official_verified":false,)"
              R"("red_official_verify_type":0,"show_red_official_verify_icon":false},"name":"","red_id":"","user_id":""})");
    EXPECT_EQ(readText(people[1], "name"), "小红");
    EXPECT_EQ(readText(people[1], "red_id"), "r1");
    EXPECT_EQ(readText(people[1], "fstatus"), "follows");
    EXPECT_TRUE(readBool(readObject(people[1], "user_base_dto"), "followed"));
}

} // namespace
} // namespace mofan
