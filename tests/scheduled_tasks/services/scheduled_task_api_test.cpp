// The seven planned-task calls against the loopback server: paths, queries,
// bodies and headers on the wire, and what each caller gets from successes,
// refusals, malformed data and a signed-out user.
#include "scheduled_tasks/services/scheduled_task_api.h"

#include "scheduled_tasks/scheduled_tasks_test_env.h"

#include "core/api/service_error.h"
#include "support/console_capture.h"
#include "support/scoped_time_zone.h"

#include <string>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the calls signed in and in a zone at UTC+8, where the local clock time and the time written
// with +08:00 read the same.
class ScheduledTaskApiTest : public ScheduledTasksTestEnv {
protected:
    ScheduledTask taskFrom(const Json& map) const { return ScheduledTask::fromJson(map); }

    ScheduledTaskApi api_;
    ScopedTimeZone zone_{"Asia/Shanghai"};
};

// "<none>" when the list could not be had.
QStringList idsOf(const std::optional<QList<ScheduledTask>>& tasks)
{
    // A failed fetch and a day without tasks must stay apart: no value gives one marker entry,
    // while an empty list gives no entries.
    if (!tasks)
        return {QStringLiteral("<none>")};
    QStringList ids;
    for (const ScheduledTask& task : *tasks)
        ids << task.id;
    return ids;
}

TEST_F(ScheduledTaskApiTest, EveryCallSendsTheCommonHeadersToItsPath)
{
    // Seven replies serve eight calls, because deleteRunnerTask and deleteTask post to the same
    // path.
    server_.replyJson("GET", kTodayTasksPath, ok(Json::array()));
    server_.replyJson("GET", kMonthTasksPath, ok(Json::array()));
    server_.replyJson("GET", taskPathOf("t-1"), ok(plannedTaskJson("t-1")));
    server_.replyJson("POST", kCreateTaskPath, ok(plannedTaskJson("t-1")));
    server_.replyJson("POST", taskPathOf("t-1", "/update"), ok(plannedTaskJson("t-1")));
    server_.replyJson("POST", taskPathOf("t-1", "/update-status"), ok(nullptr));
    server_.replyJson("POST", taskPathOf("t-1", "/delete"), ok(nullptr));
    const ScheduledTask task = taskFrom(plannedTaskJson("t-1"));

    runTask(api_.fetchTodayTasks());
    runTask(api_.fetchMonthTasks(QStringLiteral("2025-03")));
    runTask(api_.verifyTaskStatus(QStringLiteral("t-1")));
    runTask(api_.createTask(task));
    runTask(api_.updateTask(task));
    runTask(api_.updateTaskStatus(QStringLiteral("t-1"), TaskStatus::inProgress));
    runTask(api_.deleteRunnerTask(QStringLiteral("t-1")));
    runTask(api_.deleteTask(QStringLiteral("t-1")));

    // Each runTask above ends before the next call starts, so the recorded order is the order of
    // the calls and the indexes below can rely on it.
    const auto requests = server_.requests();
    std::vector<std::string> sent;
    for (const RecordedRequest& request : requests) {
        sent.push_back(request.method + " " + request.target);
        EXPECT_EQ(request.header("Content-Type"), "application/json") << request.target;
        // The token is sent as it stands, with no scheme word in front.
        EXPECT_EQ(request.header("Authorization"), kToken) << request.target;
        EXPECT_EQ(request.header("App-Version"), kAppVersion) << request.target;
        EXPECT_EQ(request.header("App-Platform"), "windows") << request.target;
    }
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "GET /api/v1/ai/today-tasks", "GET /api/v1/ai/tasks?month=2025-03", "GET /api/v1/ai/tasks/t-1",
                        "POST /api/v1/ai/tasks/create", "POST /api/v1/ai/tasks/t-1/update",
                        "POST /api/v1/ai/tasks/t-1/update-status", "POST /api/v1/ai/tasks/t-1/delete",
                        "POST /api/v1/ai/tasks/t-1/delete"}));
    // Stops the test here when a request is missing, since the lines below index up to 7.
    ASSERT_EQ(requests.size(), 8u);
    EXPECT_EQ(requests[3].json(), createTaskBody(task));
    EXPECT_EQ(requests[4].json(), updateTaskBody(task));
    // Compared as raw text, which also fixes the order of the keys and shows that a missing result
    // is sent as an explicit null.
    EXPECT_EQ(requests[5].body, R"({"status":"inProgress","executionResult":null})");
    // A delete names its task in the path alone, yet it still posts an empty object as its body.
    EXPECT_EQ(requests[6].body, "{}");
    EXPECT_EQ(requests[7].body, "{}");
}

