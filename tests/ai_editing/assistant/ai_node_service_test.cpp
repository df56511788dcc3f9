// Runs of AI assistant blocks against the loopback server: the request, the
// streamed reply written into the block, failures, stopping and releasing.
#include "ai_editing/assistant/ai_node_service.h"

#include "core/clock/fake_clock.h"
#include "editor/ai/ai_assistant_node.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"
#include "support/recording_toast_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mofan;
using mofan::test::insertJson;
using mofan::test::paragraphBlockJson;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

const std::string kAiWorkflowPath = AiNodeService::kWorkflowPath.toStdString();
const std::string kAiStopPath = AiNodeService::kStopPath.toStdString();

// Builds the event that tells a run its task id. The closing blank line is part of the format: it
// ends the event, and without it the next piece would run on into this one.
std::string aiStarted(const std::string& taskId)
{
    return R"(data: {"event":"workflow_started","task_id":")" + taskId
        + R"(","workflow_run_id":"r1","data":{"id":"r1","workflow_id":"w1","sequence_number":1,"created_at":1700000000}})"
        + "\n\n";
}

// Builds one piece of the answer. The text is pasted into the JSON unescaped, so callers must pass
// text without quotes, backslashes or line breaks.
std::string aiChunk(const std::string& text)
{
    return R"(data: {"event":"text_chunk","task_id":"t1","workflow_run_id":"r1","data":{"text":")" + text + "\"}}\n\n";
}

// An event that also carries text, in "answer", but is not a text_chunk. Its text must not turn up
// in the block.
const std::string kAiMessage =
    R"(data: {"event":"message","task_id":"t1","id":"m1","message_id":"m1","created_at":1,"answer":"不该出现"})"
    "\n\n";
const std::string kAiFinished =
    R"(data: {"event":"workflow_finished","task_id":"t1","workflow_run_id":"r1","data":{"id":"r1","workflow_id":"w1","status":"succeeded","created_at":1,"finished_at":2}})"
    "\n\n";
// Unlike the events above, this line starts with "CallRecord:" instead of "data:". Its 12
// characters and its deduction of 2.5 are the values the streaming test later finds in the block's
// attributes.
const std::string kAiCallRecord =
    R"(CallRecord: {"id":"c1","user_id":"u1","card_id":"","status":"success","theme":"","like":0,"valid_generate_chars":12,"final_deduction_power":2.5,"raw_request":"","raw_response":"[]","created_at":"2025-01-01T00:00:00Z"})"
    "\n\n";

// What one announced change showed of the block.
struct AiNodeSeen {
    bool processing = false;
    bool completed = false;
    std::string resultText;
    // Lets a whole list of sightings be compared with the expected one in a single check.
    bool operator==(const AiNodeSeen&) const = default;
};

