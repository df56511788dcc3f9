// The streamed run of a card from its run page: the points check, the
// request and its body, each reply block, the end of the run, the stop, and a
// page closed while its reply still streams.
#include "agents_market/views/agent_run_page_env.h"


#include "agents_market/views/card_input_form.h"
#include "kit/inputs/app_text_field.h"

#include <QLabel>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// The state helpers look only at card-1; a test that opens a card with another id has to read the
// bloc's maps itself.
class AgentRunTest : public AgentRunPageEnv {
protected:
    // The live completion view while the card generates.
    StreamingTextView* liveView() const
    {
        for (GeneratingView* view : list()->findChildren<GeneratingView*>())
            if (view->isVisible() && view->liveView())
                return view->liveView();
        return nullptr;
    }
    // A card the bloc has no entry for counts as not loading, so false alone does not prove that a
    // run has ended.
    bool loading() const { return market().isConversationLoading.value(QStringLiteral("card-1"), false); }
    QString taskId() const { return market().conversationTaskIds.value(QStringLiteral("card-1")); }
};

// Empty values are dropped and the rest joined with a full-width comma. Joined text loses its
// outer spaces but keeps inner ones: " x " and "y " give "x ，y". A lone value keeps its spaces, as
// " v " shows.
TEST(AgentRunRawText, SummarisesTheInputsInTheirOrder)
{
    struct RawTextCase {
        CardFormInputs inputs;
        QString rawText;
    };
    const std::vector<RawTextCase> cases = {
        {{{"a", "x"}, {"b", ""}, {"c", "y"}}, QStringLiteral("x，y")},
        {{{"a", ""}, {"b", " v "}}, QStringLiteral(" v ")},
        {{{"a", " x "}, {"b", "y "}}, QStringLiteral("x ，y")},
        {{{"a", ""}, {"b", ""}}, QString()},
        {{}, QString()},
    };
    for (const RawTextCase& c : cases)
        EXPECT_EQ(agentRunRawText(c.inputs), c.rawText) << c.rawText.toStdString();
}

TEST_F(AgentRunTest, TheRequestNamesTheCardTheInputsTheUserAndTheSummaryInOrder)
{
    auto reply = server_.openStream("POST", kAgentRunPathText);
    open(card("completion"));
    runAndWaitForRequest({{"topic", "x"}, {"style", ""}, {"tone", "y"}});
    const RecordedRequest request = server_.requestsTo(kAgentRunPathText).front();
    EXPECT_EQ(request.header("Authorization"), kToken);
    // Compared as text rather than parsed, so the order of the keys counts too. The empty style is
    // still sent among the inputs, while raw_text leaves it out: x, empty and y become "x，y".
    EXPECT_EQ(request.body, R"({"card_id":"card-1","inputs":{"topic":"x","style":"","tone":"y"},)"
                            R"("response_mode":"streaming","user":"u-1","raw_text":"x，y"})");
    // The request shows as the user's bubble under the time it was sent.
    settle([&] { return loading(); });
    const QStringList keys = listedKeys();
    // Guards the indexing from the end below; the last three entries are checked, whatever stands
    // before them.
    ASSERT_GE(keys.size(), 3);
    EXPECT_TRUE(keys[keys.size() - 3].startsWith("pending-date-"));
    EXPECT_TRUE(keys[keys.size() - 2].startsWith("pending-prompt-"));
    EXPECT_TRUE(keys.back().startsWith("generating-"));
    auto* bubble = entry<UserPromptBubble>(keys[keys.size() - 2]);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->text(), "x，y");
    // Ends the run before the fixture takes the page down.
    reply->close();
    settle([&] { return !loading(); });
}

