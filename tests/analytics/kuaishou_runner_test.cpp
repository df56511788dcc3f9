// The Kuaishou data runner against the loopback server standing in for the
// Kuaishou creator site, the outside signing service and the API: the bodies
// exactly as signed and sent, the one signature of the two home requests, the
// paging by cursor from the start of the six-day window, the words of each
// work, and the failure lines.
#include "analytics/runners/kuaishou_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"
#include "core/sites/signing_service.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Kuaishou's times are in milliseconds.
constexpr std::int64_t kKuaishouRecent = kRecentWorkSecs * 1000;
constexpr std::int64_t kKuaishouOld = kOldWorkSecs * 1000;

constexpr const char* kKuaishouUserPath = "/rest/v2/creator/pc/authority/account/current";
constexpr const char* kKuaishouInfoPath = "/rest/cp/creator/pc/home/infoV2";
constexpr const char* kKuaishouIncomePath = "/rest/cp/creator/pc/home/account/overviewV2";
constexpr const char* kKuaishouWorksPath = "/rest/cp/works/v2/video/pc/photo/list";
constexpr const char* kKuaishouSignPath = "/Sign/GetSign";

Json kuaishouWork(const std::string& id, std::int64_t uploaded = kKuaishouRecent)
{
    return Json {{"commentCount", 2},   {"durationSecond", 30}, {"likeCount", 5},
                 {"photoStatus", 0},    {"playCount", 100},     {"publishCoverUrl", "https://k/" + id + ".jpg"},
                 {"title", "快手" + id}, {"uploadTime", uploaded}, {"workId", id}};
}

Json kuaishouWorksAnswer(Json list, const std::string& nextCursor)
{
    return Json {{"currentTime", 1741320000000},
                 {"data", {{"list", std::move(list)}, {"nextCursor", nextCursor}, {"total", 99}}},
                 {"message", "成功"},
                 {"result", 1}};
}

std::string kuaishouDigest(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
}

class KuaishouRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    void SetUp() override
    {
        answerAnalyticsCalls();
        server_.replyJson("POST", kKuaishouUserPath,
                          Json {{"result", 1}, {"message", "成功"}, {"data", {{"userName", "快手号"}, {"userId", 42}}}});
        server_.replyJson("POST", kKuaishouInfoPath,
                          Json {{"result", 1},
                                {"data", {{"likeCnt", 88}, {"userName", "快手号"}, {"fansCnt", 321}, {"userId", 42},
                                          {"followCnt", 1}, {"desc", ""}}}});
        server_.replyJson("POST", kKuaishouIncomePath,
                          Json {{"result", 1}, {"data", {{"incomes", 12.5}, {"ksCoin", 0}, {"diamond", 3}}}});
        // The service signs with the digest it is given, so each body text has
        // a signature of its own.
        server_.handle("POST", kKuaishouSignPath, [](const RecordedRequest& request) {
            return Reply::json(Json {{"signature", "sig-" + request.json().at("cookie").get<std::string>().substr(0, 8)}});
        });
    }

    void run(QList<AnalyticsTask> tasks, QString cookies = {})
    {
        if (cookies.isEmpty())
            cookies = storedCookies({{"userId", "42"}, {"kuaishou.web.cp.api_ph", "abc123"}});
        const AnalyticsAccount account {7, "ks", "kuaishou", cookies};
        auto runner = std::make_shared<KuaishouRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runAccount() { run({AnalyticsTask {7, "account"}}); }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }

    void replyWorks(const Json& answer) { server_.replyJson("POST", kKuaishouWorksPath, answer); }
    std::vector<RecordedRequest> worksRequests() const { return server_.requestsTo(kKuaishouWorksPath); }
    static std::string signatureOf(const RecordedRequest& request)
    {
        const std::string prefix = "?__NS_sig3=";
        const std::size_t at = request.target.find(prefix);
        return at == std::string::npos ? "<none>" : request.target.substr(at + prefix.size());
    }
};

