// The market page's two faces through the composed main frame: choosing a
// card, the agent list beside its run page, going back, the warning before
// leaving a card that generates and the hand-over of its task to the
// background poll, and the card remembered across visits of the route.
#include "agents_market/views/agent_card_page_env.h"

#include "core/storage/key_value_store.h"
#include "agents_market/views/card_input_form.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/text/general_text.h"
#include "support/console_capture.h"

#include <QScrollBar>

using namespace mofan;
using namespace mofan::test;

namespace {

// The endpoint the background poll asks for a finished task. The tests count its requests to see
// whether a poll ran.
const std::string kTaskRecordPath = "/api/v1/llm/ai-get-task-record";

// Adds to the environment what these tests compare: the stored warning choice, the selected card
// and rows, and the line logged when a run page is built.
class AgentCardPageTest : public AgentCardPageEnv {
protected:
    // Gives "<missing>" when the read yields no value, which sets a key that was never written
    // apart from one holding an empty text.
    QString stored(const QString& key)
    {
        const Result<QString> read = runTask(registry_->get<KeyValueStore>()->read(key));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    QString selectedId() const { return page()->selectedCard() ? page()->selectedCard()->id : QString(); }
    // Returns a list, so a comparison with one id also proves that no second row is marked. Ids
    // without a built row are skipped.
    QStringList selectedRows() const
    {
        QStringList ids;
        for (const QString& id : panel()->rowCardIds())
            if (AgentListRow* row = panel()->rowFor(id); row && row->isSelected())
                ids << id;
        return ids;
    }
    // This line is logged on each build of the run page, so the number of lines tells how often it
    // was built.
    static QStringList renderModeLines(const ConsoleCapture& console)
    {
        return console.texts().filter("card.renderMode: ");
    }
    // Each card's history as the server keeps it.
    void replyHistories(std::map<std::string, Json> replies)
    {
        // The map is captured by value because the handler is called long after this function has
        // returned. Cards without an entry get an empty history.
        server_.handle("POST", kAgentHistoryPath, [replies](const RecordedRequest& request) {
            const auto it = replies.find(request.json().value("card_id", std::string()));
            return Reply::json(it == replies.end() ? ok(Json::array()) : it->second);
        });
    }
};

} // namespace

// Follows a card from tile to run page, on to another card through the list, and back home.
// Nothing is generating, so no step asks for confirmation.
TEST_F(AgentCardPageTest, AChosenCardShowsTheAgentListBesideItsRunPage)
{
    openMarket();
    ConsoleCapture console;
    tapTile("小红书文案");
    ASSERT_NE(panel(), nullptr);
    ASSERT_NE(runPage(), nullptr);
    EXPECT_EQ(body(), nullptr);
    EXPECT_EQ(runPage()->state().card().id, "a1");
    EXPECT_EQ(runPage()->variant(), AgentRunPage::Variant::completion);
    EXPECT_EQ(panel()->width(), AgentListPanel::kWidth);
    // QRect's right() is the last pixel inside, so the run page starts one further. The next line
    // uses the same rule for the page's right edge.
    EXPECT_EQ(runPage()->geometry().left(), panel()->geometry().right() + 1) << "the run page to its right";
    EXPECT_EQ(runPage()->geometry().right(), page()->width() - 1);
    EXPECT_EQ(panel()->rowCardIds(), (QStringList{"a1", "a2", "a3", "b1", "b2"}));
    EXPECT_EQ(selectedRows(), QStringList{"a1"});
    EXPECT_TRUE(panel()->rowFor("a1")->title()->textFont().bold());
    EXPECT_FALSE(panel()->rowFor("a2")->title()->textFont().bold());
    EXPECT_EQ(panel()->backButton()->tooltip()->message(), "返回智能体市场");
    EXPECT_EQ(renderModeLines(console), QStringList{"card.renderMode: 小红书文案 - completion"});
    // The choice is also kept outside the page, which is what lets a later visit reopen the card.
    ASSERT_TRUE(lastSelectedAgentCard());
    EXPECT_EQ(lastSelectedAgentCard()->id, "a1");

    // Another card from the list: a new run page, the mark moves.
    const int key = page()->runPageKey();
    tapRow("b2");
    EXPECT_EQ(runPage()->state().card().id, "b2");
    EXPECT_NE(page()->runPageKey(), key);
    EXPECT_EQ(selectedRows(), QStringList{"b2"});
    // Two lines since the capture began: one for a1, one for b2.
    EXPECT_EQ(renderModeLines(console).size(), 2);
    EXPECT_EQ(dialog(), nullptr) << "leaving a card that does not generate asks nothing";

    click(panel()->backButton()->button());
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(runPage(), nullptr);
    // Going back by the button forgets the card, unlike leaving the route.
    EXPECT_FALSE(lastSelectedAgentCard());
    EXPECT_EQ(dialog(), nullptr);
}

// The search text and category label belong to the bar and are lost with it. The search and the
// filter belong to the market and outlive the change of view.
TEST_F(AgentCardPageTest, BackFromACardTheBarStartsAfreshWhileTheGridKeepsTheMarketsSearch)
{
    openMarket();
    // Matches the three titles ending in 文案 by pinyin. Choosing 营销 below then leaves just 广告文案.
    typeInSearch("wenan");
    click(bar()->chooser());
    for (TapArea* row : bar()->listRows())
        if (row->findChildren<GeneralText*>().front()->text() == "营销")
            click(row);
    ASSERT_EQ(tileTitles(), QStringList{"广告文案"});

    tapTile("广告文案");
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(market().state().isSearching);
    // b2 does not match the search but is listed, because the panel follows the filtered
    // categories.
    EXPECT_EQ(panel()->rowCardIds(), (QStringList{"b1", "b2"})) << "the category in view, not the search result";
    EXPECT_EQ(selectedRows(), QStringList{"b1"});

    click(panel()->backButton()->button());
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->categoryLabel(), "全部");
    EXPECT_TRUE(bar()->text().isEmpty());
    EXPECT_TRUE(market().state().isSearching) << "the market keeps its search";
    EXPECT_EQ(tileTitles(), QStringList{"广告文案"});
    // The filter is still on although the new bar says 全部, so the label and the market differ at
    // this point.
    EXPECT_EQ(market().state().categories.size(), 1);
}