TEST_F(ScheduledTaskApiTest, AStatusUpdateSendsTheBareNameAndTheResult)
{
    server_.replyJson("POST", taskPathOf("t-1", "/update-status"), ok(nullptr));
    EXPECT_TRUE(runTask(api_.updateTaskStatus(QStringLiteral("t-1"), TaskStatus::completed,
                                              Json{{"status", "success"}, {"content", "正文"}})));
    // The status goes out as "completed", without the "TaskStatus." prefix of the log form, and
    // the result is nested as an object.
    EXPECT_EQ(server_.lastRequest().json(),
              (Json{{"status", "completed"}, {"executionResult", Json{{"status", "success"}, {"content", "正文"}}}}));

    server_.replyJson("POST", taskPathOf("t-1", "/update-status"), refused("任务不存在"));
    // The runner's status call reports a refusal by returning false and does not throw.
    EXPECT_FALSE(runTask(api_.updateTaskStatus(QStringLiteral("t-1"), TaskStatus::failed)));
}

TEST_F(ScheduledTaskApiTest, AnIdStaysOneSegmentOfThePath)
{
    // One reply covers the paths under the prefix, so a wrongly encoded id is still answered and
    // shows up in the target comparison.
    server_.reply("POST", "/api/v1/ai/*", Reply::json(ok(nullptr)));
    // Characters that would split or end the path are escaped: the slash becomes %2F, the question
    // mark %3F and the hash %23. Other text is escaped by its UTF-8 bytes, and a space becomes
    // %20. "..a" only begins with dots and is no dot segment, so it passes unchanged.
    const std::vector<std::pair<QString, std::string>> cases = {
        {"a/b", "/api/v1/ai/tasks/a%2Fb/delete"},
        {"..a", "/api/v1/ai/tasks/..a/delete"},
        {"x?y#z", "/api/v1/ai/tasks/x%3Fy%23z/delete"},
        {"任务 1", "/api/v1/ai/tasks/%E4%BB%BB%E5%8A%A1%201/delete"},
    };
    for (const auto& [id, target] : cases) {
        SCOPED_TRACE(id.toStdString());
        // Clearing before each row keeps the count of one request tied to that row.
        server_.clearRequests();
        EXPECT_TRUE(runTask(api_.deleteRunnerTask(id)));
        ASSERT_EQ(server_.requestCount(), 1u);
        EXPECT_EQ(server_.lastRequest().target, target);
    }

    // Dot segments would leave the task's path even when encoded.
    server_.clearRequests();
    ConsoleCapture console;
    // The empty id is refused along with the dot segments. Each call reports it in its own way:
    // deleteRunnerTask gives false, verifyTaskStatus gives null and deleteTask throws.
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(runTask(api_.deleteRunnerTask(id)));
        EXPECT_TRUE(runTask(api_.verifyTaskStatus(id)).isNull());
        EXPECT_THROW(runTask(api_.deleteTask(id)), ServiceError);
    }
    // The bad ids must be caught before anything is sent, not by an answer from the server.
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(console.texts().contains("删除任务出错: Exception: 无效的任务ID: .."));
}

struct TodayCase {
    const char* name;
    Json reply;
    QStringList ids;
    QStringList console;
};

