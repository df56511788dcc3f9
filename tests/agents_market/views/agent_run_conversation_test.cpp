// The conversation on a card's run page: the introduction, the history as
// it loads, opens and pages, the records of this session, what stands in
// for a running answer, a generation resumed from the background poll, and
// the scrolling that follows it all.
#include "agents_market/views/agent_run_page_env.h"

#include "core/format/format_date_time_text.h"
#include "kit/buttons/general_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// The tests drive a card's run page through canned server replies, bloc events and a test clock,
// then read the result from the keys of the list's entries. A history record gives entries keyed
// by its id, and records of the session use a "current-" prefix instead. Replies are set up before
// the action that asks for them. After a change, events have to be processed before keys or
// positions are read, and timed effects happen when the clock is moved.
const QString kConversationCard = QStringLiteral("card-1");

class AgentRunConversationTest : public AgentRunPageEnv {
protected:
    // Records with the ids first, first - 1, ... (newest first), each
    // answered with `answerLength` characters.
    static Json answeredPage(int first, int count, int answerLength = 40)
    {
        Json page = Json::array();
        std::string answer;
        // With i % 60 == 59 as the break, 40 steps give one unbroken paragraph, while 1200 steps
        // give 1180 characters and 20 paragraph breaks, enough to make the list scroll.
        for (int i = 0; i < answerLength; ++i)
            answer += i % 60 == 59 ? "\n\n" : "文";
        // Ids count down: first 20 and count 10 give the records 20 to 11, so the next older page
        // starts at 10.
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(first - i);
            page.push_back(finishedRecord(id, Json::array({message(answer)}), "问题 " + id));
        }
        return page;
    }

    void openWithHistory(const Json& records, QHash<QString, bool> opened = {}, const QString& renderMode = "completion")
    {
        // The reply has to be in place before the page opens, because opening is what requests the
        // history.
        server_.replyJson("POST", kAgentHistoryPath, ok(records));
        open(card(renderMode), std::move(opened));
        // An empty history also gets a cache entry, so this wait ends for a card without records
        // too.
        settle([&] { return market().historyCache.contains(kConversationCard) && !market().isLoadingHistory; });
        settleLayout();
    }

    // The entries measured at their width, as after a few frames.
    void settleLayout()
    {
        for (int i = 0; i < 6; ++i)
            processPendingEvents();
    }

    // The entry whose key begins with the prefix (the intro's and the
    // generating view's keys carry their state).
    template <typename View>
    View* entryStartingWith(const QString& prefix) const
    {
        // Returns the first match in list order, or null when no key fits. Callers look the entry
        // up again after a state change, as its key may have changed with it.
        for (const QString& key : list()->keys())
            if (key.startsWith(prefix))
                return entry<View>(key);
        return nullptr;
    }
    AgentIntroPanel* intro() const { return entryStartingWith<AgentIntroPanel>("intro-"); }
    GeneratingView* generating() const { return entryStartingWith<GeneratingView>("generating-"); }

    void setLoading(bool loading)
    {
        bloc_->add(AIMarketEventSetConversationLoading{kConversationCard, loading});
        processPendingEvents();
    }
};

TEST_F(AgentRunConversationTest, ACardWithoutHistoryOrRunShowsItsIntroductionAlone)
{
    openWithHistory(Json::array());
    // The last number of the key follows the cached records: 0 here, and 2 in the test that loads
    // two.
    EXPECT_EQ(listedKeys(), QStringList{"intro-0-0"});
    ASSERT_NE(intro(), nullptr);
    EXPECT_EQ(intro()->historyButton(), nullptr);
    EXPECT_EQ(intro()->countText(), nullptr);
    // The tail is in the list's own keys but not among those listedKeys returns.
    EXPECT_TRUE(list()->keys().contains("tail"));
    EXPECT_TRUE(page_->showsConversationList());
    EXPECT_FALSE(page_->showsLoadingIndicator());
    // The greeting and the description read as written.
    EXPECT_EQ(intro()->findChild<QLabel*>("agentGreeting")->text(), "你好，我可以帮你写一篇文章。");
}

