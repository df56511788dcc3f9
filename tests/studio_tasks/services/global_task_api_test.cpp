// The task endpoints against the loopback server: the list's parameters,
// each operation's request and the text of a refusal.
#include "studio_tasks/services/global_task_api.h"

#include "studio_tasks/task_test_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {


// Each test gets a new service object. This matters because the object keeps the sign-in of its
// first client, as the token test below shows.
class GlobalTaskApiTest : public StudioTestEnv {
protected:
    GlobalTaskApi api_;
};

TEST_F(GlobalTaskApiTest, TheListSendsItsParametersInOrder)
{
    server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array()}}));
    GlobalTaskQuery all;
    all.page = 3;
    // The size given here is 7, yet the expected request still asks for 50, so the page size is
    // not taken from the query.
    all.pageSize = 7;
    all.status = GlobalTaskStatus::inProgress;
    all.type = TaskType::design;
    all.priority = TaskPriority::urgent;
    all.complexity = TaskComplexity::simple;
    all.assignedStudioId = QStringLiteral("s 1");
    all.search = QStringLiteral("a&b=c");
    all.isPrimaryModel = false;
    GlobalTaskQuery emptySearch;
    // The search is set but empty, which differs from not being set at all. Both must leave the
    // parameter out.
    emptySearch.search = QString();
    struct Case {
        const char* name;
        GlobalTaskQuery query;
        std::string target;
    };
    // The values contain characters with a meaning in a query: the space becomes %20, & becomes
    // %26 and = becomes %3D. Left as they are, the & would split the search into two parameters.
    const Case cases[] = {
        {"default", GlobalTaskQuery{}, "?page=0&page_size=50"},
        {"empty search left out", emptySearch, "?page=0&page_size=50"},
        {"every filter", all,
         "?page=3&page_size=50&status=in_progress&type=design&priority=urgent&complexity=simple"
         "&assigned_studio_id=s%201&search=a%26b%3Dc&is_primary_model=false"},
    };
    for (const Case& c : cases) {
        runTask(api_.fetchTaskPage(c.query));
        // The whole target is compared, so the order of the parameters is checked along with their
        // values.
        EXPECT_EQ(server_.lastRequest().target, kTasksPath + c.target) << c.name;
    }
    // The last case was the one with every filter, and the server decodes its search back to the
    // original text.
    EXPECT_EQ(server_.lastRequest().param("search"), "a&b=c");
}

TEST_F(GlobalTaskApiTest, EachOperationSendsItsRequest)
{
    // The slash in the id must be sent as %2F, or the id would look like two parts of the path.
    // The replies are registered under the decoded path, while the target checks see the raw one.
    const Json task{{"id", "t/1"}, {"title", "任务"}};
    server_.replyJson("GET", kTasksPath + "/t/1", ok(task));
    // The replies to the change of status, the start and the deletion carry null data, so these
    // operations must succeed without it.
    server_.replyJson("PUT", kTasksPath + "/t/1/status", ok(nullptr));
    server_.replyJson("POST", kTasksPath + "/t/1/start", ok(nullptr));
    server_.replyJson("DELETE", kTasksPath + "/t/1", ok(nullptr));

    EXPECT_EQ(runTask(api_.fetchTask("t/1")).title, "任务");
    EXPECT_EQ(server_.lastRequest().target, kTasksPath + "/t%2F1");
    runTask(api_.changeTaskStatus("t/1", GlobalTaskStatus::paused));
    EXPECT_EQ(server_.lastRequest().method, "PUT");
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"status", "paused"}}));
    runTask(api_.startTask("t/1"));
    EXPECT_EQ(server_.lastRequest().method, "POST");
    // Starting has nothing to send but still posts an empty JSON object as its body.
    EXPECT_EQ(server_.lastRequest().json(), Json::object());
    runTask(api_.deleteTask("t/1"));
    EXPECT_EQ(server_.lastRequest().method, "DELETE");
    EXPECT_EQ(server_.lastRequest().target, kTasksPath + "/t%2F1");
}

TEST_F(GlobalTaskApiTest, TheClientIsMadeOncePerServiceObject)
{
    server_.replyJson("GET", kTasksPath + "/t1", ok(Json{{"id", "t1"}}));
    runTask(api_.fetchTask("t1"));
    // Signing in again changes the stored token between two calls on the same service object.
    signIn(Json{{"uuid", "u-2"}, {"token", "second-token"}});
    runTask(api_.fetchTask("t1"));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), kToken) << "the first token is kept";
    // A service made after the second sign-in sends the new token. Code that keeps a service
    // object across a change of account goes on sending the old one.
    GlobalTaskApi next;
    runTask(next.fetchTask("t1"));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "second-token");
}

TEST_F(GlobalTaskApiTest, ARefusalIsWrappedInTheOperationsText)
{
    // The server's message M is wrapped in an exception, whose printed text is then appended to
    // the operation's own. That is why "Exception: " appears twice.
    server_.replyJson("DELETE", kTasksPath + "/t1", refused("M"));
    EXPECT_EQ(failureOf(api_.deleteTask("t1")), "Exception: 删除全局任务失败: Exception: M");
    // A successful reply without data is still a failure for this call, which has to return a
    // task. Its own text is wrapped in the same way and so appears twice.
    server_.replyJson("GET", kTasksPath + "/t1", ok(nullptr));
    EXPECT_EQ(failureOf(api_.fetchTask("t1")), "Exception: 获取全局任务详情失败: Exception: 获取全局任务详情失败");
}

} // namespace