// Walks one stream through its stages in order: messages type out, message_end stops the loading,
// the call record replaces the live text, and only the closed stream clears the pending task and
// refreshes the points.
TEST_F(AgentRunTest, ACompletionRunTypesItsMessagesAndEndsWithItsRecord)
{
    auto reply = server_.openStream("POST", kAgentRunPathText);
    open(card("completion"));
    QStringList taskIds;
    // Notes every change of the task id, so an id that was set and replaced between two checks
    // would show up in the list.
    auto seen = bloc_->listen([&](const AIMarketState& s) {
        const QString id = s.conversationTaskIds.value(QStringLiteral("card-1"));
        if (!id.isEmpty() && (taskIds.isEmpty() || taskIds.back() != id))
            taskIds << id;
    });
    // Taken after the page is open, so that only refreshes caused by the run are counted.
    const int refreshesBefore = points_->refreshes;
    ConsoleCapture console;
    runAndWaitForRequest({{"topic", "春天"}});

    // Both blocks go out in one write, so the reader has to split them at the blank line.
    reply->push(block(message("ab")) + block(message("cd")));
    settle([&] { return taskId() == "t1" && liveView() != nullptr; });
    // Typing moves with the fake clock; a second is enough for these four characters to appear.
    clock_->advance(1000);
    ASSERT_NE(liveView(), nullptr);
    EXPECT_EQ(liveView()->shownAnswer(), "abcd");
    EXPECT_EQ(taskIds, QStringList{"t1"});
    EXPECT_TRUE(loading());

    // The stream is still open here, so the end of loading comes from this event and not from the
    // connection closing.
    reply->push(block(Json{{"event", "message_end"}, {"task_id", "t1"}, {"id", "i1"}}));
    settle([&] { return !loading(); });
    EXPECT_TRUE(market().isConversationCompleted.value(QStringLiteral("card-1")));
    EXPECT_EQ(liveView(), nullptr) << "the live view goes with the loading";

    // The record repeats the streamed events, from which the finished view has to rebuild the same
    // "abcd".
    const Json events = Json::array({message("ab"), message("cd")});
    // A record block has its own prefix in place of "data: ".
    reply->push("CallRecord: " + finishedRecord("r9", events).dump() + "\n\n");
    settle([&] { return market().currentConversation.value(QStringLiteral("card-1")).size() == 1; });
    EXPECT_TRUE(console.texts().contains("任务结束，返回 Record r9, 更新 CurrentConversation 会话对象"));
    auto* answer = entry<AIResponseView>("current-r9-answer");
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->content(), nullptr);
    auto* completion = qobject_cast<CompletionRecordView*>(answer->content()->child());
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->answerText(), "abcd");
    // The prompt now comes from the record's theme, which finishedRecord() sets to the same word
    // as the input.
    EXPECT_EQ(entry<UserPromptBubble>("current-r9-prompt")->text(), "春天");

    // Neither message_end nor the record touches the polling entry; it appears only after the
    // stream is closed below.
    EXPECT_FALSE(market().isTaskPolling.contains(QStringLiteral("card-1")));
    reply->close();
    settle([&] { return market().isTaskPolling.contains(QStringLiteral("card-1")); });
    // The default of true means this passes only if an entry exists and holds false.
    EXPECT_FALSE(market().isTaskPolling.value(QStringLiteral("card-1"), true)) << "removePendingTask went out";
    ASSERT_TRUE(pumpUntil([&] { return points_->refreshes == refreshesBefore + 1; }));
    // The request's bubble has made way for the record.
    clock_->runDue();
    for (const QString& key : listedKeys())
        EXPECT_FALSE(key.startsWith("pending-")) << key.toStdString();
}

