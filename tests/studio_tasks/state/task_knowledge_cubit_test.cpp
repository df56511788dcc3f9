// The knowledge page's holder against the loopback server: the order it keeps,
// the texts of failures, the artifacts a failure keeps and closing mid-load.
#include "studio_tasks/services/knowledge_api.h"
#include "studio_tasks/state/task_knowledge_cubit.h"

#include "studio_tasks/task_test_env.h"

#include "support/reply_gate.h"
#include "support/scoped_time_zone.h"

#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Tests a TaskKnowledgeCubit that is given a task by loadForTask and then reads that task's
// artifacts; loadTaskKnowledge repeats the read for the task already set. The server lists the
// artifacts oldest first and the holder's state keeps them newest first. Most tests script this
// path, run a load and look at the state; the closing test holds the answer at a gate instead.
const std::string kKnowledgeT1 = "/api/v1/ai/knowledge/tasks/T1/artifacts";

class TaskKnowledgeCubitTest : public StudioTestEnv {
protected:
    static Json artifactJson(const std::string& id, const std::string& created)
    {
        return Json{{"id", id}, {"type", "article_draft"}, {"created_at", created}, {"updated_at", created}};
    }
    // Three artifacts an hour apart, in the order opposite to the one the state must have, so a
    // list passed through unsorted would be noticed.
    static Json threeOldestFirst()
    {
        return Json::array({artifactJson("old", "2025-03-07T08:00:00+08:00"),
                            artifactJson("mid", "2025-03-07T09:00:00+08:00"),
                            artifactJson("new", "2025-03-07T10:00:00+08:00")});
    }
    QStringList ids() const
    {
        QStringList out;
        for (const KnowledgeArtifact& artifact : cubit_->state().artifacts)
            out << artifact.id;
        return out;
    }
    // Sets the task as well as the artifacts, so a test can go on with loadTaskKnowledge alone.
    void loadThree()
    {
        server_.replyJson("GET", kKnowledgeT1, ok(threeOldestFirst()));
        runTask(cubit_->loadForTask("T1"));
        ASSERT_EQ(ids(), (QStringList{"new", "mid", "old"}));
    }

    // Fixes the local time zone for the length of the test; being declared first, it is in force
    // before the cubit is made and until after it is gone.
    ScopedTimeZone zone_{"Asia/Shanghai"};
    std::shared_ptr<TaskKnowledgeCubit> cubit_ = std::make_shared<TaskKnowledgeCubit>();
};

TEST_F(TaskKnowledgeCubitTest, ArtifactsArriveOldestFirstAndAreKeptNewestFirst)
{
    std::vector<TaskKnowledgeState> states;
    auto subscription = cubit_->listen([&states](const TaskKnowledgeState& s) { states.push_back(s); });
    loadThree();
    EXPECT_EQ(server_.lastRequest().target, kKnowledgeT1) << "no query";
    EXPECT_EQ(server_.lastRequest().header("Authorization"), kToken);
    // Equal to the test's clock to the instant, although the cubit is built without being handed
    // one.
    EXPECT_EQ(cubit_->state().lastUpdated, clock_->now());
    EXPECT_EQ(cubit_->state().taskId, "T1");
    EXPECT_FALSE(cubit_->state().isLoading);
    EXPECT_FALSE(cubit_->state().errorMessage);
    // Setting the task, starting the load and its result are emitted separately, hence at least
    // three states.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0].taskId, "T1");
    EXPECT_FALSE(states[0].isLoading) << "the task is set before the load starts";
    EXPECT_TRUE(states[1].isLoading);
}

TEST_F(TaskKnowledgeCubitTest, FailuresShowTheirTextsAndKeepTheArtifacts)
{
    // A refusal with a blank message falls back to a general text. A success code with null data
    // still counts as a failure and shows the server's message. Replies of the wrong shape give
    // the parser's text without the "Exception: " in front.
    const struct {
        const char* what;
        Json reply;
        QString error;
    } cases[] = {
        {"refused without a message", refused(""), QStringLiteral("Exception: 获取内容失败")},
        {"refused with one", refused("任务不存在"), QStringLiteral("Exception: 任务不存在")},
        {"success without data", Json{{"code", 0}, {"data", nullptr}, {"msg", "没有产出"}},
         QStringLiteral("Exception: 没有产出")},
        {"data not a list", ok(Json{{"id", "x"}}), QStringLiteral("JSON member \"data\" is not a list")},
        {"an item not an object", ok(Json::array({1})), QStringLiteral("JSON member \"data\" item is not an object")},
    };
    loadThree();
    // The rounds share one cubit, and the expected texts all differ, so a message left over from
    // the round before would fail the comparison.
    for (const auto& c : cases) {
        server_.replyJson("GET", kKnowledgeT1, c.reply);
        runTask(cubit_->loadTaskKnowledge());
        EXPECT_EQ(cubit_->state().errorMessage, c.error) << c.what;
        EXPECT_EQ(ids(), (QStringList{"new", "mid", "old"})) << c.what;
        EXPECT_FALSE(cubit_->state().isLoading) << c.what;
    }
}

TEST_F(TaskKnowledgeCubitTest, AnEmptyListIsNoErrorAndASuccessClearsAnEarlierOne)
{
    server_.replyJson("GET", kKnowledgeT1, refused("x"));
    runTask(cubit_->loadForTask("T1"));
    ASSERT_TRUE(cubit_->state().errorMessage);
    server_.replyJson("GET", kKnowledgeT1, ok(Json::array()));
    runTask(cubit_->loadTaskKnowledge());
    EXPECT_TRUE(cubit_->state().artifacts.isEmpty());
    EXPECT_FALSE(cubit_->state().errorMessage);
    // An empty answer is still a completed load and sets the time.
    EXPECT_TRUE(cubit_->state().lastUpdated);
}

TEST_F(TaskKnowledgeCubitTest, WithoutATaskNothingIsAsked)
{
    runTask(cubit_->loadTaskKnowledge());
    EXPECT_EQ(server_.requestCount(kKnowledgeT1), 0u);
    // Compared with a fresh state: no loading flag and no error is left behind when no task was
    // set.
    EXPECT_EQ(cubit_->state(), TaskKnowledgeState{});
}

TEST_F(TaskKnowledgeCubitTest, ATaskIdIsOnePathSegment)
{
    runTask(cubit_->loadForTask("a/b?c"));
    // The slash becomes %2F and the question mark %3F. Unescaped, the first would split the path
    // and the second would start a query. Only the target matters here, so no reply is scripted.
    EXPECT_EQ(server_.lastRequest().target, "/api/v1/ai/knowledge/tasks/a%2Fb%3Fc/artifacts");
}

TEST_F(TaskKnowledgeCubitTest, AHolderClosedDuringTheLoadEmitsNothing)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kKnowledgeT1, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ApiEnv::ok(threeOldestFirst()));
    });
    auto load = cubit_->loadForTask("T1");
    ASSERT_TRUE(server_.waitForRequestsTo(kKnowledgeT1, 1));
    const TaskKnowledgeState before = cubit_->state();
    int emitted = 0;
    // Subscribed after the load's opening states, so the counter would catch only what is emitted
    // from closing onwards.
    auto subscription = cubit_->listen([&emitted](const TaskKnowledgeState&) { ++emitted; });
    // Closing comes before the gate opens, so the answer is sure to find the holder closed.
    runTask(cubit_->close());
    gate->open();
    runTask(std::move(load));
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(cubit_->state(), before);
}

} // namespace
