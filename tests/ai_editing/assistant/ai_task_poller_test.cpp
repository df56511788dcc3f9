// Resuming a block left processing: the task record asked for at once and
// every 5 s on the fake clock against the loopback server, and written into
// the block once the task has ended.
#include "ai_editing/assistant/ai_task_poller.h"

#include "core/clock/fake_clock.h"
#include "editor/ai/ai_assistant_node.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

const std::string kTaskRecordPath = AiTaskPoller::kTaskRecordPath.toStdString();

// The middle entry is an event of another kind whose answer must not reach the block: only the two
// text_chunk pieces count, so these events read as "A" + "B" = "AB".
const std::string kRecordEvents =
    R"([{"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":"A"}},)"
    R"({"event":"message","task_id":"t1","id":"m1","message_id":"m1","created_at":1,"answer":"不该出现"},)"
    R"({"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":"B"}}])";

// raw_response is a string that itself holds JSON, not a nested array, so it can be broken on its
// own while the record around it still reads. The 12 and 2.5 are the values the first test finds
// again in the block's attributes.
Json taskRecord(const std::string& status, const std::string& rawResponse = kRecordEvents)
{
    Json record = Json::object();
    record["id"] = "c1";
    record["user_id"] = "u1";
    record["card_id"] = "";
    record["status"] = status;
    record["theme"] = "";
    record["like"] = 0;
    record["valid_generate_chars"] = 12;
    record["final_deduction_power"] = 2.5;
    record["raw_request"] = "";
    record["raw_response"] = rawResponse;
    record["created_at"] = "2025-01-01T00:00:00Z";
    return record;
}

// The server's handler and the test body share reply_, so both go through replyMutex_. SetUp
// leaves a running task and an open block, but no request is made until a test calls start().
class AiTaskPollerTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        // reply_ is read afresh for each request, so a test changes the next answer with answer()
        // alone, without registering the handler again. The return value is copied before the lock
        // is let go.
        server_.handle("POST", kTaskRecordPath, [this](const test::RecordedRequest&) {
            std::lock_guard lock(replyMutex_);
            return reply_;
        });
        answer(taskRecord("running"));
        open(R"("taskId":"t1")");
    }

    void answer(const Json& record) { answerWith(test::Reply::json(ok(record))); }
    void answerWith(test::Reply reply)
    {
        std::lock_guard lock(replyMutex_);
        reply_ = std::move(reply);
    }

    // A block left processing, with reasoning and an old failure text.
    void open(const std::string& taskId)
    {
        // taskId is a whole JSON member such as "taskId":"t1", not the bare id, and it follows a
        // comma already in the literal, so it must not be empty. The texts "旧", "想" and "old" are
        // markers: a test that still finds one knows that the poller did not write that field.
        editor_ = std::make_shared<EditorState>(test::documentWith(
            test::paragraphJson("Hello")
            + R"(,{"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"旧","thinkingText":"想",)"
              R"("isProcessing":true,"isCompleted":false,"hasError":false,"errorMessage":"old",)"
              R"("nodeScenario":"documentWithoutSelection",)"
            + taskId + "}}"));
    }
    // Looked up on each call, so it follows editor_ when a test calls open() again.
    Node& block() const { return *editor_->document().root().lastChild(); }
    const Json& attribute(const char* key) const { return block().attribute(key); }

    void start(const QString& taskId = QStringLiteral("t1")) { poller_->start(taskId, editor_, block()); }
    // Waits until `n` record requests were answered and taken in.
    bool answered(std::size_t n)
    {
        // Both halves are needed: the count rises when the server gets the request, which is
        // before the poller has taken in the answer, and isAsking() is also false while nothing
        // has been asked. n is the total since the last clearRequests(), not the number of new
        // requests.
        return pumpUntil([&] { return server_.requestCount(kTaskRecordPath) >= n && !poller_->isAsking(); });
    }

    // Must stay declared before poller_, whose initializer takes this clock. Members are
    // initialized in the order of their declaration.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<AiTaskPoller> poller_ = std::make_shared<AiTaskPoller>(clock_);
    std::shared_ptr<EditorState> editor_;
    std::mutex replyMutex_;
    test::Reply reply_;
};

} // namespace