TEST_F(AgentRunConversationTest, AHistoryStillLoadingShowsOnlyACentredSpinner)
{
    // The open stream keeps the request unanswered, which holds the page in its loading state
    // until the body is pushed and the stream closed.
    auto history = server_.openStream("POST", kAgentHistoryPath, "application/json");
    open(card("completion"));
    settle([&] { return market().isLoadingHistory; });
    EXPECT_TRUE(page_->showsLoadingIndicator());
    EXPECT_FALSE(page_->showsConversationList());

    history->push(ok(answeredPage(2, 2)).dump());
    history->close();
    settle([&] { return !market().isLoadingHistory; });
    EXPECT_FALSE(page_->showsLoadingIndicator());
    EXPECT_TRUE(page_->showsConversationList());
    // The loaded records are only counted by the introduction; they are not listed until the
    // history is opened.
    EXPECT_EQ(listedKeys(), QStringList{"intro-0-2"});
}

TEST_F(AgentRunConversationTest, ThreeCachedRecordsOpenOldestFirstAndTheSessionFollows)
{
    openWithHistory(answeredPage(3, 3));
    ASSERT_NE(intro(), nullptr);
    ASSERT_NE(intro()->historyButton(), nullptr);
    EXPECT_EQ(intro()->historyButton()->params().text, "查看历史对话");
    EXPECT_EQ(intro()->countText()->text(), "已缓存 3 条对话记录");

    QTest::mouseClick(intro()->historyButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(openedReports_, QStringList{"card-1:true"});
    const QStringList record1 = {"history-1-date", "history-1-prompt", "history-1-answer"};
    const QStringList record2 = {"history-2-date", "history-2-prompt", "history-2-answer"};
    const QStringList record3 = {"history-3-date", "history-3-prompt", "history-3-answer"};
    // The server sent 3, 2, 1 and the list shows 1, 2, 3. A page of three records counts as the
    // end of the history, while the page of ten in a later test offers more.
    EXPECT_EQ(listedKeys(), QStringList{"history-end"} + record1 + record2 + record3);
    EXPECT_EQ(entry<HistoryPagingRow>("history-end")->text(), "没有更多历史记录");
    EXPECT_EQ(entry<ConversationDateChip>("history-3-date")->text(), formatDateTimeText("2024-05-01T08:00:00Z"));
    EXPECT_EQ(entry<UserPromptBubble>("history-3-prompt")->text(), "问题 3");
    // The list went to its end.
    clock_->runDue();
    settleLayout();
    // Measuring the entries can move the end of the list, so time runs on before the position is
    // compared with the maximum.
    clock_->advance(1000);
    EXPECT_GT(scroll()->maximum(), 0);
    EXPECT_EQ(scroll()->value(), scroll()->maximum());

    // A record added to the session goes below the opened history and leaves the history entries
    // as they are.
    bloc_->add(AIMarketEventAddCurrentConversation{
        kConversationCard, callRecordFromJson(finishedRecord("9", Json::array({message("新的回答")}), "新问题"))});
    processPendingEvents();
    const QStringList session = {"current-chip", "current-9-date", "current-9-prompt", "current-9-answer",
                                 "current-9-answer-gap"};
    EXPECT_EQ(listedKeys(), QStringList{"history-end"} + record1 + record2 + record3 + session);
    EXPECT_EQ(entry<ConversationDateChip>("current-chip")->text(), "当前会话");
}

TEST_F(AgentRunConversationTest, AHistoryOpenedBeforeIsListedAtOnce)
{
    openWithHistory(answeredPage(2, 2), {{kConversationCard, true}});
    EXPECT_EQ(intro(), nullptr);
    EXPECT_TRUE(runState().historyShown());
    EXPECT_TRUE(list()->keys().contains("history-2-answer"));
    // The report belongs to the click on the history button; a page that starts with the history
    // open sends none.
    EXPECT_TRUE(openedReports_.isEmpty());
}

TEST_F(AgentRunConversationTest, LoadingMoreHistoryWaitsUntilTheCardIsNotGenerating)
{
    openWithHistory(answeredPage(20, 10), {{kConversationCard, true}});
    auto* more = entry<HistoryPagingRow>("history-more");
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->loadMoreButton(), nullptr);
    EXPECT_EQ(more->text(), "加载更多历史");
    // Clears the request made while opening, so the counts below cover the clicks alone.
    server_.clearRequests();

    setLoading(true);
    // The row is fetched again after each change of the loading state rather than kept, since the
    // list may have replaced it.
    more = entry<HistoryPagingRow>("history-more");
    list()->verticalScrollBar()->setValue(0);
    processPendingEvents();
    QTest::mouseClick(more->loadMoreButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 0u);

    setLoading(false);
    // Set before the click. Three records, 10 to 8, are fewer than the first page held.
    server_.replyJson("POST", kAgentHistoryPath, ok(answeredPage(10, 3)));
    more = entry<HistoryPagingRow>("history-more");
    QTest::mouseClick(more->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentHistoryPath, 1));
    // The request names the oldest record already cached: the first page ran from 20 to 11. It is
    // sent as a number, although the records carry their ids as strings.
    EXPECT_EQ(server_.requestsTo(kAgentHistoryPath).front().json().at("before_id"), 11);
    // Ten cached records and three older ones make 13, so the new page is added and does not
    // replace the first.
    settle([&] { return market().historyCache.value(kConversationCard).size() == 13; });
    // The older page lies above the first, under the end of the history.
    const QStringList keys = listedKeys();
    // The short page turned the "history-more" row into "history-end". The oldest record, 8, now
    // comes directly after it.
    EXPECT_EQ(keys.front(), "history-end");
    EXPECT_EQ(keys[1], "history-8-date");
}