TEST_F(KuaishouRunnerTest, ReportsFansIncomeAndLikesFromTheTwoHomeAnswers)
{
    EXPECT_EQ(msTakenBy([this] { runAccount(); }), TaskRunner::kHomeReportPauseMs);
    EXPECT_EQ(homeReportText(), R"({"platform_id":7,"scopes":["fans","earnings","diggs"],"values":["321","12.5","88"]})");
    const auto user = server_.requestsTo(kKuaishouUserPath).at(0);
    EXPECT_EQ(user.body, R"({"kuaishou.web.cp.api_ph":"abc123"})");
    EXPECT_EQ(user.header("cookie"), "userId=42; kuaishou.web.cp.api_ph=abc123");
    EXPECT_EQ(user.header("X-Requested-With"), "XMLHttpRequest");
    EXPECT_EQ(user.header("Referer"), server_.baseUrl().toStdString() + "/profile");
    EXPECT_EQ(user.header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(user.target, kKuaishouUserPath);
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "KuaishouRunner【7】run");
    EXPECT_TRUE(lines.contains(R"(TaskRunner: getUserInfo: {"code":0,"msg":"success","data":{"userName":"快手号","userId":42}})"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("KuaishouRunner【7】: run 【account】 task"));
    EXPECT_EQ(lines.last(), "KuaishouRunner【7】: run end");
}

TEST_F(KuaishouRunnerTest, BothHomeRequestsCarryTheOneSignatureOfTheirBody)
{
    const std::string body = R"({"kuaishou.web.cp.api_ph":"abc123"})";
    runAccount();
    const auto signs = server_.requestsTo(kKuaishouSignPath);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].body, R"({"url":"","cookie":")" + kuaishouDigest(body)
                                 + R"(","signType":"browser","signCommand":"kuaishou"})");
    EXPECT_EQ(signs[0].header("Content-Type"), "application/json");
    const auto info = server_.requestsTo(kKuaishouInfoPath).at(0);
    const auto income = server_.requestsTo(kKuaishouIncomePath).at(0);
    EXPECT_EQ(signatureOf(info), "sig-" + kuaishouDigest(body).substr(0, 8));
    EXPECT_EQ(signatureOf(income), signatureOf(info));
    EXPECT_EQ(info.body, body);
    EXPECT_EQ(income.body, body);
    EXPECT_EQ(info.header("referer"), server_.baseUrl().toStdString() + "/profile");
    EXPECT_EQ(info.header("Origin"), server_.baseUrl().toStdString());
    EXPECT_EQ(info.header("X-Requested-With"), "XMLHttpRequest");
    EXPECT_TRUE(logLines().join('\n').contains("快手签名请求结果: {\"signature\":\"sig-"));

    // The same body text later is signed from the cache.
    server_.clearRequests();
    runAccount();
    EXPECT_EQ(server_.requestCount(kKuaishouSignPath), 0u);
    EXPECT_EQ(signatureOf(server_.requestsTo(kKuaishouIncomePath).at(0)), "sig-" + kuaishouDigest(body).substr(0, 8));
}

TEST_F(KuaishouRunnerTest, ASigningServiceThatIsDownLeavesTheSignatureEmpty)
{
    SigningService::set(refusedBaseUrl());
    run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
    ASSERT_EQ(server_.requestCount(kKuaishouInfoPath), 1u);
    EXPECT_EQ(server_.requestsTo(kKuaishouInfoPath)[0].target, std::string(kKuaishouInfoPath) + "?__NS_sig3=");
    EXPECT_EQ(server_.requestsTo(kKuaishouIncomePath)[0].target, std::string(kKuaishouIncomePath) + "?__NS_sig3=");
    EXPECT_EQ(worksRequests().at(0).target, std::string(kKuaishouWorksPath) + "?__NS_sig3=");
    EXPECT_TRUE(homeReport());
    EXPECT_TRUE(logLines().join('\n').contains("快手签名异常: ")) << logLines().join('\n').toStdString();
}

