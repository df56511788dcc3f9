// PlatformBloc against the loopback server standing in for both the API and
// the platform sites, with a signed-in user whose cookie key seals the
// accounts' stored cookies: pages, deletion, and the one-key login check.
#include "accounts/state/platform_bloc.h"

#include "accounts/services/cookie_store.h"
#include "accounts/state/account_login_check.h"
#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "core/sites/platform_sites.h"
#include "core/state/bloc_observer.h"
#include "kit/i18n/localization.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/platform_sites_on_loopback.h"
#include "support/reply_gate.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <atomic>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

// With the 13 characters of the suffix this id makes a key of 32 bytes, so sealing works for the
// user the fixture signs in.
constexpr const char* kAccountsUserId = "1888081167047983104";
constexpr const char* kAccountsKeySuffix = "0123456789abc";
constexpr const char* kAccountsListPath = "/api/v1/user-platforms";
constexpr const char* kAccountsZhihuPath = "/api/v4/me";

// What reaches the observer of state holders.
class PlatformBlocErrors : public BlocObserver {
public:
    // Joins holder and message with a space, so one comparison covers both where an error came
    // from and what it says.
    void onError(const QString& holderName, const QString& error) override { errors.append(holderName + u' ' + error); }
    QStringList errors;
};

// Tests add events to a bloc and watch three outlets: the states it emits, the errors that reach
// the observer and the requests the server recorded. Replies are set on the server beforehand, and
// a later reply for the same path takes the place of the earlier one.
class PlatformBlocTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PlatformBlocTest()
    {
        // The observer is set for the whole process and not for one bloc, which is why the
        // destructor takes it out again.
        setBlocObserver(errors_);
        signIn(Json{{"uuid", kAccountsUserId}, {"token", "tok-1"}, {"username", "u"}});
        // The messages compared in these tests are translated texts, so the translations have to
        // be loaded and the language fixed before a bloc produces any.
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        // Zhihu knows the sessions whose z_c0 starts with "ok".
        server_.handle("GET", kAccountsZhihuPath, [](const test::RecordedRequest& request) {
            const std::string cookie = request.header("Cookie");
            // Decides by the Cookie header alone, which the check builds from the sealed list. A
            // session named ok-1 is known, one named expired is not and gets the error reply.
            if (cookie.find("z_c0=ok") != std::string::npos)
                return Reply::json(Json{{"name", "知乎用户"}, {"avatar_url", "https://z/a"}, {"uid", "zu1"}});
            return Reply::json(Json{{"error", Json{{"code", 100}, {"message", "请登录"}}}});
        });
        // Reports of the check succeed unless a test sets another reply.
        server_.replyJson("POST", "/api/v1/update-cookie", ok(nullptr));
    }

    // The stored cookie text of a cookie list with the login cookie `zc0`.
    QString sealedCookies(const std::string& zc0)
    {
        // A list with a single cookie, sealed under the current user's key, as an account carries
        // it. The name is the one the Zhihu reply above looks for.
        const Json list = Json::array({Json{{"domain", ".zhihu.com"}, {"expiresDate", nullptr}, {"isHttpOnly", nullptr},
                                            {"isSecure", nullptr}, {"isSessionOnly", nullptr}, {"name", "z_c0"},
                                            {"path", nullptr}, {"sameSite", nullptr}, {"value", zc0}}});
        const Result<QString> sealed = runTask(cookies_->encryptCookies(jsonToText(list)));
        EXPECT_TRUE(sealed.isRight());
        return sealed.isRight() ? sealed.value() : QString();
    }

    // The other names follow from the id: account 1 has the platform id p1 and the name name1. An
    // empty cookie text stands for an account without stored cookies.
    Json account(const std::string& id, const std::string& platform, const QString& cookie)
    {
        return Json{{"id", id},
                    {"uuid", kAccountsUserId},
                    {"platform_uuid", "p" + id},
                    {"platform", platform},
                    {"platform_username", "name" + id},
                    {"platform_avatar", ""},
                    {"cookie", cookie.toStdString()},
                    {"ip_address", ""},
                    {"created_at", "2025-01-01T00:00:00Z"},
                    {"expire_at", nullptr},
                    {"is_invalid", false},
                    {"user_agent", "ua"},
                    {"extra", "{}"}};
    }

    // Apart from the items and the size all values are fixed; the total stays 3 whatever the items
    // are. The size matters because the login check does nothing on a page of size 0.
    static Json page(Json items, int size = 50)
    {
        return Json{{"items", std::move(items)}, {"total", 3}, {"page", 0},        {"size", size},
                    {"total_pages", 1},          {"max_page", 0}, {"last", true}, {"first", true},
                    {"visible", 0},              {"error", false}, {"error_message", ""}};
    }

    // The caller gets the only lasting reference to the bloc. Some tests wait for the use count to
    // fall back to 1 as the sign that no work is running, so a helper that kept a copy would make
    // them time out.
    std::shared_ptr<PlatformBloc> makeBloc()
    {
        auto bloc = std::make_shared<PlatformBloc>(cookies_);
        subscription_ = bloc->listen([this](const PlatformState& s) { states_.append(s); });
        return bloc;
    }

    // Loads the page the server holds and waits for it.
    void loadFirstPage(PlatformBloc& bloc, const Json& items, int size = 50)
    {
        server_.replyJson("GET", kAccountsListPath, ok(page(items, size)));
        // The wait asks for a new request and for a page in the state. The second condition tells
        // only something for a bloc that has no page yet, so this is to be called on a fresh one.
        const std::size_t before = server_.requestCount(kAccountsListPath);
        bloc.add(PlatformEventInitial{});
        ASSERT_TRUE(test::pumpUntil([&] {
            return server_.requestCount(kAccountsListPath) > before && bloc.state().paginationResult.hasValue();
        }));
    }

    // Runs a check and waits until it ended.
    void check(PlatformBloc& bloc, std::int64_t page = 0)
    {
        // checkLoginStatus is false before a check as well as after it. The number of states seen
        // so far tells the two apart: something must have been emitted since the event before the
        // false value counts as the end.
        const qsizetype before = states_.size();
        bloc.add(PlatformEventValidateLoginStatus{page});
        ASSERT_TRUE(test::pumpUntil([&] {
            return states_.size() > before && !bloc.state().checkLoginStatus;
        }));
    }

    ~PlatformBlocTest() override { setBlocObserver(nullptr); }

    std::vector<test::RecordedRequest> updates() const { return server_.requestsTo("/api/v1/update-cookie"); }

    // Built before the constructor's body signs the user in; the store looks the user up when it
    // is used. `registry_` and `server_` come from the base class and exist by then.
    std::shared_ptr<CookieStore> cookies_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray(kAccountsKeySuffix));
    test::PlatformSitesOnLoopback sites_{server_};
    test::UdpLogListener logs_;
    QList<PlatformState> states_;
    Subscription subscription_;
    std::shared_ptr<PlatformBlocErrors> errors_ = std::make_shared<PlatformBlocErrors>();
};