TEST_F(AgentRunConversationTest, TheHoveredAnswersDeleteRemovesTheRecord)
{
    server_.replyJson("POST", kAgentDeleteHistoryPath, ok(Json::object()));
    openWithHistory(answeredPage(2, 2), {{kConversationCard, true}});
    // Record 1 is the oldest and so stands at the top; the list is moved there to bring its answer
    // into view.
    list()->verticalScrollBar()->setValue(0);
    settleLayout();
    auto* answer = entry<AIResponseView>("history-1-answer");
    ASSERT_NE(answer, nullptr);
    // The delete button fades in on hover. The enter event is sent by hand so that the test does
    // not depend on the real pointer, and the clock is then moved by the whole fade.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(answer, &enter);
    clock_->advance(AIResponseView::kDeleteFadeMs);
    EXPECT_DOUBLE_EQ(answer->deleteOpacity(), 1.0);
    QTest::mouseClick(answer->deleteButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentDeleteHistoryPath, 1));
    EXPECT_EQ(server_.requestsTo(kAgentDeleteHistoryPath).front().json().at("id"), "1");
    // The record leaves the cache only after the server has been asked, so the test waits for the
    // cache to shrink from two to one.
    settle([&] { return market().historyCache.value(kConversationCard).size() == 1; });
    EXPECT_FALSE(list()->keys().contains("history-1-answer"));
    EXPECT_TRUE(list()->keys().contains("history-2-answer"));
}

TEST_F(AgentRunConversationTest, AGeneratingWorkflowCardShowsItsProcessingHint)
{
    struct HintCase {
        // Null stands for a card without a hint of its own, which falls back to the general
        // processing text.
        Nullable<QString> hint;
        QString shown;
    };
    for (const HintCase& c : {HintCase{QStringLiteral("正在构思文章结构"), QStringLiteral("正在构思文章结构")},
                              HintCase{{}, QStringLiteral("处理中...")}}) {
        AICard workflow = card("workflow");
        workflow.processingHintText = c.hint;
        server_.replyJson("POST", kAgentHistoryPath, ok(Json::array()));
        // Opened directly, because openWithHistory builds its card from the render mode alone and
        // could not pass the hint.
        open(workflow);
        setLoading(true);
        ASSERT_NE(generating(), nullptr);
        EXPECT_EQ(generating()->face(), GeneratingView::Face::hint);
        EXPECT_EQ(generating()->bubbleTexts(), QStringList{c.shown});
        // Ending the run takes the generating view away and leaves the card idle for the next
        // case.
        setLoading(false);
        EXPECT_EQ(generating(), nullptr);
    }
}