TEST_F(KuaishouRunnerTest, AFailedHomeAnswerSendsNoHomeReportWithItsLine)
{
    const std::pair<const char*, const char*> cases[] = {{kKuaishouInfoPath, "请求用户信息失败"},
                                                         {kKuaishouIncomePath, "请求收入信息失败"}};
    for (const auto& [path, error] : cases) {
        SetUp();
        server_.reply("POST", path, Reply::json(Json {{"result", 500}}, 500));
        server_.clearRequests();
        log_.clear();
        runAccount();
        EXPECT_FALSE(homeReport()) << error;
        const QString line = QStringLiteral("KuaishouRunner【7】: reportedUserHomeData failed: ") + QString::fromUtf8(error);
        EXPECT_TRUE(logLines().contains(line)) << logLines().join('\n').toStdString();
    }
}

TEST_F(KuaishouRunnerTest, FiguresTheHomeAnswersLeaveOutAreNull)
{
    server_.replyJson("POST", kKuaishouInfoPath, Json {{"result", 1}, {"data", {{"likeCnt", 88}}}});
    server_.replyJson("POST", kKuaishouIncomePath, Json {{"result", 1}, {"data", {{"incomes", "7.00"}}}});
    runAccount();
    ASSERT_TRUE(homeReport());
    EXPECT_EQ((*homeReport())["values"], Json::array({"null", "7.00", "88"}));
}

TEST_F(KuaishouRunnerTest, ARefusedLoginSaysWhyAndIsInvalidatedBeforeTheRunEnds)
{
    struct Case {
        Reply reply;
        const char* line;
        // Only an answer that was read writes the outcome line.
        const char* outcome;
    };
    const Case cases[] = {
        {Reply::json(Json {{"result", 109}, {"message", "登录已过期"}}), "KuaishouRunner【7】: getUserInfo failed: 登录已过期",
         R"(TaskRunner: getUserInfo: {"code":109,"msg":"登录已过期","data":null})"},
        {Reply::text("<html>", 200, "text/html"), "KuaishouRunner【7】: getUserInfo failed: ", nullptr},
        {Reply::json(Json {{"message", "无结果"}}), "KuaishouRunner【7】: getUserInfo failed: ", nullptr},
    };
    for (const Case& c : cases) {
        server_.reply("POST", kKuaishouUserPath, c.reply);
        server_.clearRequests();
        log_.clear();
        run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
        EXPECT_TRUE(invalidatedOnce()) << c.line;
        EXPECT_EQ(server_.requestCount(kKuaishouInfoPath), 0u) << c.line;
        EXPECT_TRUE(worksRequests().empty()) << c.line;
        const QStringList lines = logLines();
        EXPECT_EQ(lines.filter(QString::fromUtf8(c.line)).size(), 1) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains("run 【")) << c.line;
        EXPECT_FALSE(lines.contains("KuaishouRunner【7】: run end")) << c.line;
        if (c.outcome)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(c.outcome))) << lines.join('\n').toStdString();
        else
            EXPECT_FALSE(lines.join('\n').contains("TaskRunner: getUserInfo: ")) << c.line;
    }
}

TEST_F(KuaishouRunnerTest, ACookieWithoutTheCreatorTokenGetsAFreshOneInEveryBody)
{
    replyWorks(kuaishouWorksAnswer(Json::array({kuaishouWork("a")}), "no_more"));
    run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}}, storedCookies({{"userId", "42"}}));
    std::vector<std::string> tokens;
    for (const char* path : {kKuaishouUserPath, kKuaishouInfoPath, kKuaishouWorksPath}) {
        const auto requests = server_.requestsTo(path);
        ASSERT_FALSE(requests.empty()) << path;
        tokens.push_back(requests[0].json().at("kuaishou.web.cp.api_ph").get<std::string>());
    }
    for (const std::string& token : tokens) {
        EXPECT_EQ(token.size(), 32u) << token;
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    }
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_NE(tokens[1], tokens[2]);
}