TEST_F(PlatformBlocTest, PagesAreAskedWithTheirQueryInOrder)
{
    auto bloc = makeBloc();
    EXPECT_EQ(bloc->state().checkLoginStatusMsg, Nullable<QString>(QString()));
    // The content of the pages is of no interest here, so every request gets the same empty one.
    server_.replyJson("GET", kAccountsListPath, ok(page(Json::array())));
    struct Case {
        PlatformEvent event;
        std::string target;
    };
    // A negative or missing page becomes 0. A first load sends its unused filters as the word
    // null. For page changes the expected query has size=10 and an empty platform, also where the
    // event holds 50 and zhihu. A null filter for validity is sent as null, an empty one as
    // nothing. The last case has & and = in the name searched for: they are encoded, so the name
    // cannot add a parameter of its own.
    const Case cases[] = {
        {PlatformEventInitial{-3}, "/api/v1/user-platforms?page=0&size=50&platform=null&username=null&invalid=null"},
        {PlatformEventInitial{}, "/api/v1/user-platforms?page=0&size=50&platform=null&username=null&invalid=null"},
        {PlatformEventInitial{4}, "/api/v1/user-platforms?page=4&size=50&platform=null&username=null&invalid=null"},
        {PlatformEventPagination{2, 50, QStringLiteral("zhihu"), QStringLiteral("a"), QStringLiteral("1")},
         "/api/v1/user-platforms?page=2&size=10&platform=&username=a&invalid=1"},
        {PlatformEventPagination{0, 10, QString(), QString(), {}},
         "/api/v1/user-platforms?page=0&size=10&platform=&username=&invalid=null"},
        {PlatformEventPagination{0, 10, {}, QStringLiteral("a&invalid=0"), QString()},
         "/api/v1/user-platforms?page=0&size=10&platform=&username=a%26invalid%3D0&invalid="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::size_t before = server_.requestCount(kAccountsListPath);
        bloc->add(c.event);
        // Waits for each event's request before adding the next, so the last recorded request is
        // the one that belongs to this case.
        ASSERT_TRUE(server_.waitForRequestsTo(kAccountsListPath, before + 1));
        EXPECT_EQ(server_.requestsTo(kAccountsListPath).back().target, c.target);
        EXPECT_EQ(server_.requestsTo(kAccountsListPath).back().header("Authorization"), "tok-1");
    }

    auto sized = std::make_shared<PlatformBloc>(cookies_, 20);
    sized->add(PlatformEventInitial{});
    // One request more than there were cases, since both blocs ask the same path of the same
    // server.
    ASSERT_TRUE(server_.waitForRequestsTo(kAccountsListPath, std::size(cases) + 1));
    EXPECT_EQ(server_.requestsTo(kAccountsListPath).back().param("size"), "20") << "the creator's page size";
}

TEST_F(PlatformBlocTest, AFailedFirstLoadSetsTheErrorAndKeepsTheList)
{
    auto bloc = makeBloc();
    loadFirstPage(*bloc, Json::array({account("1", "zhihu", QString())}));
    // A copy, because the state it comes from is replaced by the events that follow.
    const PaginatedList loaded = *bloc->state().paginationResult;
    EXPECT_EQ(bloc->state().errorMessage, Nullable<QString>(QString()));

    server_.replyJson("GET", kAccountsListPath, refused("服务繁忙"));
    bloc->add(PlatformEventInitial{1});
    ASSERT_TRUE(test::pumpUntil([&] { return bloc->state().errorMessage != Nullable<QString>(QString()); }));
    // The state gets a general translated message, not the reason the server gave.
    EXPECT_EQ(bloc->state().errorMessage, Nullable<QString>(QStringLiteral("网络请求失败，请稍后重试")));
    EXPECT_EQ(*bloc->state().paginationResult, loaded);

    // A failed page change leaves the state as it was.
    const PlatformState before = bloc->state();
    bloc->add(PlatformEventPagination{1, 10, {}, {}, {}});
    ASSERT_TRUE(test::pumpUntil([&] { return !errors_->errors.isEmpty(); }));
    // The list has just this one entry, which also shows that the failed first load was not
    // reported to the observer. A first load tells the user through the state; a page change
    // reports here and leaves the state alone.
    EXPECT_EQ(errors_->errors, QStringList{QStringLiteral("PlatformBloc 加载账号列表失败: 服务繁忙")});
    EXPECT_EQ(bloc->state(), before);

    // Later successes keep the error.
    server_.replyJson("GET", kAccountsListPath, ok(page(Json::array())));
    bloc->add(PlatformEventInitial{});
    // The empty list is the sign that the new page has arrived. Only then does the unchanged error
    // message say anything.
    ASSERT_TRUE(test::pumpUntil([&] { return bloc->state().paginationResult->items.isEmpty(); }));
    EXPECT_EQ(bloc->state().errorMessage, Nullable<QString>(QStringLiteral("网络请求失败，请稍后重试")));
}

TEST_F(PlatformBlocTest, ADeletionPostsTheIdThenReloadsItsPageAndARefusedOneReloadsNothing)
{
    auto bloc = makeBloc();
    server_.replyJson("GET", kAccountsListPath, ok(page(Json::array())));
    server_.replyJson("POST", "/api/v1/delete-user-platform", ok(nullptr));
    bloc->add(PlatformEventDeletePlatform{QStringLiteral("7"), 3});
    // The reload follows the deletion, so once it has been seen the deletion is on record too and
    // can be read without another wait.
    ASSERT_TRUE(server_.waitForRequestsTo(kAccountsListPath, 1));
    const auto deletes = server_.requestsTo("/api/v1/delete-user-platform");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].body, R"({"id":"7"})");
    EXPECT_EQ(server_.requestsTo(kAccountsListPath).back().param("page"), "3");
    EXPECT_EQ(server_.requestsTo(kAccountsListPath).back().param("size"), "50");

    server_.replyJson("POST", "/api/v1/delete-user-platform", refused("无权删除"));
    bloc->add(PlatformEventDeletePlatform{QStringLiteral("8"), 0});
    ASSERT_TRUE(test::pumpUntil([&] { return !errors_->errors.isEmpty(); }));
    EXPECT_EQ(errors_->errors, QStringList{QStringLiteral("PlatformBloc 删除账号失败: 无权删除")});
    // Lets queued work run first, so that a reload started in spite of the refusal would have a
    // chance to show up in the count.
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAccountsListPath), 1u) << "a refused deletion reloads nothing";
}