// Fixture that runs the service against the loopback server and watches it from two sides: seen_
// records what the service announces, and transactions_ counts what is written to the document.
// Comparing the two shows whether a write was announced or a call left the document alone. SetUp
// signs a user in before it opens the document, since a run without a signed-in user fails before
// it sends a request.
class AiNodeServiceTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        open(R"({"title":"AI改文","inputText":"","resultText":"","isProcessing":false,"isCompleted":false,)"
             R"("hasError":false,"nodeScenario":"documentWithoutSelection","operationType":"continueWriting"})");
    }

    // A document of "Hello", "", an image, "World" and the AI block holding `aiData`.
    void open(const std::string& aiData)
    {
        // Gives five top-level blocks with the AI block last, at index 4. block() relies on it
        // being last.
        editor_ = std::make_shared<EditorState>(
            test::documentWith(paragraphBlockJson(insertJson("Hello")) + "," + paragraphBlockJson("")
                               + R"(,{"type":"image","data":{"url":"https://cdn.example.com/a.png"}},)"
                               + paragraphBlockJson(insertJson("World")) + R"(,{"type":"ai_assistant","data":)"
                               + aiData + "}"),
            clock_);
        // Both records start from zero for each document, so a test that calls open() in a loop
        // sees only the writes of its current case. The assignments below replace the
        // subscriptions to the previous document, while the service stays the same throughout a
        // test.
        seen_.clear();
        transactions_ = 0;
        changes_ = service_->changes().listen([this](const Node& node) {
            // The values are copied out at the moment of the announcement, because later writes
            // change the node's attributes.
            const Json& a = node.attributes();
            seen_.push_back({readBool(a, aiNode::kIsProcessing), readBool(a, aiNode::kIsCompleted),
                             readText(a, aiNode::kResultText).toStdString()});
        });
        edits_ = editor_->transactionStream().listen([this](const TransactionEvent&) { ++transactions_; });
    }

    // Looks the block up afresh on each call instead of keeping a reference, since the tests move
    // it, delete it and bring it back by undo. It must not be called once editor_ has been reset.
    Node& block() const { return *editor_->document().root().lastChild(); }
    const Json& attribute(const char* key) const { return block().attribute(key); }

    void run() { runTask(service_->runAiNode(editor_, block())); }
    // Runs the block against a reply given in chunks and waits for `updates` writes.
    void runWithReply(std::vector<std::string> chunks, int updates)
    {
        server_.streamChunks("POST", kAiWorkflowPath, std::move(chunks));
        run();
        // Waits for both conditions: the write count can be reached while the run is still being
        // wound up, and the subscription goes only when the run is over. A failed ASSERT here
        // returns from this helper only, so the calling test carries on with its own checks.
        ASSERT_TRUE(pumpUntil([&] { return transactions_ >= updates && !service_->hasSubscription(block().id()); }));
    }

    FakeClock clock_;
    std::shared_ptr<test::RecordingToastPresenter> toasts_ = std::make_shared<test::RecordingToastPresenter>();
    // Uses toasts_ in its initialiser, so it has to be declared after it.
    std::shared_ptr<AiNodeService> service_ = std::make_shared<AiNodeService>(toasts_);
    std::shared_ptr<EditorState> editor_;
    std::vector<AiNodeSeen> seen_;
    int transactions_ = 0;
    // Members are destroyed in reverse order of declaration, so both subscriptions go before the
    // counters their callbacks write to.
    Subscription changes_;
    Subscription edits_;
};

} // namespace

TEST_F(AiNodeServiceTest, PostsTheBlocksRequest)
{
    // A reply holding just a blank line has no content, which leaves two writes: the start of the
    // run and its end.
    runWithReply({"\n\n"}, 2);
    ASSERT_EQ(server_.requestCount(kAiWorkflowPath), 1u);
    const auto request = server_.requestsTo(kAiWorkflowPath).front();
    // The original content is the text of the paragraphs joined by a line break. The empty
    // paragraph and the image between "Hello" and "World" add nothing, not even an empty line.
    EXPECT_EQ(request.body, R"({"content":"","type":"continueWriting","original_content":"Hello\nWorld"})");
    // The token goes out as it is stored, with no scheme word in front of it.
    EXPECT_EQ(request.header("Authorization"), "tok-1");
}

TEST_F(AiNodeServiceTest, AStreamedReplyFillsTheBlockOneUndoableStepAtATime)
{
    const std::string all = aiStarted("t1") + aiChunk("A") + kAiMessage + aiChunk("B") + kAiCallRecord;
    const std::string before = test::blocksOf(*editor_);
    // Cut inside events and between the two line breaks of a blank line.
    runWithReply({all.substr(0, 30), all.substr(30, 200), all.substr(230, 1), all.substr(231)}, 6);

    EXPECT_EQ(attribute(aiNode::kResultText), "AB");
    EXPECT_EQ(attribute(aiNode::kTaskId), "t1");
    EXPECT_EQ(attribute(aiNode::kValidGenerateChars), 12);
    // Comparing the dumped form also checks the type: a number dumps as 2.5, while a string would
    // come out in quotes.
    EXPECT_EQ(attribute(aiNode::kFinalDeductionPower).dump(), "2.5");
    EXPECT_EQ(attribute(aiNode::kIsProcessing), false);
    EXPECT_EQ(attribute(aiNode::kIsCompleted), true);
    EXPECT_EQ(attribute(aiNode::kHasError), false);
    // The service forgets the task id when the run ends, while the block's own attribute, checked
    // above, keeps it.
    EXPECT_TRUE(service_->taskIds().empty());

    // Start, task id, "A", "B", the call record, the end of the reply: one
    // transaction and one announced node each; the message changed nothing.
    EXPECT_EQ(transactions_, 6);
    EXPECT_EQ(seen_, (std::vector<AiNodeSeen>{{true, false, ""},
                                              {true, false, ""},
                                              {true, false, "A"},
                                              {true, false, "AB"},
                                              {false, true, "AB"},
                                              {false, true, "AB"}}));
    // Six undos must match the six writes exactly. Any extra step would leave canUndo() true, and
    // any missing one would make an undo fail and name the step.
    for (int step = 0; step < 6; ++step)
        ASSERT_TRUE(editor_->undo()) << step;
    EXPECT_FALSE(editor_->canUndo());
    EXPECT_EQ(test::blocksOf(*editor_), before);
    // The body is empty because redo() does the work and returns false once nothing is left to
    // redo.
    while (editor_->redo()) {
    }
    EXPECT_EQ(attribute(aiNode::kResultText), "AB");
}