TEST_F(AgentRunConversationTest, ALiveAnswerShowsNothingOnceItIsTypedOutAndItsStreamEnded)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    // The view is built alone, without a page. It gets the test clock, so its typing advances only
    // when the test moves time.
    GeneratingView view({.face = GeneratingView::Face::liveCompletion, .messages = stream->source(), .clock = clock_});
    view.show();
    MessageEvent piece;
    piece.answer = QStringLiteral("好");
    stream->add(piece);
    clock_->advance(200);
    ASSERT_TRUE(view.showsLiveView());
    EXPECT_EQ(view.liveView()->shownAnswer(), "好");
    // All the text so far is typed out, but the stream is still open and could bring more, so the
    // answer does not count as completed.
    EXPECT_FALSE(view.completedFlag()->value());
    // Closing supplies the second condition. Once the clock has moved, the flag is set and the
    // live view is gone.
    stream->close();
    clock_->advance(200);
    EXPECT_TRUE(view.completedFlag()->value());
    EXPECT_FALSE(view.showsLiveView());
    EXPECT_EQ(view.liveView(), nullptr);
}

TEST_F(AgentRunConversationTest, ACardReopenedWithAPendingTaskResumesUntilThePolledRecordArrives)
{
    // The task is added while the card is loading, and loading is then switched off. That leaves a
    // pending task on an idle card, so the loading state found after opening comes from the resume
    // itself.
    bloc_->add(AIMarketEventSetConversationLoading{kConversationCard, true});
    bloc_->add(AIMarketEventAddPendingTask{kConversationCard, QStringLiteral("t5")});
    bloc_->add(AIMarketEventSetConversationLoading{kConversationCard, false});
    server_.replyJson("POST", kAgentTaskRecordPath,
                      ok(finishedRecord("77", Json::array({message("后台完成的回答")}), "后台问题")));
    openWithHistory(Json::array());
    EXPECT_TRUE(market().isConversationLoading.value(kConversationCard));
    // The toast is left to a due timer and does not appear while the page opens, hence the run of
    // the clock between the two checks.
    EXPECT_TRUE(toastTexts().isEmpty());
    clock_->runDue();
    EXPECT_EQ(toastTexts(), QStringList{"正在恢复上次未完成的会话..."});
    ASSERT_NE(generating(), nullptr);
    EXPECT_EQ(generating()->face(), GeneratingView::Face::resume);
    EXPECT_EQ(generating()->bubbleTexts(), (QStringList{"恢复上次的生成内容...", "正在查询上次的生成结果，稍等片刻"}));

    clock_->advance(AIMarketBloc::kPendingTaskPollMs);
    // The polled record ends the pending task. It is listed under the current session, not in the
    // history, which was loaded empty.
    settle([&] { return !market().pendingTasks.contains(kConversationCard); });
    EXPECT_EQ(generating(), nullptr);
    EXPECT_TRUE(list()->keys().contains("current-77-answer"));
    EXPECT_EQ(entry<UserPromptBubble>("current-77-prompt")->text(), "后台问题");
}