TEST_F(PlatformBlocTest, TheCheckReportsInvalidAccountsFirstThenReloads)
{
    auto bloc = makeBloc();
    // The session of account 2 does not start with ok, so the server answers it with the error
    // reply; the other two are known.
    loadFirstPage(*bloc, Json::array({account("1", "zhihu", sealedCookies("ok-1")),
                                       account("2", "zhihu", sealedCookies("expired")),
                                       account("3", "zhihu", sealedCookies("ok-3"))}));
    // Drops the states of the page load, so that the first one left is the first the check emits.
    states_.clear();
    const std::size_t loadsBefore = server_.requestCount(kAccountsListPath);
    // A page other than the loaded one, so that the reload can be told from the first load by its
    // query.
    check(*bloc, 2);

    ASSERT_EQ(updates().size(), 1u);
    // The invalid account 2 comes first, then the valid ones in the order of the page: 2, 1, 3.
    EXPECT_EQ(updates()[0].body, R"({"user_cookie_update_batch":[{"id":"2","is_invalid":true},)"
                                 R"({"id":"1","is_invalid":false},{"id":"3","is_invalid":false}]})");
    EXPECT_EQ(server_.requestCount(kAccountsZhihuPath), 3u);
    EXPECT_EQ(bloc->state().checkLoginStatusMsg, Nullable<QString>(QStringLiteral("账号状态检查完成，有效 2 个，失效 1 个")));
    ASSERT_TRUE(server_.waitForRequestsTo(kAccountsListPath, loadsBefore + 1));
    EXPECT_EQ(server_.requestsTo(kAccountsListPath).back().param("page"), "2") << "then the event's page reloads";

    // checkLoginStatus is true only while the check runs.
    ASSERT_GE(states_.size(), 2);
    EXPECT_TRUE(states_.front().checkLoginStatus);
    EXPECT_FALSE(states_.back().checkLoginStatus);
    // From the second state on the flag stays false, also in states that the reload adds after the
    // check.
    for (qsizetype i = 1; i < states_.size(); ++i)
        EXPECT_FALSE(states_[i].checkLoginStatus) << i;
}