// An error of the market hides the panel's rows, and the next successful load brings them back
// with the right row marked.
TEST_F(AgentCardPageTest, TheAgentListShowsTheMarketsErrorInPlaceOfItsRowsUntilALoadSucceeds)
{
    // Only a1's history is refused. Other cards get an empty list, which counts as a success.
    replyHistories({{"a1", refused("no")}});
    openMarket();
    tapTile("小红书文案");
    ASSERT_TRUE(pumpUntil([this] { return bool(market().state().errorMessage); }));
    processPendingEvents();
    EXPECT_EQ(panel()->shownError(), "获取历史记录失败");
    EXPECT_FALSE(panel()->showsList());

    // Another card's history loads: the rows come back.
    page()->selectAgentCard(cardTitled("公众号文案"));
    // The card was chosen through the page itself, as the error hides the rows a user would tap.
    ASSERT_TRUE(pumpUntil([this] { return !market().state().errorMessage; }));
    processPendingEvents();
    EXPECT_TRUE(panel()->shownError().isEmpty());
    EXPECT_TRUE(panel()->showsList());
    EXPECT_EQ(selectedRows(), QStringList{"a2"});
}

// Choosing the same card again must not cost the user the reading position, so the run page's
// widget, its key and the scroll offset all have to stay.
TEST_F(AgentCardPageTest, ChoosingTheChosenCardAgainKeepsItsRunPageAndItsPlace)
{
    replyHistories({{"a1", ok(callRecordPage(30, 10, "a1"))}});
    openMarket();
    tapTile("小红书文案");
    // The history must be in the cache before it is opened, or there would be nothing to scroll.
    ASSERT_TRUE(pumpUntil([this] { return market().state().historyCache.contains(QStringLiteral("a1")); }));
    runPage()->state().showCardHistory();
    settle();
    QScrollBar* scroll = runPage()->conversationList()->verticalScrollBar();
    // Makes sure that 200 lies inside the range. Qt clamps a larger value, and the check further
    // down would then compare the wrong number.
    ASSERT_GT(scroll->maximum(), 300);
    scroll->setValue(200);
    processPendingEvents();
    AgentRunPage* shown = runPage();
    const int key = page()->runPageKey();
    EXPECT_EQ(page()->historyOpened().value("a1"), true) << "the page remembers the opened history";

    ConsoleCapture console;
    tapRow("a1");
    EXPECT_EQ(dialog(), nullptr);
    // The same widget, although the render mode line is logged once more below: the page was built
    // again around the run page it kept.
    EXPECT_EQ(runPage(), shown);
    EXPECT_EQ(page()->runPageKey(), key);
    EXPECT_EQ(scroll->value(), 200);
    EXPECT_EQ(renderModeLines(console), QStringList{"card.renderMode: 小红书文案 - completion"}) << "built again";
}

