// AIMarketBloc's poll of generations left running in the background, on the
// fake clock.
#include "agents_market/state/ai_market_bloc_env.h"

#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <chrono>
#include <future>

using namespace mofan;
using namespace mofan::test;

namespace {

// Fixture for the background poll of one card. The tests post events to the bloc, move the fake
// clock by hand and read the outcome from the bloc's state, the console and the loopback server's
// request log. The server answers in real time while the poll timers run on fake time, so a test
// moves the clock first and then waits for the effect.
class AIMarketPendingTaskTest : public AIMarketBlocTest {
protected:
    const QString card = QStringLiteral("card-1");

    // Marks the card as loading, which a pending task needs: AIMarketEventAddPendingTask is
    // dropped for a card that is not loading, as the first test shows.
    void startGenerating(const QString& cardId)
    {
        add(AIMarketEventSetConversationLoading{cardId, true});
    }
    // Moves the fake clock and lets the rounds it started finish.
    void advance(qint64 ms)
    {
        // The clock goes first, since a tick has to fire before there is a round for settle() to
        // finish.
        clock_->advance(ms);
        settle();
    }
    QStringList conversationIds(const QString& cardId) const
    {
        // Keeps the order and any repeats of the conversation, so a record added twice shows up as
        // two ids.
        QStringList ids;
        for (const TDWIMAiCardCallRecord& r : state().currentConversation.value(cardId))
            ids << r.id;
        return ids;
    }
};

// The card is never marked as loading here, so the add is refused with a console line and leaves
// no trace: no timer, no entry in pendingTasks and nothing running on the clock.
TEST_F(AIMarketPendingTaskTest, ATaskOfACardNoLongerLoadingIsNotPolled)
{
    ConsoleCapture console;
    add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});
    EXPECT_TRUE(console.texts().contains(QStringLiteral("任务t1已不处于loading状态，终止挂起任务添加")))
        << console.texts().join(u'|').toStdString();
    EXPECT_FALSE(bloc_->isPollingTimerActive(card));
    EXPECT_FALSE(state().pendingTasks.contains(card));
    EXPECT_EQ(clock_->activeTimerCount(), 0u);

    // An empty task id does nothing at all.
    startGenerating(card);
    // The card is loading by now, so the silence that follows can come from nothing but the empty
    // id. Clearing drops the refusal line logged above.
    console.clear();
    add(AIMarketEventAddPendingTask{card, QString()});
    EXPECT_TRUE(console.texts().isEmpty());
    EXPECT_EQ(clock_->activeTimerCount(), 0u);
}

// Pins the poll period to the millisecond: nothing at 4999 ms, one request at 5000 ms. The
// finished record then joins the conversation, the card stops loading and the poll removes itself.
TEST_F(AIMarketPendingTaskTest, TheFirstPollComesAfterFiveSecondsAndASuccessEndsIt)
{
    server_.replyJson("POST", kAgentTaskRecordPath, ok(callRecordJson("77")));
    startGenerating(card);
    ConsoleCapture console;
    add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});
    EXPECT_TRUE(console.texts().contains(QStringLiteral("添加挂起任务: cardId=card-1, taskId=t1")));
    EXPECT_EQ(state().pendingTasks.value(card), QStringLiteral("t1"));
    EXPECT_TRUE(state().isTaskPolling.value(card));
    EXPECT_TRUE(bloc_->isPollingTimerActive(card));

    // Adding the task must not poll at once, so one millisecond short of the period the server has
    // seen no request.
    advance(4999);
    EXPECT_EQ(server_.requestCount(kAgentTaskRecordPath), 0u);
    clock_->advance(1);
    // The default of true counts a missing entry as still loading, so the wait ends only once the
    // state holds an explicit false for the card.
    ASSERT_TRUE(pumpUntil([&] { return !state().isConversationLoading.value(card, true); }));
    settle();

    const RecordedRequest request = server_.lastRequest();
    EXPECT_EQ(request.path, kAgentTaskRecordPath);
    // Compares the whole body, so an extra field next to task_id would fail too.
    EXPECT_EQ(request.json(), (Json{{"task_id", "t1"}}));
    EXPECT_EQ(conversationIds(card), QStringList{"77"});
    EXPECT_TRUE(state().isConversationCompleted.value(card));
    // The two maps end differently: the card's entry leaves pendingTasks, while isTaskPolling
    // keeps an entry set to false, which the default of true in the next check demands.
    EXPECT_FALSE(state().pendingTasks.contains(card));
    EXPECT_FALSE(state().isTaskPolling.value(card, true));
    EXPECT_FALSE(bloc_->isPollingTimerActive(card));

    // One more full period. A timer left running would raise the count to 2 and could add record
    // 77 again.
    advance(5000);
    EXPECT_EQ(server_.requestCount(kAgentTaskRecordPath), 1u);
    EXPECT_EQ(conversationIds(card), QStringList{"77"});
}