TEST_F(KuaishouRunnerTest, SendsTheWorksBodyByteForByteAndPagesByNextCursor)
{
    server_.handle("POST", kKuaishouWorksPath, [](const RecordedRequest& request) {
        const std::string cursor = request.json().at("cursor").get<std::string>();
        if (cursor == "9007199254740991")
            return Reply::json(kuaishouWorksAnswer(Json::array({kuaishouWork("a")}), "c-2"));
        return Reply::json(kuaishouWorksAnswer(Json::array({kuaishouWork("b")}), "no_more"));
    });
    runContents();
    const auto requests = worksRequests();
    ASSERT_EQ(requests.size(), 2u);
    // 2025-03-01 00:00 in Shanghai: six days before the 7th.
    EXPECT_EQ(requests[0].body, R"({"queryType":"0","cursor":"9007199254740991","startTime":1740758400000,)"
                                R"("endTime":9007199254740991,"limit":30,"kuaishou.web.cp.api_ph":"abc123"})");
    EXPECT_EQ(requests[1].json().at("cursor"), "c-2");
    EXPECT_EQ(signatureOf(requests[0]), "sig-" + kuaishouDigest(requests[0].body).substr(0, 8));
    EXPECT_NE(signatureOf(requests[1]), signatureOf(requests[0]));
    EXPECT_EQ(requests[0].header("referer"), server_.baseUrl().toStdString() + "/article/manage/video");
    EXPECT_EQ(requests[0].header("Origin"), server_.baseUrl().toStdString());
    EXPECT_EQ(reportedWorks().size(), 2u);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("TaskRunner: run AccountContents task"));
    EXPECT_TRUE(lines.join('\n').contains("ContentList: {\"currentTime\""));
}

TEST_F(KuaishouRunnerTest, NoMoreOnTheFirstPageReadsNoSecondOne)
{
    replyWorks(kuaishouWorksAnswer(Json::array({kuaishouWork("a")}), "no_more"));
    runContents();
    EXPECT_EQ(worksRequests().size(), 1u);
    ASSERT_TRUE(contentReport());
}

TEST_F(KuaishouRunnerTest, TheStartTimeIsLocalMidnightSixDaysBeforeToday)
{
    clock_->setNow(QDateTime(QDate(2025, 3, 10), QTime(0, 30), QTimeZone("Asia/Shanghai")));
    replyWorks(kuaishouWorksAnswer(Json::array(), "no_more"));
    runContents();
    ASSERT_EQ(worksRequests().size(), 1u);
    const QDateTime march4(QDate(2025, 3, 4), QTime(0, 0), QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(worksRequests()[0].json().at("startTime").get<std::int64_t>(), march4.toMSecsSinceEpoch());
}

TEST_F(KuaishouRunnerTest, NothingRecentStillReportsEveryScope)
{
    for (const Json& works : {Json::array(), Json::array({kuaishouWork("old", kKuaishouOld)})}) {
        replyWorks(kuaishouWorksAnswer(works, "c-2"));
        server_.clearRequests();
        runContents();
        EXPECT_EQ(worksRequests().size(), 1u) << works.dump();
        EXPECT_TRUE(reportsNoWorks(R"(["title","cover","pubtime","comments","diggs","views","cvisibility","ctype",)"
                                   R"("openurl"])"))
            << works.dump();
    }
}

TEST_F(KuaishouRunnerTest, MapsEachWorkWithItsVisibilityTypeAndLink)
{
    struct Case {
        Json photoStatus;
        bool video;
        const char* cvisibility;
        const char* ctype;
    };
    const Case cases[] = {
        {0, true, "public", "video"}, {1, true, "oneself", "video"}, {3, false, "friendly", "article"},
        {2, true, "2", "video"},      {nullptr, true, "", "video"},
    };
    Json works = Json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Json work = kuaishouWork("w" + std::to_string(i));
        if (cases[i].photoStatus.is_null())
            work.erase("photoStatus");
        else
            work["photoStatus"] = cases[i].photoStatus;
        if (!cases[i].video)
            work.erase("durationSecond");
        works.push_back(work);
    }
    Json idless = kuaishouWork("x");
    idless.erase("workId");
    works.push_back(idless);
    replyWorks(kuaishouWorksAnswer(works, "no_more"));
    runContents();
    const auto reported = reportedWorks();
    ASSERT_EQ(reported.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& work = reported[i];
        EXPECT_EQ(work.at("cvisibility"), cases[i].cvisibility) << i;
        EXPECT_EQ(work.at("ctype"), cases[i].ctype) << i;
    }
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"w0","values":["快手w0","https://k/w0.jpg","2025-03-06 12:00:00","2","5","100","public",)"
              R"("video",")" + server_.baseUrl().toStdString()
                  + R"(/short-video/w0?utm_source=video&utm_medium=video&utm_campaign=video"]})");
}