// Cancelling by button or by Escape must leave the selection, the run page, the generation and the
// stored setting untouched, and hand no task to the poll.
TEST_F(AgentCardPageTest, LeavingAGeneratingCardWarnsAndCancelLeavesEverythingAsItWas)
{
    openMarket();
    tapTile("小红书文案");
    auto reply = startRun("t1");
    AgentRunPage* shown = runPage();

    tapRow("a2");
    SwitchAgentDialog* warning = dialog();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    QStringList texts;
    for (GeneralText* text : warning->findChildren<GeneralText*>())
        texts << text->text();
    EXPECT_TRUE(texts.contains("内容正在生成中"));
    EXPECT_TRUE(texts.contains(
        "当前智能体正在生成内容，切换将会中断当前生成过程。系统会在后台继续获取生成结果，你可以稍后返回查看。"));
    EXPECT_TRUE(texts.contains("不再提示"));
    EXPECT_FALSE(warning->dontAskAgainRow()->isShownChecked());
    // The switch is held open while the question is unanswered; it ends with the dialog.
    EXPECT_TRUE(page()->isSwitching());

    click(warning->cancelButton());
    ASSERT_TRUE(pumpUntil([this] { return dialog() == nullptr; }));
    processPendingEvents();
    EXPECT_FALSE(page()->isSwitching());
    EXPECT_EQ(selectedId(), "a1");
    EXPECT_EQ(runPage(), shown);
    EXPECT_TRUE(generating("a1"));
    EXPECT_TRUE(market().state().pendingTasks.isEmpty());
    // Cancel does not write the setting at all, not even as "false".
    EXPECT_EQ(stored(AgentCardPage::kSkipSwitchWarningKey), "<missing>");

    // Escape answers as cancel too.
    click(panel()->backButton()->button());
    ASSERT_NE(dialog(), nullptr);
    // Sent to the widget that has the focus, as a real key press would be, so it also shows that
    // the dialog took the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([this] { return dialog() == nullptr; }));
    processPendingEvents();
    EXPECT_EQ(selectedId(), "a1");
    EXPECT_TRUE(generating("a1"));
    reply->close();
}