TEST_F(PlatformBlocTest, AnEmptyPageSendsAnEmptyBatchAndAPageOfSizeZeroNothing)
{
    auto bloc = makeBloc();
    loadFirstPage(*bloc, Json::array());
    // An empty page is checked like any other: a report with no entries goes out and the message
    // counts 0 and 0.
    check(*bloc);
    ASSERT_EQ(updates().size(), 1u);
    EXPECT_EQ(updates()[0].body, R"({"user_cookie_update_batch":[]})");
    EXPECT_EQ(bloc->state().checkLoginStatusMsg, Nullable<QString>(QStringLiteral("账号状态检查完成，有效 0 个，失效 0 个")));

    auto sizeless = makeBloc();
    // The account itself would be valid; it is the size of 0 that keeps the check from starting.
    loadFirstPage(*sizeless, Json::array({account("1", "zhihu", sealedCookies("ok-1"))}), 0);
    states_.clear();
    // Added directly and not through check(), which waits for a new state and would never see one
    // here.
    sizeless->add(PlatformEventValidateLoginStatus{0});
    test::processPendingEvents();
    EXPECT_TRUE(states_.isEmpty());
    // The one report is that of the first bloc; this one added none.
    EXPECT_EQ(updates().size(), 1u);
}

TEST_F(PlatformBlocTest, ARefusedReportSaysSoAndReloadsNothing)
{
    auto bloc = makeBloc();
    loadFirstPage(*bloc, Json::array({account("1", "zhihu", sealedCookies("ok-1"))}));
    // Set after the page is loaded, so only the report at the end of the check is refused.
    server_.replyJson("POST", "/api/v1/update-cookie", refused("失败"));
    const std::size_t loadsBefore = server_.requestCount(kAccountsListPath);
    check(*bloc);
    EXPECT_EQ(bloc->state().checkLoginStatusMsg, Nullable<QString>(QStringLiteral("更新账号状态失败, 请重试~")));
    EXPECT_FALSE(bloc->state().checkLoginStatus);
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAccountsListPath), loadsBefore);
}