TEST_F(ScheduledTaskApiTest, TodaysTasksKeepWhatReadsAndNeverFail)
{
    Json malformed = plannedTaskJson("t-2");
    malformed.erase("scheduledTime");
    // A successful answer without a list counts as an empty day, while a refusal or an unreadable
    // body gives no list. Within a list, an object that cannot be read is dropped with a console
    // line, and an element that is not an object is dropped silently. So of three tasks with the
    // second malformed, t-1 and t-3 remain.
    const std::vector<TodayCase> cases = {
        {"data null", ok(nullptr), {}, {}},
        {"data an object", ok(plannedTaskJson("t-1")), {}, {}},
        {"one malformed of three",
         ok(Json::array({plannedTaskJson("t-1"), malformed, plannedTaskJson("t-3")})),
         {"t-1", "t-3"},
         {"解析任务数据出错: JSON member \"scheduledTime\" is missing"}},
        {"elements that are not objects", ok(Json::array({7, plannedTaskJson("t-1"), "t-2"})), {"t-1"}, {}},
        {"refused", refused("服务繁忙"), {"<none>"}, {"获取任务失败-API请求失败"}},
        {"not JSON", Json("<html>"), {"<none>"}, {"获取任务失败-API请求失败"}},
    };
    for (const TodayCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply.is_string())
            server_.reply("GET", kTodayTasksPath, Reply::text(c.reply.get<std::string>()));
        else
            server_.replyJson("GET", kTodayTasksPath, c.reply);
        // A fresh capture per row, so that the rows with an empty console list really show that
        // nothing was printed.
        ConsoleCapture console;
        EXPECT_EQ(idsOf(runTask(api_.fetchTodayTasks())), c.ids);
        EXPECT_EQ(console.texts(), c.console);
    }
}

TEST_F(ScheduledTaskApiTest, RunnerCallsTurnAMissingServerIntoTheirConsoleLine)
{
    // Points the calls at an address that refuses connections, so they fail in the transport and
    // not with an answer.
    settings_->setBaseUrl(refusedBaseUrl());
    ConsoleCapture console;
    EXPECT_FALSE(runTask(api_.fetchTodayTasks()).has_value());
    EXPECT_TRUE(runTask(api_.verifyTaskStatus(QStringLiteral("t-1"))).isNull());
    EXPECT_FALSE(runTask(api_.updateTaskStatus(QStringLiteral("t-1"), TaskStatus::timeout)));
    EXPECT_FALSE(runTask(api_.deleteRunnerTask(QStringLiteral("t-1"))));
    const QStringList lines = console.texts();
    // Guards the indexes below: four calls must give one line each, in call order. Just the start
    // of each line is compared, which leaves the wording of the network error open.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("获取任务出错: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("验证任务状态出错: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("更新任务状态出错: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("删除任务出错: ")) << lines[3].toStdString();
}

TEST_F(ScheduledTaskApiTest, VerifyingGivesTheServerStatusOrNone)
{
    const std::string path = taskPathOf("t-1");
    // The map has no title, which does not hinder reading the status.
    server_.replyJson("GET", path, ok(Json{{"id", "t-1"}, {"scheduledTime", "2025-03-01T09:30:00Z"}, {"status", "paused"}}));
    EXPECT_EQ(runTask(api_.verifyTaskStatus(QStringLiteral("t-1"))).value(), TaskStatus::paused);

    ConsoleCapture console;
    // Both failures give null but differ in the console: a refusal prints a fixed line, while a
    // success whose data is not an object prints the error that reading it raised.
    server_.replyJson("GET", path, refused("任务不存在"));
    EXPECT_TRUE(runTask(api_.verifyTaskStatus(QStringLiteral("t-1"))).isNull());
    server_.replyJson("GET", path, ok(Json::array()));
    EXPECT_TRUE(runTask(api_.verifyTaskStatus(QStringLiteral("t-1"))).isNull());
    const QStringList lines = console.texts();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "获取任务信息失败");
    EXPECT_TRUE(lines[1].startsWith("验证任务状态出错: ")) << lines[1].toStdString();
}