TEST_F(AiNodeServiceTest, PlainLinesAreAppendedTrimmedAndWorkflowFinishedEndsTheRun)
{
    // Lines without a prefix count as answer text. " x " is trimmed to "x" and "y" follows
    // directly, giving "xy". The five writes are the start, "x", "y", the task id and the finish,
    // so a task id that arrives after some text is still taken up.
    runWithReply({" x \n\n", "y\n\n", aiStarted("t2"), kAiFinished}, 5);
    EXPECT_EQ(attribute(aiNode::kResultText), "xy");
    EXPECT_EQ(attribute(aiNode::kTaskId), "t2");
    EXPECT_EQ(attribute(aiNode::kIsCompleted), true);
    EXPECT_FALSE(service_->taskIds().contains(block().id()));
}

TEST_F(AiNodeServiceTest, FailuresEndTheBlockWithTheirMessage)
{
    // One way for a run to go wrong and what the block must show afterwards. resultText is the
    // text that had arrived before the failure, and requests tells a run that failed on the way
    // from one that never reached the server.
    struct FailureCase {
        const char* name;
        std::function<void()> arrange;
        bool hasError;
        QString errorMessage;
        std::string resultText;
        std::size_t requests;
    };
    const auto replyWith = [this](std::vector<std::string> chunks) {
        // The chunks are captured by value because the returned function runs later, in the loop,
        // when the argument they came from is gone.
        return [this, chunks] { server_.streamChunks("POST", kAiWorkflowPath, chunks); };
    };
    // In the first case the message is blank after trimming, so the block has an error with an
    // empty message, and the "B" sent after the error is not added. The malformed case is the one
    // without an error: both unusable lines are passed over, and "A" and the finish still count.
    const std::vector<FailureCase> cases = {
        {"Err with blanks only", replyWith({aiChunk("A"), "Err:   \n\n", aiChunk("B")}), true, "", "A", 1},
        {"Err with a message", replyWith({"Err: 余额不足 \n\n"}), true, "余额不足", "", 1},
        {"HTTP 500", [this] { server_.reply("POST", kAiWorkflowPath, test::Reply::text("boom", 500)); }, true,
         "Failed to load data", "", 1},
        {"no signed-in user",
         [] {
             // Removes the user that the loop has just signed in, so the run fails while preparing
             // its request and the server sees none.
             PreferencesKeyValueStore store;
             runTask(store.remove(QString::fromLatin1(kStoredUserKey)));
         },
         true, "处理请求失败: Exception: 用户未登录", "", 0},
        {"a malformed data line is skipped",
         replyWith({"data: {oops\n\n", "data: [1]\n\n", aiChunk("A"), kAiFinished}), false, "", "A", 1},
        // The server went away mid-answer: what came stays, the run failed.
        {"a reply that stops before its end", replyWith({aiChunk("A")}), true, AiNodeService::kInterrupted, "A", 1},
        {"a reply cut off mid-body",
         [this] { server_.replyCutOff("POST", kAiWorkflowPath, aiChunk("A"), 1 << 20, "text/event-stream"); }, true,
         AiNodeService::kInterrupted, "A", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's reply and recorded requests are dropped, so that each case is
        // answered by its own arrangement and counted from zero.
        server_.forget("POST", kAiWorkflowPath);
        server_.clearRequests();
        // Signing in again is needed after the case that removes the user, and must come before
        // arrange(), which may remove it once more.
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        open(R"({"resultText":"","nodeScenario":"emptyDocument"})");
        c.arrange();
        test::ConsoleCapture console;
        run();
        // A failed run is marked completed as well, so this wait serves all cases. hasError is
        // what separates failure from success.
        ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kIsCompleted) == true; }));
        ASSERT_TRUE(pumpUntil([&] { return !service_->hasSubscription(block().id()); }));
        EXPECT_EQ(attribute(aiNode::kIsProcessing), false);
        EXPECT_EQ(attribute(aiNode::kHasError), c.hasError);
        // Without an error the message must be null. An empty string will not do, since that is
        // what a blank error message leaves behind.
        if (c.hasError)
            EXPECT_EQ(readText(block().attributes(), aiNode::kErrorMessage), c.errorMessage);
        else
            EXPECT_TRUE(attribute(aiNode::kErrorMessage).is_null());
        EXPECT_EQ(attribute(aiNode::kResultText), c.resultText);
        EXPECT_EQ(server_.requestCount(kAiWorkflowPath), c.requests);
    }
}