// The whole way of a hand-over: the warning confirmed with the box ticked, the poll fetching the
// record, a second card left without a question, and the record shown on returning.
TEST_F(AgentCardPageTest, ContinueHandsTheTaskToTheBackgroundPollAndNotAgainStopsTheWarning)
{
    openMarket();
    tapTile("小红书文案");
    auto firstReply = startRun("t1");

    tapRow("a2");
    SwitchAgentDialog* warning = dialog();
    ASSERT_NE(warning, nullptr);
    click(warning->dontAskAgainRow());
    EXPECT_TRUE(warning->dontAskAgainRow()->isShownChecked());
    // Clicks on the row and on its box go through on, off and on again, so a box click that
    // toggled twice would be noticed.
    click(warning->dontAskAgainRow()->indicator());
    EXPECT_FALSE(warning->dontAskAgainRow()->isShownChecked()) << "the box toggles it too";
    click(warning->dontAskAgainRow()->indicator());
    ASSERT_TRUE(warning->dontAskAgainRow()->isShownChecked());
    ConsoleCapture console;
    click(warning->continueButton());
    // The choice is stored and the task handed over along the way, so the new selection is awaited
    // rather than expected at once.
    ASSERT_TRUE(pumpUntil([this] { return selectedId() == "a2"; }));
    processPendingEvents();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(stored(AgentCardPage::kSkipSwitchWarningKey), "true");
    EXPECT_EQ(market().state().pendingTasks.value("a1"), "t1");
    EXPECT_TRUE(market().state().isTaskPolling.value("a1"));
    EXPECT_TRUE(console.texts().contains("添加挂起任务: cardId=a1, taskId=t1"));
    EXPECT_EQ(runPage()->state().card().id, "a2");
    // Leaving ended the page, not the work: the card has to stay loading, or the pending task
    // would be refused.
    EXPECT_TRUE(generating("a1")) << "the task runs on on the server";

    // Five seconds later the poll brings the record.
    Json record = callRecordJson("r-t1", "a1");
    record["theme"] = "春天";
    // In place before the clock moves, so the first tick already finds the finished record.
    server_.replyJson("POST", kTaskRecordPath, ok(record));
    clock_->advance(AIMarketBloc::kPendingTaskPollMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskRecordPath, 1));
    EXPECT_EQ(server_.requestsTo(kTaskRecordPath).front().json(), (Json{{"task_id", "t1"}}));
    ASSERT_TRUE(pumpUntil([this] { return !generating("a1"); }));
    EXPECT_EQ(market().state().currentConversation.value("a1").size(), 1);
    // The poll ends itself once it has the record, as with a poll started directly.
    EXPECT_FALSE(market().state().pendingTasks.contains("a1"));

    // The next card left while it generates: no warning, its task handed over.
    auto secondReply = startRun("t2");
    tapRow("b1");
    // The setting stored a moment ago already applies on the same page, without opening it again.
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(pumpUntil([this] { return selectedId() == "b1"; }));
    EXPECT_EQ(market().state().pendingTasks.value("a2"), "t2");

    // Back on the first card, its record shows in its conversation.
    tapRow("a1");
    settle();
    const QStringList keys = runPage()->conversationList()->keys();
    // The key holds the record's id, r-t1, so this is the answer fetched by the poll and not text
    // left over from the stream.
    EXPECT_TRUE(keys.contains("current-r-t1-answer")) << keys.join(", ").toStdString();
    // Both streams stay open until here, so the end of a stream cannot have delivered the record.
    firstReply->close();
    secondReply->close();
}

// Choosing the card that is generating hands its task over like a switch, yet keeps its run page.
// The stream and the poll then cover the same task, and whichever ends first has to stop the
// other.
TEST_F(AgentCardPageTest, ChoosingTheGeneratingCardAgainWarnsAndKeepsItsRunPageWhileThePollWaits)
{
    openMarket();
    tapTile("小红书文案");
    auto reply = startRun("t1");
    AgentRunPage* shown = runPage();
    tapRow("a1");
    ASSERT_NE(dialog(), nullptr) << "the warning as for any other card";
    click(dialog()->continueButton());
    ASSERT_TRUE(pumpUntil([this] { return !page()->isSwitching(); }));
    processPendingEvents();
    EXPECT_EQ(runPage(), shown);
    // From here on the clock is not moved, so the poll cannot fire and the ending below comes from
    // the stream alone.
    EXPECT_EQ(market().state().pendingTasks.value("a1"), "t1");
    EXPECT_TRUE(generating("a1"));

    // The run ends on its page: the poll stops with it.
    reply->push("data: " + Json{{"event", "message_end"}, {"task_id", "t1"}, {"id", "i1"}}.dump() + "\n\n");
    reply->close();
    ASSERT_TRUE(pumpUntil([this] { return !generating("a1"); }));
    // The hand-over is forgotten a turn of the event loop after the run ends.
    EXPECT_TRUE(pumpUntil([this] { return !market().state().pendingTasks.contains("a1"); }));
    // Were the timer still running, it would ask for a record the page already has.
    EXPECT_FALSE(market().isPollingTimerActive("a1"));
}

