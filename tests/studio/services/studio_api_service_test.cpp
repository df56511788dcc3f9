// The studio endpoints against the loopback server: what each call sends,
// the client it sends with, and the text of every kind of failure.
#include "studio/services/studio_api_service.h"

#include "studio/studio_test_env.h"

#include "core/api/service_error.h"
#include "core/user/current_user.h"
#include "records/text.h"
#include "support/console_capture.h"

#include <functional>

using namespace mofan;
using namespace mofan::test;

namespace {

// Both services are made anew for each test, and a service keeps the token it first sent with.
// Tests that change the stored user therefore create a local service afterwards instead of reusing
// `service_`.
class StudioApiServiceTest : public StudioTestEnv {
protected:
    // The total is fixed at 1 whatever the list holds, even for an empty one, so tests using this
    // helper check the items and the request but not the total.
    static Json page(Json studios) { return ok(Json{{"studios", std::move(studios)}, {"total_count", 1}}); }

    StudioApiServiceImpl service_;
    AvailableVirtualHumanApi available_;
};

TEST_F(StudioApiServiceTest, TheStudioListSendsItsPageWithTheCommonHeaders)
{
    // The reply is registered for the path without its query; the recorded target includes the
    // query, which is how the paging is checked.
    server_.replyJson("GET", kStudiosPath, page(Json::array({studioJson("s1")})));

    const StudioListPage result = runTask(service_.fetchStudios(0, 20));

    ASSERT_EQ(result.studios.size(), 1);
    EXPECT_EQ(result.studios[0].id, "s1");
    const auto request = server_.lastRequest();
    // Page numbers start at zero and go out unchanged.
    EXPECT_EQ(request.target, kStudiosPath + "?page=0&page_size=20");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), kToken);
    // Only its presence is checked, so a change of version does not break the test.
    EXPECT_FALSE(request.header("App-Version").empty());
    EXPECT_EQ(request.header("App-Platform"), "windows");
}

TEST_F(StudioApiServiceTest, WithoutAStoredUserTheEmptyTokenIsStillSent)
{
    PreferencesKeyValueStore store;
    // The stored user has to be gone before the service below is created and used, because the
    // token comes from that record.
    runTask(store.remove(QString::fromLatin1(kStoredUserKey)));
    server_.replyJson("GET", kStudiosPath, page(Json::array()));

    StudioApiServiceImpl fresh;
    runTask(fresh.fetchStudios(1, 20));

    // The test server drops empty header lines; that the empty value still
    // goes out is the client's own rule (tests/core/api).
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "");
    // Asks the factory directly: a missing user gives a client with an empty token, not an error.
    EXPECT_EQ(runTask(createTokenApiClient()).token(), "") << "made without throwing";
}

TEST_F(StudioApiServiceTest, TheClientIsMadeOncePerServiceObject)
{
    server_.replyJson("GET", kStudiosPath, page(Json::array()));
    runTask(service_.fetchStudios(0, 20));
    // The stored user changes between two calls of the same service object, so the next request
    // shows whether the token is read again.
    signIn(Json{{"uuid", "u-2"}, {"token", "second-token"}});

    runTask(service_.fetchStudios(1, 20));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), kToken) << "the first token is kept";
    // Only a new object picks up the second user's token, so a service must not be kept across a
    // change of user.
    StudioApiServiceImpl next;
    runTask(next.fetchStudios(0, 20));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "second-token") << "a new page reads it again";
}

TEST_F(StudioApiServiceTest, AvailableVirtualHumansAskOnlyForANonEmptySearch)
{
    // An empty list with a total of 4 shows that the total is taken from the reply and not counted
    // from the items.
    server_.replyJson("GET", kAvailablePath, ok(Json{{"virtual_humans", Json::array()}, {"total", 4}}));

    // A null search text leaves the parameter out entirely instead of sending it empty.
    const AvailableVirtualHumanPage empty = runTask(available_.fetchAvailableVirtualHumans(2, QString()));
    EXPECT_EQ(server_.lastRequest().target, kAvailablePath + "?page=2&page_size=20&available_only=true");
    EXPECT_EQ(empty.total, 4);
    EXPECT_EQ(empty.pageSize, 20);

    runTask(available_.fetchAvailableVirtualHumans(2, QStringLiteral("abc")));
    EXPECT_EQ(server_.lastRequest().target,
              kAvailablePath + "?page=2&page_size=20&search_query=abc&available_only=true");
}