TEST_F(ScheduledTaskApiTest, AMonthReadsWholeOrFails)
{
    server_.replyJson("GET", kMonthTasksPath,
                      ok(Json::array({plannedTaskJson("t-1"), plannedTaskJson("t-2", "2025-03-20T18:00:00.000+08:00")})));
    const auto month = runTask(api_.fetchMonthTasks(QStringLiteral("2025-03")));
    // The result has two layers: the outer optional is empty when nobody is signed in, and the
    // inner value holds either the list or the server's failure.
    ASSERT_TRUE(month && month->isRight());
    EXPECT_EQ(idsOf(month->value()), (QStringList{"t-1", "t-2"}));
    EXPECT_EQ(server_.lastRequest().param("month"), "2025-03");

    server_.replyJson("GET", kMonthTasksPath, refused("月份格式错误"));
    const auto refusal = runTask(api_.fetchMonthTasks(QStringLiteral("2025-03")));
    ASSERT_TRUE(refusal && refusal->isLeft());
    EXPECT_EQ(refusal->failure().msg, "月份格式错误");

    Json lacking = plannedTaskJson("t-2");
    lacking.erase("scheduledTime");
    // Unlike the list of today, a month is not cut down to what can be read: one bad element, or
    // data that is not a list, throws for the whole month.
    for (const Json& data : {Json::array({plannedTaskJson("t-1"), lacking}), Json::array({plannedTaskJson("t-1"), 3}),
                             Json(nullptr), Json::object()}) {
        SCOPED_TRACE(data.dump());
        server_.replyJson("GET", kMonthTasksPath, ok(data));
        EXPECT_ANY_THROW(runTask(api_.fetchMonthTasks(QStringLiteral("2025-03"))));
    }
}

TEST_F(ScheduledTaskApiTest, CreateSendsTheBodyAndGivesTheServersCopy)
{
    // The draft has an empty id, which must not appear in the body, and the virtual human is set
    // so that an optional value can be followed to the server and back.
    Json draft = plannedTaskJson("");
    draft["virtualHumanId"] = "vh-1";
    Json stored = plannedTaskJson("t-9");
    stored["virtualHumanId"] = "vh-1";
    server_.replyJson("POST", kCreateTaskPath, ok(stored));

    ConsoleCapture console;
    const ScheduledTask created = runTask(api_.createTask(taskFrom(draft)));
    EXPECT_EQ(created.id, "t-9");
    EXPECT_EQ(created.virtualHumanId.value(), "vh-1");
    const Json body = server_.lastRequest().json();
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(body["virtualHumanId"], "vh-1");
    const QStringList lines = console.texts();
    ASSERT_EQ(lines.size(), 2);
    // The log line uses the unquoted text of toString, not JSON.
    EXPECT_EQ(lines[0], "创建任务参数: " + toString(createTaskBody(taskFrom(draft))));
    // The line above builds both sides with toString, so a change there would go unseen; this
    // literal pins the actual text.
    EXPECT_TRUE(lines[0].startsWith("创建任务参数: {title: 计划标题, scheduledTime: 2025-03-01T09:30:00.000+08:00"))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "任务创建成功: t-9");
}

// The store's three changing calls, as tasks without a value.
using PlannedStoreCall = QCoro::Task<> (*)(const ScheduledTaskApi&, const ScheduledTask&);

// Drops the created task, as the callers look just at what is thrown. Both arguments are
// references, so they must live until the coroutine ends; the tests keep them in scope around
// runTask.
QCoro::Task<> plannedCreateCall(const ScheduledTaskApi& api, const ScheduledTask& task)
{
    co_await api.createTask(task);
}

QCoro::Task<> plannedUpdateCall(const ScheduledTaskApi& api, const ScheduledTask& task)
{
    co_await api.updateTask(task);
}