// With the setting stored, the way back needs no answer, but the task must be handed over all the
// same.
TEST_F(AgentCardPageTest, WithTheWarningTurnedOffLeavingHandsTheTaskOverAtOnce)
{
    // Written before the page opens, as if left by an earlier session.
    runTask(registry_->get<KeyValueStore>()->write(AgentCardPage::kSkipSwitchWarningKey, QStringLiteral("true")));
    openMarket();
    tapTile("小红书文案");
    auto reply = startRun("t7");
    click(panel()->backButton()->button());
    // Awaited even without a dialog, since the switch still reads the setting and hands over the
    // task first.
    ASSERT_TRUE(pumpUntil([this] { return body() != nullptr; }));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(market().state().pendingTasks.value("a1"), "t7");
    EXPECT_FALSE(lastSelectedAgentCard());
    reply->close();
}

// Without a task id there is nothing to poll for. The card must stop loading then, or it would
// seem to generate forever.
TEST_F(AgentCardPageTest, ACardLeftBeforeItsTaskIsNamedHandsNothingOverAndStopsGenerating)
{
    openMarket();
    tapTile("小红书文案");
    auto reply = startRun("");
    ASSERT_TRUE(generating("a1"));
    tapRow("a2");
    ASSERT_NE(dialog(), nullptr);
    click(dialog()->continueButton());
    ASSERT_TRUE(pumpUntil([this] { return selectedId() == "a2"; }));
    processPendingEvents();
    EXPECT_TRUE(market().state().pendingTasks.isEmpty());
    EXPECT_FALSE(generating("a1")) << "nothing could bring its result";
    // Three full poll periods, so a poll started with an empty id would show up as a request.
    clock_->advance(3 * AIMarketBloc::kPendingTaskPollMs);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 0u);

    // Back on it: the card is ready for a new run.
    tapRow("a1");
    // The form follows the loading flag, so a flag left set would block a new run here.
    EXPECT_FALSE(runPage()->inputForm()->isGenerating());
    reply->close();
}

// The id of a finished task stays in the state after its run. Starting another run has to clear
// it, or leaving early would hand over the old task and bring back its record as the new result.
TEST_F(AgentCardPageTest, ASecondRunLeftBeforeItNamesItsTaskNeverHandsOverTheFirstRunsTask)
{
    openMarket();
    tapTile("小红书文案");
    auto first = startRun("t1");
    first->push("data: " + Json{{"event", "message_end"}, {"task_id", "t1"}, {"id", "i1"}}.dump() + "\n\n");
    first->close();
    ASSERT_TRUE(pumpUntil([this] { return !generating("a1"); }));
    // Proves that the old id is really there, without which the check after the second start would
    // mean nothing.
    ASSERT_EQ(market().state().conversationTaskIds.value("a1"), "t1");

    auto second = startRun("");
    EXPECT_TRUE(market().state().conversationTaskIds.value("a1").isEmpty()) << "the finished task is not this run's";
    tapRow("a2");
    ASSERT_NE(dialog(), nullptr);
    click(dialog()->continueButton());
    ASSERT_TRUE(pumpUntil([this] { return selectedId() == "a2"; }));
    processPendingEvents();
    EXPECT_TRUE(market().state().pendingTasks.isEmpty());
    clock_->advance(2 * AIMarketBloc::kPendingTaskPollMs);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kTaskRecordPath), 0u) << "the first run's record would come back as this one's";
    second->close();
}