// Each row of the table is one operation with the exact request it must produce. The server's
// answers only have to be readable enough for the call to finish, since the results are dropped.
TEST_F(StudioApiServiceTest, EachOperationUsesItsMethodPathAndBody)
{
    // The order of the branches matters: the member list is answered first, then every POST, then
    // deletions and status changes with null data. What remains, reading and updating a studio,
    // gets a studio.
    server_.handle("*", kStudiosPath + "/*", [](const RecordedRequest& request) {
        if (request.path.ends_with("/members") && request.method == "GET")
            return Reply::json(ok(Json::array({memberJson("m1", "vh1")})));
        if (request.method == "POST")
            return Reply::json(ok(request.path.ends_with("/members") ? memberJson("m2", "vh2") : studioJson("s2")));
        if (request.method == "DELETE" || request.path.ends_with("/status"))
            return Reply::json(ok(nullptr));
        return Reply::json(ok(studioJson("s1")));
    });
    // Creation posts to the bare studios path, which has no further segment for the wildcard to
    // match, so it gets its own reply.
    server_.replyJson("POST", kStudiosPath, ok(studioJson("s3")));
    struct Case {
        // The call is stored as a function because a QCoro task starts as soon as it is created;
        // storing tasks would send every request while the table is being built.
        std::function<QCoro::Task<void>()> call;
        std::string method;
        std::string target;
        std::string body;
    };
    // Turns a task with any result into one without, so all rows fit a single type. The task is
    // taken by value and so lives in the coroutine's frame until it is done, and the lambda has no
    // captures that could go out of scope.
    const auto drop = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    UpdateStudioRequest update;
    // Only the description is set, so the name is missing from the expected body, while the
    // settings still go out with their defaults. Creation differs: there an unset cover is sent as
    // null.
    update.description = QStringLiteral("新");
    const Case cases[] = {
        {[&] { return drop(service_.fetchStudio("s1")); }, "GET", kStudiosPath + "/s1", ""},
        {[&] { return drop(service_.fetchStudioMembers("s1")); }, "GET", kStudiosPath + "/s1/members", ""},
        {[&] { return drop(service_.createStudio({QStringLiteral("名"), QStringLiteral("述"), {}, {}, {}})); }, "POST",
         kStudiosPath,
         R"({"name":"名","description":"述","cover_image_url":null,"collaboration_mode":"intelligent","settings":{"auto_task_assignment":true,"enable_notifications":true,"allow_member_invites":false,"max_members":10,"custom_settings":{}}})"},
        {[&] { return drop(service_.updateStudio("s1", update)); }, "PUT", kStudiosPath + "/s1",
         R"({"description":"新","settings":{"auto_task_assignment":true,"enable_notifications":true,"allow_member_invites":false,"max_members":10,"custom_settings":{}}})"},
        {[&] { return service_.deleteStudio("s1"); }, "DELETE", kStudiosPath + "/s1", ""},
        {[&] { return service_.clearStudioMembers("s1"); }, "DELETE", kStudiosPath + "/s1/members", ""},
        {[&] { return drop(service_.addStudioMember("s1", {QStringLiteral("vh2"), {}, {}, {}})); }, "POST",
         kStudiosPath + "/s1/members",
         R"({"virtual_human_id":"vh2","nickname":null,"custom_role":null,"permissions":null,"studio_config":null})"},
        {[&] { return service_.removeStudioMember("s1", "m1"); }, "DELETE", kStudiosPath + "/s1/members/m1", ""},
        {[&] { return service_.updateMemberStatus("s1", "m1", AIStudioMemberStatus::offline); }, "PUT",
         kStudiosPath + "/s1/members/m1/status", R"({"status":"offline"})"},
    };
    for (const Case& c : cases) {
        // Each call finishes before the next starts, so the last recorded request belongs to the
        // row being checked.
        runTask(c.call());
        const auto request = server_.lastRequest();
        EXPECT_EQ(request.method, c.method) << c.target;
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body) << c.target;
    }
}