TEST_F(AiNodeServiceTest, AnErrorFromTheServerStopsReadingTheReply)
{
    // The stream stays open until the test closes it, so the run can end here only because of what
    // was pushed.
    auto reply = server_.openStream("POST", kAiWorkflowPath);
    // Both parts go out in one push. The text before the error is still written, as the final
    // check for "A" shows.
    reply->push(aiChunk("A") + "Err: 内容违规\n\n");
    test::ConsoleCapture console;
    run();
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kHasError) == true; }));
    EXPECT_EQ(attribute(aiNode::kErrorMessage), "内容违规");
    EXPECT_TRUE(console.texts().contains("AI服务错误: 内容违规"));
    const int written = transactions_;
    // The connection is closed: the server's next writes fail, and nothing
    // more reaches the block.
    EXPECT_TRUE(pumpUntil([&] {
        // A write to a connection the other side has closed need not fail at once, so the push is
        // repeated until it does.
        reply->push(aiChunk("B"));
        return reply->writeFailed();
    }));
    // Gives anything still queued its chance to run. Without this, a late write could slip past
    // the two checks below.
    mofan::test::processPendingEvents();
    EXPECT_EQ(transactions_, written);
    EXPECT_EQ(attribute(aiNode::kResultText), "A");
}

TEST_F(AiNodeServiceTest, ASecondRunWhileTheFirstGoesOnSendsNothing)
{
    auto reply = server_.openStream("POST", kAiWorkflowPath);
    run();
    // Makes sure the first request has really arrived, so that the repeated run falls in the time
    // before the server has sent a task id.
    ASSERT_TRUE(server_.waitForRequestsTo(kAiWorkflowPath, 1));
    // Before the task id is known ...
    run();
    reply->push(aiStarted("t1") + aiChunk("A"));
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "A"; }));
    EXPECT_EQ(service_->taskIds().at(block().id()), "t1");
    // ... and while it is held.
    const int written = transactions_;
    run();
    mofan::test::processPendingEvents();
    // Counts the requests of all three calls together, so it covers the early repeat as well as
    // the late one. The transaction count below covers only the late one.
    EXPECT_EQ(server_.requestCount(kAiWorkflowPath), 1u);
    EXPECT_EQ(transactions_, written);
    // Ends the first run, so that it does not outlive the test.
    reply->close();
    EXPECT_TRUE(pumpUntil([&] { return !service_->hasSubscription(block().id()); }));
}

TEST_F(AiNodeServiceTest, ReleasingTheBlockStopsItsRun)
{
    auto reply = server_.openStream("POST", kAiWorkflowPath);
    run();
    reply->push(aiStarted("t1") + aiChunk("A"));
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "A"; }));
    const int written = transactions_;

    // Takes effect within the call: the task id and the subscription are checked straight
    // afterwards, with no events processed in between.
    service_->releaseNode(block().id());
    EXPECT_TRUE(service_->taskIds().empty());
    EXPECT_FALSE(service_->hasSubscription(block().id()));
    // The read ends at once, though the server sends nothing more.
    EXPECT_TRUE(pumpUntil([&] {
        reply->push(aiChunk("B"));
        return reply->writeFailed();
    }));
    mofan::test::processPendingEvents();
    EXPECT_EQ(transactions_, written);
    // Releasing writes nothing to the document, so the block stays marked as processing. This is
    // the state from which the processing view picks a run up again by polling.
    EXPECT_EQ(attribute(aiNode::kIsProcessing), true);
}