TEST_F(KuaishouRunnerTest, MissingCountsAreNull)
{
    Json bare = kuaishouWork("bare");
    for (const char* key : {"commentCount", "likeCount", "playCount", "title", "publishCoverUrl"})
        bare.erase(key);
    replyWorks(kuaishouWorksAnswer(Json::array({bare}), "no_more"));
    runContents();
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"bare","values":["","","2025-03-06 12:00:00","null","null","null","public","video",")"
                  + server_.baseUrl().toStdString()
                  + R"(/short-video/bare?utm_source=video&utm_medium=video&utm_campaign=video"]})");
}

TEST_F(KuaishouRunnerTest, AFailedPageStopsThePagingAndReportsWhatCame)
{
    Json wrongKind = kuaishouWork("bad");
    wrongKind["likeCount"] = "many";
    Json withoutCursor = kuaishouWorksAnswer(Json::array({kuaishouWork("c")}), "x");
    withoutCursor["data"].erase("nextCursor");
    struct Case {
        Reply second;
        const char* label;
    };
    const Case cases[] = {
        {Reply::text("busy", 500), "status 500"},
        {Reply::json(kuaishouWorksAnswer(Json::array({wrongKind}), "no_more")), "wrong kind"},
        {Reply::json(withoutCursor), "no nextCursor"},
        {Reply::text("not json", 200), "no JSON"},
    };
    for (const Case& c : cases) {
        const Reply second = c.second;
        server_.handle("POST", kKuaishouWorksPath, [second](const RecordedRequest& request) {
            if (request.json().at("cursor") == "9007199254740991")
                return Reply::json(kuaishouWorksAnswer(Json::array({kuaishouWork("first")}), "c-2"));
            return second;
        });
        server_.clearRequests();
        runContents();
        EXPECT_EQ(worksRequests().size(), 2u) << c.label;
        EXPECT_EQ(reportedIds(), (std::vector<std::string> {"first"})) << c.label;
    }
}

TEST_F(KuaishouRunnerTest, AWorksAnswerWithoutDataDropsTheReportWithItsDebugLine)
{
    replyWorks(Json {{"currentTime", 1}, {"message", "成功"}, {"result", 1}});
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_EQ(logLines().filter("TaskRunner: reportedContentList error: ").size(), 1)
        << logLines().join('\n').toStdString();
}

TEST_F(KuaishouRunnerTest, StopsAfterAHundredPages)
{
    server_.handle("POST", kKuaishouWorksPath, [](const RecordedRequest& request) {
        const std::string cursor = request.json().at("cursor").get<std::string>();
        return Reply::json(kuaishouWorksAnswer(Json::array({kuaishouWork("w" + cursor)}), cursor + "1"));
    });
    runContents();
    EXPECT_EQ(worksRequests().size(), 100u);
    EXPECT_EQ(reportedWorks().size(), 100u);
}

} // namespace