TEST_F(StudioApiServiceTest, IdsGoIntoThePathAsOneEncodedSegment)
{
    server_.handle("GET", kStudiosPath + "/*", [](const RecordedRequest&) { return Reply::json(ok(studioJson("x"))); });

    // Left as it is, this id would add a segment, start a query and then a fragment; encoded, it
    // stays one segment.
    runTask(service_.fetchStudio("a/b?c#d"));
    EXPECT_EQ(server_.lastRequest().target, kStudiosPath + "/a%2Fb%3Fc%23d");

    const std::size_t before = server_.requestCount();
    // Encoding cannot help here, since dots are not escaped and two of them mean the parent path,
    // so the id is refused.
    EXPECT_EQ(failureOf(service_.fetchStudio("..")), "Exception: 获取工作室详情失败: Exception: 无效的路径参数: ..");
    // An empty member id would leave only the members path, whose DELETE clears all members of the
    // studio, so it must stop before sending.
    EXPECT_EQ(failureOf(service_.removeStudioMember("s1", "")),
              "Exception: 从工作室移除虚拟人失败: Exception: 无效的路径参数: ");
    EXPECT_EQ(server_.requestCount(), before) << "nothing sent for an id that names another path";
}

TEST_F(StudioApiServiceTest, FailuresCarryTheOperationsTextAndThePrintedInnerError)
{
    server_.replyJson("POST", kStudiosPath, refused("名称重复"));
    // Caught by hand because two texts are compared: message() has no leading prefix, while what()
    // adds `Exception: ` in front.
    try {
        runTask(service_.createStudio({QStringLiteral("名"), {}, {}, {}, {}}));
        FAIL() << "no failure";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.message(), "创建工作室失败: Exception: 名称重复");
        EXPECT_STREQ(e.what(), "Exception: 创建工作室失败: Exception: 名称重复");
    }

    server_.replyJson("GET", kStudiosPath + "/s1", Json{{"code", 0}, {"data", nullptr}, {"msg", "没有数据"}});
    EXPECT_EQ(failureOf(service_.fetchStudio("s1")), "Exception: 获取工作室详情失败: Exception: 没有数据");
    // With neither data nor a message, the operation's own text stands in for the inner error and
    // so appears twice.
    server_.replyJson("GET", kStudiosPath + "/s1", Json{{"code", 0}, {"msg", ""}});
    EXPECT_EQ(failureOf(service_.fetchStudio("s1")), "Exception: 获取工作室详情失败: Exception: 获取工作室详情失败");

    server_.replyJson("GET", kStudiosPath + "/s1", ok(Json{{"id", "s1"}, {"name", 3}}));
    // The name is a number where text is expected. Only the prefix and the mention of the field
    // are checked, which leaves the parser's exact wording free.
    const QString unreadable = failureOf(service_.fetchStudio("s1"));
    EXPECT_TRUE(unreadable.startsWith("Exception: 获取工作室详情失败: ")) << unreadable.toStdString();
    EXPECT_TRUE(unreadable.contains("name")) << unreadable.toStdString();

    // A single member object is not accepted as a list of one.
    server_.replyJson("GET", kStudiosPath + "/s1/members", ok(Json{{"id", "m1"}}));
    EXPECT_TRUE(failureOf(service_.fetchStudioMembers("s1")).startsWith("Exception: 获取工作室成员列表失败: "));

    // The same kind of reply, without data, that fails a fetch above is a success here.
    server_.replyJson("DELETE", kStudiosPath + "/s1", Json{{"code", 0}, {"msg", ""}});
    EXPECT_EQ(failureOf(service_.deleteStudio("s1")), "") << "a deletion reads no data";
}