TEST_F(AiNodeServiceTest, ARunKeepsToItsBlockWhereverItMovesAndStopsWithItsEditor)
{
    auto reply = server_.openStream("POST", kAiWorkflowPath);
    run();
    reply->push(aiChunk("A"));
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "A"; }));

    // A block inserted above moves it; the next piece still reaches it.
    Transaction insert;
    // Inserting at the top moves the AI block from index 4 to index 5. A run that remembered the
    // position would now write to the "World" paragraph.
    insert.insertNode({0}, Node::paragraph());
    editor_->apply(std::move(insert));
    reply->push(aiChunk("B"));
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "AB"; }));

    // Deleted meanwhile, it is not written; back by undo, it is again.
    const QString id = block().id();
    Transaction remove;
    remove.deleteNode(block());
    editor_->apply(std::move(remove));
    // A piece for a deleted block leaves no trace in the document to wait for. The test therefore
    // waits until the server has sent it and then processes pending events.
    const std::size_t sent = reply->sentCount();
    reply->push(aiChunk("C"));
    ASSERT_TRUE(pumpUntil([&] { return reply->sentCount() > sent; }));
    mofan::test::processPendingEvents();
    ASSERT_TRUE(editor_->undo());
    ASSERT_EQ(block().id(), id);
    reply->push(aiChunk("D"));
    // Undo brought the block back holding "AB". That the next write gives "ABCD" shows that the
    // run kept "C" while it had nowhere to write it.
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "ABCD"; }));

    // The editor closes: the read ends.
    edits_.cancel();
    // Drops the test's hold on the editor. The run has to end from this alone, so it must not keep
    // the editor alive itself. The listener on the editor's transactions is cancelled first.
    editor_.reset();
    EXPECT_TRUE(pumpUntil([&] {
        reply->push(aiChunk("E"));
        return reply->writeFailed();
    }));
}

TEST_F(AiNodeServiceTest, AnAnswerUndoneMeanwhileIsWrittenWhole)
{
    auto reply = server_.openStream("POST", kAiWorkflowPath);
    run();
    reply->push(aiChunk("A") + aiChunk("B"));
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "AB"; }));
    ASSERT_TRUE(editor_->undo());
    EXPECT_EQ(attribute(aiNode::kResultText), "A");
    reply->push(aiChunk("C"));
    // The run writes its whole text so far, not the block's current text plus the new piece, which
    // would give "AC" here.
    ASSERT_TRUE(pumpUntil([&] { return attribute(aiNode::kResultText) == "ABC"; }));
    reply->close();
    EXPECT_TRUE(pumpUntil([&] { return !service_->hasSubscription(block().id()); }));
}

TEST_F(AiNodeServiceTest, StoppingDependsOnTheBlock)
{
    server_.replyJson("POST", kAiStopPath, ok(nullptr));
    // A finished reasoning part followed by an answer. The second case below holds the same start
    // without the closing tag.
    const QString thought = QStringLiteral("<details><summary>Thinking...</summary>想</details>答");
    // The three outcomes of a stop. A block that is not processing gets the nothing-to-stop
    // warning. A processing block whose text is empty, or whose reasoning is still open, gets the
    // wait warning. Otherwise one request goes out with no warning.
    const struct {
        const char* name;
        bool processing;
        QString resultText;
        QStringList warnings;
        std::size_t stops;
    } cases[] = {
        {"processing, no text yet", true, "", {AiNodeService::kWaitForReasoning}, 0},
        {"processing, reasoning not closed", true, "<details><summary>Thinking...</summary>想",
         {AiNodeService::kWaitForReasoning}, 0},
        {"processing after a complete reasoning part", true, thought, {}, 1},
        {"not processing", false, thought, {AiNodeService::kNothingToStop}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        toasts_->warnings.clear();
        Json data = Json::object();
        data[aiNode::kIsProcessing] = c.processing;
        data[aiNode::kResultText] = jsonText(c.resultText);
        // No run was started here, so the service holds no task id of its own. The one in the stop
        // request has to come from the block.
        data[aiNode::kTaskId] = "t1";
        open(data.dump());
        test::ConsoleCapture console;
        runTask(service_->stopAiGeneration(block()));
        EXPECT_EQ(toasts_->warnings, c.warnings);
        ASSERT_EQ(server_.requestCount(kAiStopPath), c.stops);
        if (c.stops) {
            EXPECT_EQ(server_.requestsTo(kAiStopPath).front().body, R"({"task_id":"t1"})");
            EXPECT_TRUE(console.texts().contains("停止生成成功"));
        }
        // Stopping leaves the document alone, even when the request succeeds.
        EXPECT_EQ(transactions_, 0);
    }
}