// Drives the run through the form's own controls; one button both sends and stops, depending on
// whether the card is generating.
TEST_F(AgentRunTest, TheFormStartsALongTextRunAndStopsIt)
{
    auto reply = server_.openStream("POST", kAgentRunPathText);
    server_.replyJson("POST", kAgentStopWorkflowPathText, ok(Json::object()));
    open(card("longtext"));
    CardInputForm* form = page_->inputForm();
    ASSERT_TRUE(form->showsForm());
    commitText(form->mainField()->editorWidget(), QStringLiteral("春天的第一场雨"));
    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentRunPathText, 1));
    // Shows that the form files the main field's text under the key of the card's field, topic.
    EXPECT_EQ(server_.requestsTo(kAgentRunPathText).front().json().at("inputs"), (Json{{"topic", "春天的第一场雨"}}));
    settle([&] { return loading(); });
    EXPECT_TRUE(form->isGenerating());
    EXPECT_EQ(form->sendButton()->iconKey(), "stop");

    // A long text takes its task id from its chunks and types them out.
    reply->push(block(textChunk("第一段。", "lt1")) + block(textChunk("第二段。", "lt1")));
    // The same chunk event names the task for a long text but not for a workflow, so the render
    // mode decides whether its task_id is used.
    settle([&] { return taskId() == "lt1"; });
    clock_->advance(1000);
    ASSERT_NE(liveView(), nullptr);
    EXPECT_EQ(liveView()->objectName(), "longTextStreamView");
    EXPECT_EQ(liveView()->shownAnswer(), "第一段。第二段。");

    // Read just before the stop, because two refreshes follow: one from the stop itself and one
    // when the stream finally closes.
    const int refreshesBefore = points_->refreshes;
    // The second press is a stop, since the button changed its role when loading began.
    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentStopWorkflowPathText, 1));
    EXPECT_EQ(server_.requestsTo(kAgentStopWorkflowPathText).front().json(),
              (Json{{"card_id", "card-1"}, {"task_id", "lt1"}}));
    // Loading ends with the answer to the stop, although the run's stream is still open.
    settle([&] { return !loading(); });
    EXPECT_FALSE(form->isGenerating());
    EXPECT_TRUE(runState().pendingPrompt().isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return points_->refreshes == refreshesBefore + 1; }));
    // Closing the stream lets the stopped run reach its own end, which brings the second refresh.
    reply->close();
    ASSERT_TRUE(pumpUntil([&] { return points_->refreshes == refreshesBefore + 2; })) << "and the run's end";
}

TEST_F(AgentRunTest, ARunThatLearnedNoTaskIdRemovesNoPendingTask)
{
    // Both chunks are sent and the reply ends by itself. The chunk does carry the task id t1, but
    // a workflow ignores it there.
    server_.streamChunks("POST", kAgentRunPathText, {block(textChunk("x")), block(Json{{"event", "ping"}})});
    open(card("workflow"));
    const int refreshesBefore = points_->refreshes;
    runAndWaitForRequest({{"topic", "春天"}});
    // The refresh comes at the end of the run, so the checks below see its final state rather than
    // the state before it began.
    ASSERT_TRUE(pumpUntil([&] { return points_->refreshes == refreshesBefore + 1; }));
    EXPECT_FALSE(loading());
    EXPECT_TRUE(taskId().isEmpty()) << "a workflow's chunks never name its task";
    // Checks for a missing entry, not a false one: without a task id the run must not ask to
    // remove a pending task.
    EXPECT_FALSE(market().isTaskPolling.contains(QStringLiteral("card-1")));
    EXPECT_TRUE(toastTexts().isEmpty());
}

// Sends an error, a bad record and broken JSON through one stream; after each, a later block or
// the normal end shows that reading went on.
TEST_F(AgentRunTest, BlocksThatFailAreReportedAndTheReadingGoesOn)
{
    auto reply = server_.openStream("POST", kAgentRunPathText);
    open(card("workflow"));
    ConsoleCapture console;
    runAndWaitForRequest({{"topic", "春天"}});
    settle([&] { return loading(); });

    // The message is trimmed: "  boom " reaches the toast as "boom". The error also ends the
    // loading, but not the reading.
    reply->push("Err:  boom \n\n");
    settle([&] { return !loading(); });
    EXPECT_EQ(toastTexts(), QStringList{"boom"});

    // Still read: a workflow takes its task id only from workflow_started, each time.
    reply->push(block(workflowStarted("w1")) + block(textChunk("x", "t9")));
    settle([&] { return taskId() == "w1"; });
    // A later start event replaces the id, so the first one is not final.
    reply->push(block(workflowStarted("w2")));
    settle([&] { return taskId() == "w2"; });

    // A record with nothing but an id cannot be read; it is logged and adds nothing to the
    // conversation.
    reply->push("CallRecord: {\"id\":\"r1\"}\n\n");
    settle([&] {
        return console.texts().filter("处理CallRecord事件失败: ").size() == 1;
    });
    EXPECT_TRUE(market().currentConversation.value(QStringLiteral("card-1")).isEmpty());

    // Unfinished JSON, and no space after the colon. The failed block is logged and marks the
    // conversation completed.
    reply->push("data:{\n\n");
    settle([&] { return market().isConversationCompleted.value(QStringLiteral("card-1")); });
    EXPECT_EQ(console.texts().filter("解析流数据失败: ").size(), 1);
    EXPECT_FALSE(loading());
    reply->close();
    // The polling entry shows that the run still reached its end and, knowing a task id, removed
    // the pending task.
    settle([&] { return market().isTaskPolling.contains(QStringLiteral("card-1")); });
}