TEST_F(StudioApiServiceTest, RemovingAMemberWritesItsStepsInOrder)
{
    // Keeps only the service's own lines, so other console output does not disturb the comparison.
    // The tag with its trailing space is 23 characters long, which is what mid(23) cuts off; both
    // must change together.
    const auto linesOf = [](const ConsoleCapture& console) {
        QStringList lines;
        for (const auto& line : console.lines())
            if (line.text.startsWith("[StudioApiServiceImpl] "))
                lines.append(line.text.mid(23));
        return lines;
    };
    server_.replyJson("DELETE", kStudiosPath + "/s1/members/m1", ok(nullptr));
    {
        // The inner scope ends this capture before the second begins, so the refused removal is
        // compared with its own lines only.
        ConsoleCapture console;
        runTask(service_.removeStudioMember("s1", "m1"));
        EXPECT_EQ(linesOf(console), (QStringList{"开始删除虚拟人成员...", "工作室ID: s1", "成员ID: m1",
                                                 "API URL: " + QString::fromStdString(kStudiosPath) + "/s1/members/m1",
                                                 "发送DELETE请求...", "API响应: success=true, msg=",
                                                 "虚拟人成员删除成功"}));
    }
    server_.replyJson("DELETE", kStudiosPath + "/s1/members/m1", refused("not found"));
    ConsoleCapture console;
    EXPECT_EQ(failureOf(service_.removeStudioMember("s1", "m1")),
              "Exception: 从工作室移除虚拟人失败: Exception: not found");
    // The first five lines, up to the sending of the request, are the same as in the accepted case
    // and are skipped. From there on the refusal is logged as a response, as a failed call and as
    // an exception with its type.
    EXPECT_EQ(linesOf(console).mid(5), (QStringList{"API响应: success=false, msg=not found", "API调用失败: not found",
                                                    "删除虚拟人成员异常: Exception: not found",
                                                    "异常类型: ServiceError"}));
}

TEST_F(StudioApiServiceTest, GenerationReadsTheResultPlainOrWrappedAndNamesEveryFailure)
{
    const std::string path = kStudiosPath + "/auto-generate";
    // The job id is a number here and is read as the text "42". An empty studio object inside the
    // plan is enough for the plan to be accepted.
    const Json result{{"job_id", 42}, {"studio", studioJson("s7")}, {"plan", Json{{"studio", Json::object()}}}};
    AutoGenerateStudioRequest request;
    request.description = QStringLiteral("科技");

    server_.replyJson("POST", path, ok(result));
    const AutoGenerateStudioResult plain = runTask(service_.autoGenerateStudio(request));
    EXPECT_EQ(plain.jobId, "42");
    EXPECT_EQ(server_.lastRequest().json()["description"], "科技");
    // The same result one level deeper, under a second `data`, must parse to an equal value.
    server_.replyJson("POST", path, ok(Json{{"data", result}}));
    EXPECT_EQ(runTask(service_.autoGenerateStudio(request)), plain);

    struct Case {
        Json reply;
        QString failure;
    };
    // The first three replies report success but cannot be parsed, and get the parsing prefix; the
    // other three get the operation's prefix. The row with only a job id lacks both parts yet
    // names the studio, so the studio is checked before the plan.
    const Case cases[] = {
        {ok(Json::array()), "Exception: 数据解析失败: 响应数据格式错误: payload must be a map"},
        {ok(Json{{"studio", studioJson("s7")}}), "Exception: 数据解析失败: plan is required and must be a map"},
        {ok(Json{{"job_id", 1}}), "Exception: 数据解析失败: studio is required and must be a map"},
        {refused("额度不足"), "Exception: 自动生成工作室失败: Exception: 额度不足"},
        {Json{{"code", 0}, {"data", nullptr}, {"msg", "稍后再试"}}, "Exception: 自动生成工作室失败: Exception: 稍后再试"},
        {Json{{"code", 0}, {"data", nullptr}, {"msg", ""}}, "Exception: 自动生成工作室失败: Exception: 自动生成工作室失败"},
    };
    for (const Case& c : cases) {
        server_.replyJson("POST", path, c.reply);
        // All rows share one path and request, so the reply is printed to show which row failed.
        EXPECT_EQ(failureOf(service_.autoGenerateStudio(request)), c.failure) << c.reply.dump();
    }
}

} // namespace