TEST_F(AgentRunConversationTest, TheListFollowsItsEndOnTheScrollSchedule)
{
    openWithHistory(answeredPage(3, 3, 1200), {{kConversationCard, true}});
    ASSERT_GT(scroll()->maximum(), 0);
    // Time since the page was made.
    const qint64 start = clock_->nowMs();
    // Turns a time since the start into the step still to go: at 100 ms, advanceTo(250) moves the
    // clock by 150. Times must therefore be given in rising order.
    const auto advanceTo = [&](qint64 ms) { clock_->advance(start + ms - clock_->nowMs()); };

    // Moved away before each step: each step brings the list back.
    scroll()->setValue(0);
    clock_->runDue();
    EXPECT_EQ(scroll()->value(), scroll()->maximum()) << "a jump just after the task";
    settleLayout();
    scroll()->setValue(0);
    // One millisecond before and then at the due time, so a jump that comes early fails as surely
    // as one that does not come.
    advanceTo(99);
    EXPECT_EQ(scroll()->value(), 0);
    advanceTo(100);
    EXPECT_EQ(scroll()->value(), scroll()->maximum()) << "a jump at 100 ms";

    // 300 ms: an animated move from where the list is.
    advanceTo(250);
    scroll()->setValue(0);
    advanceTo(299);
    EXPECT_FALSE(page_->isScrollAnimating());
    EXPECT_EQ(scroll()->value(), 0);
    advanceTo(300);
    EXPECT_TRUE(page_->isScrollAnimating());
    advanceTo(450);
    // Halfway through a 300 ms animation the list must lie strictly between its ends, which tells
    // a move from a jump.
    EXPECT_GT(scroll()->value(), 0);
    EXPECT_LT(scroll()->value(), scroll()->maximum());
    // 600 ms: another from where the first got to; entries first seen on the
    // way were taller than estimated, so the first one fell short of the end.
    advanceTo(600);
    EXPECT_TRUE(page_->isScrollAnimating());
    // The second animation started at 600 and has had its 300 ms, now with the measured heights.
    advanceTo(900);
    EXPECT_EQ(scroll()->value(), scroll()->maximum());
    // 1000 ms: the last.
    advanceTo(950);
    EXPECT_FALSE(page_->isScrollAnimating());
    scroll()->setValue(0);
    advanceTo(999);
    EXPECT_EQ(scroll()->value(), 0);
    advanceTo(1000);
    EXPECT_TRUE(page_->isScrollAnimating());
    advanceTo(1150);
    EXPECT_GT(scroll()->value(), 0);
    advanceTo(1300);
    EXPECT_EQ(scroll()->value(), scroll()->maximum());
    EXPECT_FALSE(page_->isScrollAnimating());
    // Well past the last animation, which ended at 1300. The list is then left at the top for two
    // more seconds to show that nothing pulls it down.
    advanceTo(5000);
    scroll()->setValue(0);
    clock_->advance(2000);
    EXPECT_EQ(scroll()->value(), 0) << "nothing more was scheduled";
}

TEST_F(AgentRunConversationTest, TheScrollButtonShowsOnceTheEndIsAFifthOfTheWindowAway)
{
    openWithHistory(answeredPage(3, 3, 1200), {{kConversationCard, true}});
    // Runs past the scheduled moves of a fresh page, which would otherwise shift the list during
    // the checks below.
    clock_->advance(2000);
    settleLayout();
    ASSERT_EQ(scroll()->value(), scroll()->maximum());
    EXPECT_FALSE(page_->showsScrollButton());
    // The cast drops the fraction: a window 644 high gives 128.8, so 128. At that distance the
    // button stays hidden and at 129 it shows.
    const int threshold = int(0.2 * window_->height());
    scroll()->setValue(scroll()->maximum() - threshold);
    EXPECT_FALSE(page_->showsScrollButton());
    scroll()->setValue(scroll()->maximum() - threshold - 1);
    EXPECT_TRUE(page_->showsScrollButton());
    // It fades in from 60 %.
    auto* fade = static_cast<QGraphicsOpacityEffect*>(page_->scrollButton()->graphicsEffect());
    // Read before the clock moves, so this is the opacity the fade starts from.
    EXPECT_NEAR(fade->opacity(), 0.6, 0.01);
    clock_->advance(1000);
    EXPECT_NEAR(fade->opacity(), 1.0, 0.01);

    QTest::mouseClick(page_->scrollButton(), Qt::LeftButton);
    EXPECT_TRUE(page_->isScrollAnimating());
    // The click starts an animated move, so the end is reached and the button hidden again only
    // after the full animation time.
    clock_->advance(AgentRunPageState::kScrollAnimationMs);
    EXPECT_EQ(scroll()->value(), scroll()->maximum());
    EXPECT_FALSE(page_->showsScrollButton());
}

} // namespace