// Covers a refusal by status, a good status with an empty body, and a connection cut in the middle
// of a block. Each must give exactly one toast, end the loading and refresh the points once.
TEST_F(AgentRunTest, ARunThatBringsNoBlockSaysWhy)
{
    struct NoBlockCase {
        const char* name;
        std::function<void(TestServer&)> script;
        QString toast; // empty: any reason after the prefix
    };
    const std::vector<NoBlockCase> cases = {
        {"refused",
         [](TestServer& server) { server.reply("POST", kAgentRunPathText, Reply::text("busy", 500)); },
         QStringLiteral("网络请求失败: Failed to load data")},
        {"an empty reply",
         [](TestServer& server) {
             server.reply("POST", kAgentRunPathText, Reply::text("", 200, "text/event-stream"));
         },
         QStringLiteral("网络请求失败: 服务器没有返回内容")},
        {"broken off",
         [](TestServer& server) { server.replyCutOff("POST", kAgentRunPathText, "data: {", 4096, "text/event-stream"); },
         QString()},
    };
    for (const NoBlockCase& c : cases) {
        c.script(server_);
        open(card("completion"));
        // Toasts of the previous case would spoil the count of one. Deleting inside the loop is
        // fine because findChildren returns a list of its own.
        for (Toast* toast : window_->findChildren<Toast*>())
            delete toast;
        const int refreshesBefore = points_->refreshes;
        runAndWaitForRequest({{"topic", "春天"}});
        // The points are refreshed after a failed run as well, which makes the refresh a usable
        // sign that the run is over.
        ASSERT_TRUE(pumpUntil([&] { return points_->refreshes == refreshesBefore + 1; })) << c.name;
        EXPECT_FALSE(loading()) << c.name;
        const QStringList toasts = toastTexts();
        ASSERT_EQ(toasts.size(), 1) << c.name;
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(toasts.front().startsWith(kRunRequestFailed)) << toasts.front().toStdString();
            // Longer than the prefix alone, so some reason must follow it.
            EXPECT_GT(toasts.front().size(), kRunRequestFailed.size()) << c.name;
        } else {
            EXPECT_EQ(toasts.front(), c.toast) << c.name;
        }
    }
}