TEST_F(PlatformBlocTest, AccountsWithoutConnectorOrCookiesAreInvalidWithoutAsking)
{
    auto bloc = makeBloc();
    // Three ways to be invalid without a question to the site: a platform that has no connector,
    // even with good cookies, an account without cookies, and a stored text that does not open. No
    // request reaches Zhihu, yet all three are reported.
    loadFirstPage(*bloc, Json::array({account("1", "myspace", sealedCookies("ok-1")), account("2", "zhihu", QString()),
                                      account("3", "zhihu", QStringLiteral("bm90IGEgY29va2ll"))}));
    check(*bloc);
    EXPECT_EQ(server_.requestCount(kAccountsZhihuPath), 0u);
    ASSERT_EQ(updates().size(), 1u);
    EXPECT_EQ(updates()[0].body, R"({"user_cookie_update_batch":[{"id":"1","is_invalid":true},)"
                                 R"({"id":"2","is_invalid":true},{"id":"3","is_invalid":true}]})");
}

TEST_F(PlatformBlocTest, OneAccountsFailureNoLongerEndsTheCheck)
{
    // Bilibili answers a logged-out session with a reply that cannot be read;
    // Weibo's site gives no answer at all, Douyin's neither.
    server_.replyJson("GET", "/x/web-interface/nav",
                      Json{{"code", -101}, {"message", "账号未登录"}, {"data", Json{{"isLogin", false}}}});
    // Connections to this site are refused, so nothing is learnt about account 3. It is neither
    // reported nor counted, which is why the message speaks of two accounts out of three. An
    // answer that arrives but cannot be read, as for account 2, does count as invalid.
    PlatformSites::setAddress(PlatformSite::douyinCreator, test::refusedBaseUrl());
    auto bloc = makeBloc();
    loadFirstPage(*bloc, Json::array({account("1", "zhihu", sealedCookies("ok-1")),
                                      account("2", "bilibili", sealedCookies("s")),
                                      account("3", "douyin", sealedCookies("d"))}));
    check(*bloc);
    ASSERT_EQ(updates().size(), 1u);
    EXPECT_EQ(updates()[0].body,
              R"({"user_cookie_update_batch":[{"id":"2","is_invalid":true},{"id":"1","is_invalid":false}]})")
        << "the unanswered account is left out";
    EXPECT_EQ(bloc->state().checkLoginStatusMsg, Nullable<QString>(QStringLiteral("账号状态检查完成，有效 1 个，失效 1 个")));
}

TEST_F(PlatformBlocTest, TheCheckLogsTheUserFoundButNeverTheLoginCookie)
{
    // Calls the check for one account without a bloc. Both sessions end in the same words, so one
    // search of the log covers the accepted and the rejected cookie.
    PlatformEntity entity = PlatformEntity::fromJson(account("1", "zhihu", sealedCookies("ok-secret-session")));
    EXPECT_TRUE(runTask(checkAccountLogin(entity, cookies_)));
    entity = PlatformEntity::fromJson(account("2", "zhihu", sealedCookies("expired-secret-session")));
    EXPECT_FALSE(runTask(checkAccountLogin(entity, cookies_)));
    // Logged last, so once it has arrived the lines of both checks can be read. They are needed
    // for the search below, which would pass on an empty list.
    logDebug(QStringLiteral("check done"));
    QStringList lines;
    ASSERT_TRUE(test::pumpUntil([&] {
        lines = test::stripAnsi(logs_.lines());
        return lines.contains(QStringLiteral("check done"));
    }));
    EXPECT_TRUE(lines.contains(QStringLiteral("【zhihu:请求平台登录信息结果】 name: 知乎用户, avatar: https://z/a, uid: zu1】")))
        << lines.join(u'\n').toStdString();
    // A session the site does not know is logged with null in place of the user.
    EXPECT_TRUE(lines.contains(QStringLiteral("【zhihu:请求平台登录信息结果】 null】")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("secret-session"))) << line.toStdString();
}