// Takes a whole task to fit the shared signature, although a delete needs its id alone.
QCoro::Task<> plannedDeleteCall(const ScheduledTaskApi& api, const ScheduledTask& task)
{
    co_await api.deleteTask(task.id);
}

// One row per changing call. The refusal is compared with what(), which has the "Exception: "
// prefix; signedOut is compared with message(), which has none.
struct StoreFailureCase {
    const char* name;
    PlannedStoreCall call;
    std::string path;
    const char* refusal;
    const char* signedOut;
};

// Shared by the refusal test and the signed-out test; the table is built once, on first use.
const std::vector<StoreFailureCase>& storeFailureCases()
{
    static const std::vector<StoreFailureCase> cases = {
        {"create", plannedCreateCall, kCreateTaskPath, "Exception: 创建任务失败: 标题重复", "用户未登录，无法创建任务"},
        {"update", plannedUpdateCall, taskPathOf("t-1", "/update"), "Exception: 更新任务失败: 标题重复",
         "用户未登录，无法更新任务"},
        {"delete", plannedDeleteCall, taskPathOf("t-1", "/delete"), "Exception: 删除任务失败: 标题重复",
         "用户未登录，无法删除任务"},
    };
    return cases;
}

// A refusal raises the operation's text with the server's message; a
// success without a task object raises too.
TEST_F(ScheduledTaskApiTest, StoreCallsRaiseAnErrorNamingTheOperation)
{
    const ScheduledTask task = taskFrom(plannedTaskJson("t-1"));
    for (const StoreFailureCase& c : storeFailureCases()) {
        SCOPED_TRACE(c.name);
        server_.replyJson("POST", c.path, refused("标题重复"));
        // Caught by hand because the text of the error matters and not just its type; the failure
        // line catches a call that returns normally.
        try {
            runTask(c.call(api_, task));
            ADD_FAILURE() << "a refusal must raise";
        } catch (const ServiceError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
        // Create and update must read a task from the answer, so a list as data makes them throw.
        // A delete reads no task, so the check does not apply to it.
        if (c.call != plannedDeleteCall) {
            server_.replyJson("POST", c.path, ok(Json::array()));
            EXPECT_THROW(runTask(c.call(api_, task)), JsonReadError);
        }
    }
}

TEST_F(ScheduledTaskApiTest, SignedOutNothingIsSent)
{
    signOut();
    const ScheduledTask task = taskFrom(plannedTaskJson("t-1"));
    ConsoleCapture console;
    EXPECT_FALSE(runTask(api_.fetchTodayTasks()).has_value());
    EXPECT_TRUE(runTask(api_.verifyTaskStatus(QStringLiteral("t-1"))).isNull());
    EXPECT_FALSE(runTask(api_.updateTaskStatus(QStringLiteral("t-1"), TaskStatus::inProgress)));
    EXPECT_FALSE(runTask(api_.deleteRunnerTask(QStringLiteral("t-1"))));
    // An empty optional, and not a failure, stands for the signed-out user here. This call prints
    // nothing, which is why five calls leave four console lines.
    EXPECT_FALSE(runTask(api_.fetchMonthTasks(QStringLiteral("2025-03"))).has_value());
    EXPECT_EQ(console.texts(), (QStringList{"用户未登录，无法获取待处理任务", "用户未登录，无法验证任务状态",
                                            "用户未登录，无法更新任务状态", "用户未登录，无法删除任务"}));

    for (const StoreFailureCase& c : storeFailureCases()) {
        SCOPED_TRACE(c.name);
        // The store's calls throw where the runner's calls above return an empty result, and their
        // message needs no "Exception: " prefix.
        try {
            runTask(c.call(api_, task));
            ADD_FAILURE() << "signed out must raise";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.signedOut));
        }
    }
    // Checked at the end so that it covers the runner's calls, the month list and the three store
    // calls together.
    EXPECT_EQ(server_.requestCount(), 0u);
}

} // namespace