TEST_F(AiTaskPollerTest, AsksAtOnceThenEveryFiveSecondsUntilTheTaskSucceeded)
{
    start();
    ASSERT_TRUE(answered(1));
    const auto first = server_.requestsTo(kTaskRecordPath).front();
    EXPECT_EQ(first.body, R"({"task_id":"t1"})");
    EXPECT_EQ(first.header("Authorization"), "tok-1");
    EXPECT_EQ(attribute(aiNode::kIsProcessing), true) << "a running task goes on";

    // One millisecond short of the interval, so no second request may exist yet. The advance(1)
    // further down makes it 4999 + 1 = 5000, and the new answer has to be set before that.
    clock_->advance(4999);
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 1u);
    answer(taskRecord("succeeded"));
    int written = 0;
    // Set only after the first answer, so the count covers the closing poll alone; it must be 1
    // although several attributes change.
    poller_->setOnNodeWritten([&] { ++written; });
    clock_->advance(1);
    ASSERT_TRUE(answered(2));

    EXPECT_EQ(attribute(aiNode::kResultText), "AB");
    EXPECT_EQ(attribute(aiNode::kIsProcessing), false);
    EXPECT_EQ(attribute(aiNode::kIsCompleted), true);
    EXPECT_EQ(attribute(aiNode::kValidGenerateChars), 12);
    // Compared in its JSON form to show that it is stored as a number: a string would dump with
    // quotes around it.
    EXPECT_EQ(attribute(aiNode::kFinalDeductionPower).dump(), "2.5");
    // A resume leaves the reasoning and the failure fields alone.
    EXPECT_EQ(attribute(aiNode::kThinkingText), "想");
    EXPECT_EQ(attribute(aiNode::kHasError), false);
    EXPECT_EQ(attribute(aiNode::kErrorMessage), "old");
    EXPECT_EQ(written, 1);
    EXPECT_FALSE(poller_->isPolling());
    // Four more intervals pass; the count staying at 2 shows that no tick was left armed after the
    // end.
    clock_->advance(20000);
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 2u);
}

TEST_F(AiTaskPollerTest, AStoppedTaskWritesTheTextSoFarWithoutError)
{
    answer(taskRecord("stopped",
                      R"([{"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":"半"}},)"
                      R"({"event":"workflow_finished","task_id":"t1"}])"));
    start();
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(attribute(aiNode::kResultText), "半");
    EXPECT_EQ(attribute(aiNode::kIsCompleted), true);
    EXPECT_EQ(attribute(aiNode::kHasError), false);
    EXPECT_FALSE(poller_->isPolling());
}

TEST_F(AiTaskPollerTest, AFailedOrUnreadableTaskEndsTheBlockFailed)
{
    struct Case {
        const char* name;
        Json record;
        QString message;
    };
    // The last two records have an ended status but a raw_response that is no event list: one is
    // valid JSON but an object, the other is not JSON at all. Both must end the block as failed
    // instead of being asked for again.
    const std::vector<Case> cases = {
        {"failed", taskRecord("failed"), AiTaskPoller::kTaskFailed},
        {"succeeded but no list", taskRecord("succeeded", R"({"event":"text_chunk"})"), AiTaskPoller::kRecordUnreadable},
        {"stopped but no JSON", taskRecord("stopped", "not json"), AiTaskPoller::kRecordUnreadable},
    };
    for (const Case& c : cases) {
        open(R"("taskId":"t1")");
        // Without this, answered(1) would be satisfied by the request of the case before, and the
        // checks could run too early.
        server_.clearRequests();
        answer(c.record);
        start();
        ASSERT_TRUE(answered(1)) << c.name;
        EXPECT_EQ(attribute(aiNode::kIsProcessing), false) << c.name;
        EXPECT_EQ(attribute(aiNode::kIsCompleted), true) << c.name;
        EXPECT_EQ(attribute(aiNode::kHasError), true) << c.name;
        EXPECT_EQ(readText(block().attributes(), aiNode::kErrorMessage), c.message) << c.name;
        // A failure fills the error fields but keeps the text the block already had.
        EXPECT_EQ(attribute(aiNode::kResultText), "旧") << c.name;
        EXPECT_FALSE(poller_->isPolling()) << c.name;
    }
}