// A refusal is the usual answer for a task that is still running. The round logs it and leaves the
// card loading and polling, so the tick at 10000 ms can still bring the record.
TEST_F(AIMarketPendingTaskTest, ARefusedRoundIsLoggedAndThePollGoesOn)
{
    server_.replyJson("POST", kAgentTaskRecordPath, refused("任务进行中"));
    startGenerating(card);
    add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});
    // Opened after the add, so the line logged for adding the task is not among those captured.
    ConsoleCapture console;
    clock_->advance(5000);
    // Waits for the request first and for the log line second, which tells a tick that never fired
    // from a reply that was not logged.
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentTaskRecordPath, 1));
    ASSERT_TRUE(pumpUntil([&] { return console.texts().contains(QStringLiteral("轮询任务状态失败: 任务进行中")); }))
        << console.texts().join(u'|').toStdString();
    settle();
    EXPECT_TRUE(state().isTaskPolling.value(card));
    EXPECT_TRUE(state().isConversationLoading.value(card));

    // Replaces the refusal before the second tick, so the same poll succeeds without the task
    // being added again.
    server_.replyJson("POST", kAgentTaskRecordPath, ok(callRecordJson("78")));
    clock_->advance(5000);
    ASSERT_TRUE(pumpUntil([&] { return !state().isConversationLoading.value(card, true); }));
    settle();
    EXPECT_EQ(server_.requestCount(kAgentTaskRecordPath), 2u);
    EXPECT_EQ(conversationIds(card), QStringList{"78"});
}

// Two ways a round can end without a record and without ending the poll: an error, which is
// logged, and a missing user, which is not.
TEST_F(AIMarketPendingTaskTest, AnErrorOfARoundIsLoggedAndWithoutAUserTheRoundEndsSilently)
{
    // The reply reports success but its record carries nothing except an id. The round ends in the
    // line for errors (异常), not the one for refusals (失败).
    server_.reply("POST", kAgentTaskRecordPath, Reply::json(ok(Json{{"id", "80"}})));
    startGenerating(card);
    add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});
    ConsoleCapture console;
    clock_->advance(5000);
    ASSERT_TRUE(pumpUntil([&] {
        // Matches on the prefix alone, so the wording of the error after it is left open.
        return !console.texts().filter(QStringLiteral("轮询任务状态异常: ")).isEmpty();
    })) << console.texts().join(u'|').toStdString();
    settle();
    EXPECT_TRUE(state().isTaskPolling.value(card));

    signOut();
    console.clear();
    // Both logs are emptied after the sign-out, so the checks below see the next tick alone.
    server_.clearRequests();
    advance(5000);
    EXPECT_EQ(server_.requestCount(kAgentTaskRecordPath), 0u);
    EXPECT_TRUE(console.texts().filter(QStringLiteral("轮询任务")).isEmpty());
    // The round gave up but the timer did not: the poll stays in place for later ticks.
    EXPECT_TRUE(bloc_->isPollingTimerActive(card));
}

// Holds the first reply back over two further ticks. The bloc must skip them while a round is in
// flight, or the same record would be asked for again.
TEST_F(AIMarketPendingTaskTest, ARoundStillWaitingAtTheNextTickIsNotRunTwice)
{
    std::promise<void> release;
    // A shared_future can be copied into the handler and waited on by more than one call, which a
    // plain future does not allow.
    std::shared_future<void> released = release.get_future().share();
    server_.handle("POST", kAgentTaskRecordPath, [released](const RecordedRequest&) {
        // Ends when release is set, or after ten seconds at the latest, so the handler cannot
        // block for good.
        released.wait_for(std::chrono::seconds(10));
        return Reply::json(Json{{"code", 0}, {"data", callRecordJson("90")}, {"msg", ""}});
    });
    startGenerating(card);
    add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});

    clock_->advance(5000);
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentTaskRecordPath, 1));
    // The ticks at 10000 and 15000 ms fall while the first request is still open. They have to
    // come before release.set_value(), otherwise the round could be over and the overlap would not
    // be tested.
    clock_->advance(5000);
    clock_->advance(5000);
    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return !state().isConversationLoading.value(card, true); }));
    settle();
    EXPECT_EQ(server_.requestCount(kAgentTaskRecordPath), 1u);
    EXPECT_EQ(conversationIds(card), QStringList{"90"});
}