// Fails a run in two ways and checks after each that the form still holds its text and can send it
// again.
TEST_F(AgentRunTest, ARunThatFailsKeepsWhatTheUserTyped)
{
    const std::function<void(TestServer&)> failures[] = {
        [](TestServer& server) { server.reply("POST", kAgentRunPathText, Reply::text("busy", 500)); },
        [](TestServer& server) { server.replyCutOff("POST", kAgentRunPathText, "data: {", 4096, "text/event-stream"); },
    };
    for (const auto& failure : failures) {
        for (Toast* toast : window_->findChildren<Toast*>())
            delete toast;
        failure(server_);
        open(card("completion"));
        CardInputForm* form = page_->inputForm();
        commitText(form->mainField()->editorWidget(), QStringLiteral("春天的第一场雨"));
        QTest::mouseClick(form->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(server_.waitForRequestsTo(kAgentRunPathText, 1));
        // Loading may still be false when the request is first seen, so the toast is awaited too;
        // together they mean that the run has failed and ended.
        ASSERT_TRUE(pumpUntil([&] { return !loading() && !toastTexts().isEmpty(); }));
        // The form's stored value and the text in the editor are checked separately, since either
        // could be cleared without the other.
        EXPECT_EQ(form->valueOf(QStringLiteral("topic")), QStringLiteral("春天的第一场雨"));
        EXPECT_EQ(form->mainField()->text(), QStringLiteral("春天的第一场雨"));
        EXPECT_TRUE(form->canSubmit()) << "a retry is one press";
        // Resets the count so that the next round waits for its own request and not for this one.
        server_.clearRequests();
    }
}

TEST_F(AgentRunTest, NoPointsLeftStopsTheRunBeforeItsRequest)
{
    // Replaces the ten points scripted in SetUp before the run asks for them.
    server_.replyJson("GET", kAgentPowerPath, ok(Json{{"power", 0}}));
    open(card("completion"));
    // Plain run(), because the helper that waits for a request would time out here.
    run({{"topic", "春天"}});
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->titleLabel()->text(), "积分不足~");
    EXPECT_EQ(dialog()->messageLabel()->text(), "抱歉~你需要补充积分了~");
    // Gives a request that was wrongly started the chance to go out before the count is checked.
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAgentRunPathText), 0u);
    EXPECT_FALSE(loading());
    EXPECT_TRUE(runState().pendingPrompt().isEmpty());
}

// The second run has to post the stop for t1 and get its answer before it sends its own request;
// the recorded order of paths shows this.
TEST_F(AgentRunTest, ANewRunWhileTheCardGeneratesFirstAwaitsItsStop)
{
    auto first = server_.openStream("POST", kAgentRunPathText);
    server_.replyJson("POST", kAgentStopCompletionPathText, ok(Json::object()));
    open(card("completion"));
    runAndWaitForRequest({{"topic", "第一次"}});
    first->push(block(message("a", "t1")));
    // The stop needs a task id, so the second run may start only once the first has learned t1.
    settle([&] { return taskId() == "t1"; });
    const int refreshesBefore = points_->refreshes;

    // The second run's reply comes complete; the first keeps streaming.
    server_.streamChunks("POST", kAgentRunPathText, {block(message("b", "t2"))});
    runAndWaitForRequest({{"topic", "第二次"}});
    const std::vector<RecordedRequest> sent = server_.requests();
    std::vector<std::string> paths;
    // Points checks and history loads are recorded as well, so only the run and stop paths are
    // kept for the comparison.
    for (const RecordedRequest& request : sent)
        if (request.path == kAgentRunPathText || request.path == kAgentStopCompletionPathText)
            paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{kAgentRunPathText, kAgentStopCompletionPathText, kAgentRunPathText}));
    EXPECT_EQ(server_.requestsTo(kAgentStopCompletionPathText).front().json(),
              (Json{{"card_id", "card-1"}, {"task_id", "t1"}}));
    // One refresh belongs to the stop and one to the second run's end; after both, the second
    // reply has been read completely.
    ASSERT_TRUE(pumpUntil([&] { return points_->refreshes >= refreshesBefore + 2; })) << "stop, then the run";
    EXPECT_EQ(taskId(), "t2");
    EXPECT_FALSE(loading());

    // The first reply's later blocks reach nothing.
    first->push(block(message("late", "t-late")) + "Err: late\n\n");
    processPendingEvents();
    // Moves time on between two rounds of events, so that delayed work would also have shown
    // itself before the checks.
    clock_->advance(100);
    processPendingEvents();
    EXPECT_EQ(taskId(), "t2");
    EXPECT_FALSE(toastTexts().contains("late"));
    first->close();
}