TEST_F(AiTaskPollerTest, APieceThatDoesNotReadIsSkippedAndTheRestOfTheAnswerKept)
{
    // The second piece carries the number 5 where a string belongs. It costs only itself and a
    // console line, so the result is "A" + "B".
    answer(taskRecord("succeeded",
                      R"([{"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":"A"}},)"
                      R"({"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":5}},)"
                      R"({"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":"B"}}])"));
    test::ConsoleCapture console;
    start();
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(attribute(aiNode::kResultText), "AB");
    EXPECT_EQ(attribute(aiNode::kIsCompleted), true);
    EXPECT_EQ(attribute(aiNode::kHasError), false);
    // The lines are joined because contains() on the list would need a whole line to match, and
    // this is only the start of one.
    EXPECT_TRUE(console.texts().join('\n').contains(QStringLiteral("解析数据错误: ")));
}

TEST_F(AiTaskPollerTest, RefusedOrEmptyAnswersAskAgainLater)
{
    // None of these may end the poll. The last one even says "succeeded", but without the other
    // fields it does not count as a record.
    const std::vector<test::Reply> replies = {
        test::Reply::json(refused("不在")),
        test::Reply::json(ok(nullptr)),
        test::Reply::empty(500),
        test::Reply::json(ok(Json{{"status", "succeeded"}})), // no record
    };
    start();
    // start() has already asked for round 0, so only later rounds move the clock. Round i is
    // therefore over once i + 1 requests were answered.
    for (std::size_t i = 0; i < replies.size(); ++i) {
        answerWith(replies[i]);
        if (i > 0)
            clock_->advance(AiTaskPoller::kPollIntervalMs);
        ASSERT_TRUE(answered(i + 1)) << i;
        EXPECT_EQ(attribute(aiNode::kIsProcessing), true) << i;
        EXPECT_TRUE(poller_->isPolling()) << i;
    }
}

TEST_F(AiTaskPollerTest, ABlockCompletedBetweenTicksStopsWithoutARequest)
{
    start();
    ASSERT_TRUE(answered(1));
    // The block is completed through the editor without a word to the poller, which has to notice
    // it at the next tick, before it asks.
    Transaction done;
    done.updateNode(block(), Json{{aiNode::kIsProcessing, false}, {aiNode::kIsCompleted, true}});
    editor_->apply(std::move(done));
    clock_->advance(AiTaskPoller::kPollIntervalMs);
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 1u);
    EXPECT_FALSE(poller_->isPolling());
}

TEST_F(AiTaskPollerTest, AnEmptyTaskIdPollsNothing)
{
    test::ConsoleCapture console;
    start(QString());
    test::processPendingEvents();
    EXPECT_TRUE(console.texts().contains(AiTaskPoller::kEmptyTaskId));
    EXPECT_FALSE(poller_->isPolling());
    clock_->advance(20000);
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 0u);
}

TEST_F(AiTaskPollerTest, StoppingEndsThePollAndDropsALateAnswer)
{
    // A finished record on purpose: if the late answer were taken in, the text would become "AB"
    // and the processing flag would drop.
    answer(taskRecord("succeeded"));
    start();
    // Stopped (its view went) while the server answers.
    stopAiTaskPolling(*poller_);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(attribute(aiNode::kIsProcessing), true);
    EXPECT_EQ(attribute(aiNode::kResultText), "旧");
    clock_->advance(20000);
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 1u);

    // The holder going away stops it too.
    open(R"("taskId":"t1")");
    answer(taskRecord("running"));
    start();
    // The requests were not cleared, so this one is the second in all.
    ASSERT_TRUE(answered(2));
    poller_.reset();
    clock_->advance(20000);
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 2u);
}