// An answer counts only if the card still waits for the task it belongs to. The late record of t1
// must neither enter the conversation nor end the loading, whether the card now waits for t2 or
// for nothing.
TEST_F(AIMarketPendingTaskTest, ARoundOfATaskTheCardNoLongerWaitsForChangesNothing)
{
    // The user leaves a generating card (t1 polled), comes back and runs it
    // again, which ends t1's poll, and leaves again while t2 generates; t1's
    // round was still on its way all the while.
    struct Case {
        const char* name;
        // Chooses what follows the removal of t1: a new poll for t2, or no poll at all.
        bool addsT2;
    };
    for (const Case c : {Case{"polled again for t2", true}, Case{"poll removed", false}}) {
        SCOPED_TRACE(c.name);
        auto gate = std::make_shared<ReplyGate>();
        // t1's answer, held back: done, with its record.
        server_.handle("POST", kAgentTaskRecordPath, [gate](const RecordedRequest& r) {
            // Requests for any task but t1 are refused at once, so a poll of t2 never waits at the
            // gate and never finishes the card.
            if (r.json().value("task_id", "") != "t1")
                return Reply::json(Json{{"code", 1}, {"data", nullptr}, {"msg", "进行中"}});
            gate->wait();
            return Reply::json(Json{{"code", 0}, {"data", callRecordJson("t1-record")}, {"msg", ""}});
        });
        // Both cases share one server and one bloc. Without this the second case's wait for one
        // request would be met by the first case's request.
        server_.clearRequests();
        startGenerating(card);
        add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});
        clock_->advance(5000);
        ASSERT_TRUE(server_.waitForRequestsTo(kAgentTaskRecordPath, 1));
        // Posted while t1's reply is held at the gate, and the gate opens afterwards, so the
        // answer cannot arrive before these events are queued.
        bloc_->add(AIMarketEventRemovePendingTask{card});
        if (c.addsT2)
            bloc_->add(AIMarketEventAddPendingTask{card, QStringLiteral("t2")});
        gate->open();
        settle();

        EXPECT_TRUE(conversationIds(card).isEmpty());
        EXPECT_TRUE(state().isConversationLoading.value(card, false)) << "the card still generates";
        // With the poll removed the map has no entry, and value() then yields the empty QString
        // expected here.
        EXPECT_EQ(state().pendingTasks.value(card), c.addsT2 ? QStringLiteral("t2") : QString());
        EXPECT_EQ(state().isTaskPolling.value(card, false), c.addsT2);
        EXPECT_EQ(bloc_->isPollingTimerActive(card), c.addsT2);
        // Ends t2's poll, so the second case starts with no timer left from the first.
        add(AIMarketEventRemovePendingTask{card});
    }
}

// Timers are kept per card: removing one card's task leaves the other's poll running, and closing
// the bloc stops what is left.
TEST_F(AIMarketPendingTaskTest, RemovingOrClosingStopsThePolls)
{
    server_.replyJson("POST", kAgentTaskRecordPath, refused("进行中"));
    const QString other = QStringLiteral("card-2");
    startGenerating(card);
    startGenerating(other);
    add(AIMarketEventAddPendingTask{card, QStringLiteral("t1")});
    add(AIMarketEventAddPendingTask{other, QStringLiteral("t2")});
    // Adding again replaces the card's timer.
    add(AIMarketEventAddPendingTask{other, QStringLiteral("t3")});
    // Three adds leave two timers, one for card-1 and one for card-2, since t3 took the place of
    // t2.
    EXPECT_EQ(clock_->activeTimerCount(), 2u);

    add(AIMarketEventRemovePendingTask{card});
    EXPECT_FALSE(bloc_->isPollingTimerActive(card));
    EXPECT_FALSE(state().isTaskPolling.value(card, true));
    EXPECT_EQ(clock_->activeTimerCount(), 1u);

    advance(5000);
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentTaskRecordPath, 1));
    settle();
    // The request names t3, so the replaced t2 is no longer polled and neither is the removed t1.
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"task_id", "t3"}}));

    runTask(bloc_->close());
    EXPECT_EQ(clock_->activeTimerCount(), 0u);
    server_.clearRequests();
    // Four poll periods of 5000 ms, so a timer that outlived close() would have fired by now.
    clock_->advance(20000);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAgentTaskRecordPath), 0u);
}

} // namespace