// Only completion has a stop path of its own; every other mode here, even the unknown "other",
// uses the workflow path.
TEST_F(AgentRunTest, StopPostsTheTaskToTheRenderModesPath)
{
    struct StopCase {
        QString renderMode;
        std::string path;
    };
    const std::vector<StopCase> cases = {{"completion", kAgentStopCompletionPathText},
                                         {"longtext", kAgentStopWorkflowPathText},
                                         {"workflow", kAgentStopWorkflowPathText},
                                         {"other", kAgentStopWorkflowPathText}};
    server_.replyJson("POST", kAgentStopCompletionPathText, ok(Json::object()));
    server_.replyJson("POST", kAgentStopWorkflowPathText, ok(Json::object()));
    for (const StopCase& c : cases) {
        // Three cases share one path, so the count has to start from zero for each.
        server_.clearRequests();
        open(card(c.renderMode));
        // Loading and task id are set directly in the bloc; the stop works from these two, so no
        // stream is needed.
        bloc_->add(AIMarketEventSetConversationLoading{QStringLiteral("card-1"), true});
        bloc_->add(AIMarketEventSetTaskId{QStringLiteral("card-1"), QStringLiteral("t7")});
        const int refreshesBefore = points_->refreshes;
        runDetached(runState().stopCardGeneration());
        ASSERT_TRUE(pumpUntil([&] { return !loading(); })) << c.renderMode.toStdString();
        ASSERT_EQ(server_.requestCount(c.path), 1u) << c.renderMode.toStdString();
        EXPECT_EQ(server_.requestsTo(c.path).front().json(), (Json{{"card_id", "card-1"}, {"task_id", "t7"}}));
        // Checked without waiting, so the refresh must already have gone out by the time loading
        // has ended.
        EXPECT_EQ(points_->refreshes, refreshesBefore + 1);
    }
}

// First there is no task id, then there is one but nobody is signed in; each gives its own toast,
// and neither posts to a stop path.
TEST_F(AgentRunTest, StopWithoutTaskOrUserSaysSoAndSendsNothing)
{
    open(card("completion"));
    ConsoleCapture console;
    runDetached(runState().stopCardGeneration());
    processPendingEvents();
    EXPECT_EQ(toastTexts(), QStringList{"无法停止任务，未发现任务 ID"});
    EXPECT_TRUE(console.texts().contains("停止生成内容: "));

    bloc_->add(AIMarketEventSetConversationLoading{QStringLiteral("card-1"), true});
    bloc_->add(AIMarketEventSetTaskId{QStringLiteral("card-1"), QStringLiteral("t7")});
    signOut();
    runDetached(runState().stopCardGeneration());
    // The first toast still exists, so the new one makes two.
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().size() == 2; }));
    EXPECT_EQ(toastTexts().back(), "无法停止任务，用户信息丢失");
    // Loading was set by hand above, so the stop without a user must have ended it.
    EXPECT_FALSE(loading());
    EXPECT_EQ(server_.requestCount(kAgentStopCompletionPathText), 0u);
    EXPECT_EQ(server_.requestCount(kAgentStopWorkflowPathText), 0u);
}

// Separates two outcomes: an answer that says no leaves the card loading, while a request that
// never gets an answer ends it. Neither refreshes the points.
TEST_F(AgentRunTest, AStopThatFailsEndsTheLoadingAndARefusedOneChangesNothing)
{
    server_.reply("POST", kAgentStopCompletionPathText, Reply::json(refused("忙")));
    open(card("completion"));
    bloc_->add(AIMarketEventSetConversationLoading{QStringLiteral("card-1"), true});
    bloc_->add(AIMarketEventSetTaskId{QStringLiteral("card-1"), QStringLiteral("t7")});
    const int refreshesBefore = points_->refreshes;
    runDetached(runState().stopCardGeneration());
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentStopCompletionPathText, 1));
    // A refused stop gives no signal to wait for, so events and some app time are let through
    // before checking that nothing changed.
    processPendingEvents();
    clock_->advance(100);
    processPendingEvents();
    EXPECT_TRUE(loading()) << "a refused stop leaves the run as it was";
    EXPECT_EQ(points_->refreshes, refreshesBefore);

    ConsoleCapture console;
    // From here requests go to an address that refuses connections. The card is still loading with
    // t7, so the second stop needs no new setup.
    settings_->setBaseUrl(refusedBaseUrl());
    runDetached(runState().stopCardGeneration());
    // Allows more time than usual, because the failure has to come from the network rather than
    // from a scripted reply.
    ASSERT_TRUE(pumpUntil([&] { return !loading(); }, 10000));
    EXPECT_EQ(console.texts().filter("停止生成内容失败: ").size(), 1);
    EXPECT_EQ(points_->refreshes, refreshesBefore);
}