TEST_F(PlatformBlocTest, PagesChosenQuicklyEndOnThePageChosenLast)
{
    auto bloc = makeBloc();
    // Page 2 is slow; the user goes on to page 3 before it came.
    auto gate = std::make_shared<test::ReplyGate>();
    const Json second = ok(page(Json::array({account("2", "zhihu", QString())})));
    const Json third = ok(page(Json::array({account("3", "zhihu", QString())})));
    // Pages count from 0, so index 1 is the second page. Its handler blocks until the gate opens,
    // while the server must still be able to answer the request for the third.
    server_.handle("GET", kAccountsListPath, [gate, second, third](const test::RecordedRequest& r) {
        if (r.param("page") == "1") {
            gate->wait();
            return Reply::json(second);
        }
        return Reply::json(third);
    });
    // The id of the first account shown, or an empty text as long as there is no page or the page
    // is empty. It refers to the bloc without copying the pointer, which keeps the use count below
    // correct.
    const auto shownId = [&] {
        const auto& result = bloc->state().paginationResult;
        return result && !result->items.isEmpty() ? QString::fromStdString(result->items.front().value("id", ""))
                                                  : QString();
    };
    bloc->add(PlatformEventPagination{1, 10, QString(), QString(), {}});
    // The slow request has to be at the server before the second event is added; otherwise the
    // order of the two would be left to chance.
    ASSERT_TRUE(server_.waitForRequestsTo(kAccountsListPath, 1));
    bloc->add(PlatformEventPagination{2, 10, QString(), QString(), {}});
    ASSERT_TRUE(test::pumpUntil([&] { return shownId() == "3"; }));
    gate->open();
    // Work under way holds the bloc. When the count is back to 1 the late answer has been dealt
    // with, and only then does it mean something that page 3 is still shown.
    ASSERT_TRUE(test::pumpUntil([&] { return bloc.use_count() == 1; }));
    EXPECT_EQ(shownId(), "3");
}