// Leaving by the route keeps the choice while the page and its bloc are thrown away. The next
// visit builds both anew and goes straight to the card.
TEST_F(AgentCardPageTest, TheRouteLeftWithACardChosenReopensThatCard)
{
    openMarket();
    ConsoleCapture console;
    tapTile("广告文案");
    // Holding the bloc keeps it alive after the page is gone, so isClosed() can be asked and its
    // address cannot be reused by the new one.
    const std::shared_ptr<AIMarketBloc> first = page()->bloc();
    RouteHistory::instance().pushRoute(routes::my);
    processPendingEvents();
    EXPECT_EQ(page(), nullptr);
    ASSERT_TRUE(pumpUntil([&first] { return first->isClosed(); })) << "the market holder goes with the page";

    goToMarket();
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page()->bloc(), first);
    EXPECT_EQ(selectedId(), "b1");
    ASSERT_NE(runPage(), nullptr);
    EXPECT_EQ(runPage()->state().card().id, "b1");
    ASSERT_NE(panel(), nullptr);
    ASSERT_TRUE(pumpUntil([this] { return panel()->rowFor("b1") != nullptr; }));
    EXPECT_EQ(selectedRows(), QStringList{"b1"});
    // One build on each visit, both with the same card.
    EXPECT_EQ(renderModeLines(console),
              (QStringList{"card.renderMode: 广告文案 - completion", "card.renderMode: 广告文案 - completion"}));

    // Back to the home: the next visit opens the home.
    click(panel()->backButton()->button());
    RouteHistory::instance().pushRoute(routes::my);
    processPendingEvents();
    goToMarket();
    EXPECT_NE(body(), nullptr);
    EXPECT_EQ(runPage(), nullptr);
}

// The log repeats the mode as the server sent it, while the variant comes from a mapping in which
// anything but longtext and completion shows the workflow page.
TEST_F(AgentCardPageTest, TheRunPageFollowsTheCardsRenderModeAndSaysWhichOnEachBuild)
{
    struct ModeCase {
        // Json rather than a string, so that a null mode can be sent too.
        Json renderMode;
        AgentRunPage::Variant variant;
        QString line;
    };
    const std::vector<ModeCase> cases = {
        {"workflow", AgentRunPage::Variant::workflow, "card.renderMode: 卡0 - workflow"},
        {"longtext", AgentRunPage::Variant::longtext, "card.renderMode: 卡1 - longtext"},
        {"completion", AgentRunPage::Variant::completion, "card.renderMode: 卡2 - completion"},
        {"chat", AgentRunPage::Variant::workflow, "card.renderMode: 卡3 - chat"},
        {nullptr, AgentRunPage::Variant::workflow, "card.renderMode: 卡4 - null"},
    };
    Json cards = Json::array();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Json card = marketCardJson("m" + std::to_string(i), "卡" + std::to_string(i), "cat-w");
        // Overwrites the completion mode that marketCardJson sets by default.
        card["render_mode"] = cases[i].renderMode;
        cards.push_back(card);
    }
    server_.replyJson("GET", kAgentCategoriesPath, ok(Json::array({agentCategoryJson("cat-w", "写作", cards)})));
    openMarket();
    // Leaves the home, as rows exist only beside a run page. The loop's first tap then chooses 卡0
    // again, which still logs its line because the page is built again.
    tapTile("卡0");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A new capture per case, so exactly one line is expected each time.
        ConsoleCapture console;
        tapRow(QStringLiteral("m%1").arg(i));
        ASSERT_NE(runPage(), nullptr);
        EXPECT_EQ(runPage()->variant(), cases[i].variant) << i;
        EXPECT_EQ(renderModeLines(console), QStringList{cases[i].line});
    }
}

// The setting is compared as exact text: another case or a 1 does not count, and the warning still
// appears.
TEST_F(AgentCardPageTest, OnlyTheStoredTextTrueTurnsTheWarningOff)
{
    for (const QString& stored : {QStringLiteral("false"), QStringLiteral("TRUE"), QStringLiteral("1")}) {
        runTask(registry_->get<KeyValueStore>()->write(AgentCardPage::kSkipSwitchWarningKey, stored));
        // Opened anew for each value, which replaces the root view of the round before.
        openMarket();
        tapTile("小红书文案");
        auto reply = startRun("t1");
        tapRow("a2");
        ASSERT_TRUE(pumpUntil([this] { return dialog() != nullptr; })) << stored.toStdString();
        click(dialog()->cancelButton());
        ASSERT_TRUE(pumpUntil([this] { return dialog() == nullptr; }));
        processPendingEvents();
        EXPECT_EQ(selectedId(), "a1");
        reply->close();
        // The round ends with a1 still chosen. Unless that is forgotten, the next market would
        // open on the run page, where there is no tile to tap.
        lastSelectedAgentCard().reset();
    }
}