TEST_F(AgentRunTest, APageClosedMidStreamReadsItsReplyToTheEndShowingNothing)
{
    // The user leaves the card while it generates: the server's run goes on to
    // its record (the card page's background poll brings it), unless the user
    // signed out.
    struct Case {
        const char* name;
        QString cardId;
        bool signsOut;
    };
    // The cases use different cards because the bloc outlives each round: the first leaves card-1
    // loading with t1, which would already satisfy the checks of the second.
    const std::vector<Case> cases = {{"still signed in", QStringLiteral("card-1"), false},
                                     {"signed out meanwhile", QStringLiteral("card-2"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        auto reply = server_.openStream("POST", kAgentRunPathText);
        open(card("completion", c.cardId));
        runAndWaitForRequest({{"topic", "春天"}});
        reply->push(block(message("a", "t1")));
        // The page must have read the first block before it is closed; t1 is the value that has to
        // remain afterwards.
        settle([&] { return market().conversationTaskIds.value(c.cardId) == "t1"; });
        const int refreshesBefore = points_->refreshes;

        ConsoleCapture console;
        // Destroys the page while the detached run goes on, still holding the page's state.
        delete page_;
        if (c.signsOut)
            signOut();
        // Carries a different task id, so any leak into the bloc would change t1 to t2.
        reply->push(block(message("b", "t2")));
        if (c.signsOut) {
            // The request was dropped: writing to it fails from a next block on.
            ASSERT_TRUE(pumpUntil([&] {
                reply->push(block(Json{{"event", "ping"}}));
                return reply->writeFailed();
            }));
        } else {
            // Ends the run with both message_end and a record, the two blocks that would change
            // the card's state if a page were there.
            reply->push(block(Json{{"event", "message_end"}}) + "CallRecord: " + callRecordJson("r1").dump() + "\n\n");
            reply->close();
        }
        // The two endings log different lines, each followed by the card's id, so a line from the
        // other case cannot match.
        const QString ended = c.signsOut ? QStringLiteral("登录已变化，不再读取已离开页面的生成: ")
                                         : QStringLiteral("已离开页面的生成已读完: ");
        ASSERT_TRUE(pumpUntil([&] { return console.texts().contains(ended + c.cardId); }))
            << console.texts().join(u'|').toStdString();
        // The page's state, which its run held, is gone with the run.
        ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; }));
        processPendingEvents();
        // Gives timers left over from the closed page two seconds to fire before the state is
        // checked.
        clock_->advance(2000);
        processPendingEvents();
        // Nothing reached the card's state: the card page hands the running task to the background poll.
        EXPECT_TRUE(market().isConversationLoading.value(c.cardId, false));
        EXPECT_EQ(market().conversationTaskIds.value(c.cardId), "t1");
        EXPECT_FALSE(market().isConversationCompleted.contains(c.cardId));
        EXPECT_FALSE(market().currentConversation.contains(c.cardId));
        EXPECT_EQ(points_->refreshes, refreshesBefore);
        if (!c.signsOut) {
            // One for each push: the first message, the second, and the last write with its two
            // joined blocks.
            EXPECT_EQ(reply->sentCount(), 3u);
            EXPECT_FALSE(reply->writeFailed());
        }
        // Drops this round's script so that the next round opens a stream of its own on the same
        // path.
        server_.forget("POST", kAgentRunPathText);
    }
}

} // namespace