TEST_F(PlatformBlocTest, ASlowFirstLoadAnsweredAfterAPageOrASearchLeavesTheirList)
{
    // One case for each way a later request can overtake the first load. `firstRefused` makes the
    // late answer a refusal, which must not put an error over the newer list either.
    struct Case {
        const char* name;
        PlatformEventPagination later;
        bool firstRefused;
        QString shown; // the later request's account
    };
    const Case cases[] = {
        {"another page", {2, 10, QString(), QString(), {}}, false, "page"},
        {"a search", {0, 10, QString(), QStringLiteral("name"), {}}, false, "search"},
        {"another page, the first load refused", {2, 10, QString(), QString(), {}}, true, "page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The waits below count requests from 1, so those of the case before have to go.
        server_.clearRequests();
        auto bloc = makeBloc();
        // Only the first load asks for pages of 50.
        auto gate = std::make_shared<test::ReplyGate>();
        const Json first = c.firstRefused ? refused("服务繁忙") : ok(page(Json::array({account("first", "zhihu", QString())})));
        const Json paged = ok(page(Json::array({account("page", "zhihu", QString())})));
        const Json searched = ok(page(Json::array({account("search", "zhihu", QString())})));
        server_.handle("GET", kAccountsListPath, [gate, first, paged, searched](const test::RecordedRequest& r) {
            // The size tells the requests apart: a first load asks for 50 and is held, page
            // changes ask for 10 and are answered at once. Among those, a name to search for
            // selects the other account.
            if (r.param("size") == "50") {
                gate->wait();
                return Reply::json(first);
            }
            return Reply::json(r.param("username").empty() ? paged : searched);
        });
        // The pointer is captured by reference. A copy inside the lambda would keep the use count
        // at 2, and the wait for 1 would never end.
        const auto shownId = [&bloc] {
            const auto& result = bloc->state().paginationResult;
            return result && !result->items.isEmpty() ? QString::fromStdString(result->items.front().value("id", ""))
                                                      : QString();
        };
        bloc->add(PlatformEventInitial{});
        ASSERT_TRUE(server_.waitForRequestsTo(kAccountsListPath, 1));
        bloc->add(c.later);
        ASSERT_TRUE(test::pumpUntil([&] { return shownId() == c.shown; }));
        gate->open();
        // The late first load has been handled once nothing but this test holds the bloc.
        ASSERT_TRUE(test::pumpUntil([&] { return bloc.use_count() == 1; }));
        EXPECT_EQ(shownId(), c.shown);
        EXPECT_EQ(bloc->state().errorMessage, Nullable<QString>(QString()));
    }
}

TEST_F(PlatformBlocTest, TheCheckReportsAfterThePageClosedButNotForAnotherSignIn)
{
    struct Case {
        const char* name;
        bool otherSignIn; // else the page closes the bloc
        std::size_t reports;
    };
    const Case cases[] = {
        {"the page closes: the report still goes", false, 1},
        {"another user signs in: nothing is reported", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated in each round, because a round may end with another user signed in, whose key
        // would not fit.
        signIn(Json{{"uuid", kAccountsUserId}, {"token", "tok-1"}, {"username", "u"}});
        server_.clearRequests();
        auto bloc = makeBloc();
        loadFirstPage(*bloc, Json::array({account("1", "zhihu", sealedCookies("ok-1"))}));
        // The platform's answer is held while the user leaves.
        auto gate = std::make_shared<test::ReplyGate>();
        // Set after the page is loaded. The check can send its question but gets no answer until
        // the gate opens, which leaves a certain moment for closing the bloc or changing the user.
        server_.handle("GET", kAccountsZhihuPath, [gate](const test::RecordedRequest&) {
            gate->wait();
            return Reply::json(Json{{"name", "知乎用户"}, {"avatar_url", "https://z/a"}, {"uid", "zu1"}});
        });
        bloc->add(PlatformEventValidateLoginStatus{0});
        // The check is under way from here on: its question, with the cookies opened under the
        // first user's key, has arrived.
        ASSERT_TRUE(server_.waitForRequestsTo(kAccountsZhihuPath, 1));
        if (c.otherSignIn)
            signIn(Json{{"uuid", "someone-else"}, {"token", "tok-2"}, {"username", "v"}});
        else
            runTask(bloc->close());
        gate->open();
        // When the check lets go of the bloc it has either sent its report or given it up, so the
        // number of reports is final.
        ASSERT_TRUE(test::pumpUntil([&] { return bloc.use_count() == 1; }));
        ASSERT_EQ(updates().size(), c.reports);
        if (c.reports) {
            // The report goes out under the sign-in that started the check.
            EXPECT_EQ(updates()[0].header("Authorization"), "tok-1");
        }
    }
}

TEST(PlatformBlocRecords, PrintedFormsOfTheStateAndTheEvents)
{
    // The two messages of a fresh state are empty texts and print as nothing, while the missing
    // page prints as null. In the events below, too, a value that was not given prints as null.
    EXPECT_EQ(toString(PlatformState{}),
              "PlatformState(paginationResult: null, errorMessage: , checkLoginStatus: false, checkLoginStatusMsg: )");
    EXPECT_EQ(toString(PlatformEventDeletePlatform{QStringLiteral("7"), 0}), "PlatformEvent.deletePlatform(id: 7, page: 0)");
    EXPECT_EQ(toString(PlatformEventInitial{}), "PlatformEvent.initial(page: null)");
    EXPECT_EQ(toString(PlatformEventPagination{2, 50, QStringLiteral("zhihu"), {}, QStringLiteral("1")}),
              "PlatformEvent.pagination(page: 2, size: 50, platform: zhihu, username: null, invalid: 1)");
    EXPECT_EQ(toString(PlatformEventValidateLoginStatus{3}), "PlatformEvent.validateLoginStatus(page: 3)");
    // Both carry page 0, so it is the kind of event alone that makes them unequal.
    EXPECT_NE(PlatformEvent(PlatformEventInitial{0}), PlatformEvent(PlatformEventValidateLoginStatus{0}));
}

} // namespace
} // namespace mofan
