// Renders a card's run page, light and dark, to PNG files for a person to
// look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): the card's history
// listed, and below it a run in flight whose answer is typing in its frame;
// the card's introduction over a history not yet opened.
#include "agents_market/views/agent_run_page.h"

#include "agents_market/agents_market_test_env.h"
#include "agents_market/services/agent_run_api.h"
#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/card_form_test_util.h"

#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/mode_screenshot.h"

#include <QScrollBar>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

Json screenshotMessage(const std::string& answer)
{
    return Json{{"event", "message"}, {"message_id", "m1"}, {"created_at", 1}, {"task_id", "t1"},
                {"id", "i1"},         {"answer", answer}};
}

// The answer is stored as a one-event stream in raw_response, the same form a live run delivers,
// so the history entry is rendered from events rather than from plain text.
Json screenshotRecord(const std::string& id, const std::string& theme, const std::string& answer,
                      const std::string& createdAt)
{
    Json record = callRecordJson(id);
    record["theme"] = theme;
    record["created_at"] = createdAt;
    record["valid_generate_chars"] = 420;
    record["final_deduction_power"] = 4.2;
    record["raw_response"] = Json::array({screenshotMessage(answer)}).dump();
    return record;
}

// Each test runs once per brightness; the parameter picks the theme and is handed on when the
// picture is saved.
class AgentRunPageScreenshots : public AgentsMarketTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    // The id card-1 is also the key under which the tests look up history, task id and loading
    // state in the bloc.
    static AICard screenshotCard(const char* renderMode)
    {
        AICard card = AICard::fromJson(agentCardJson("card-1", "文案助手"));
        card.renderMode = QString::fromLatin1(renderMode);
        card.aiConfigs.append(cardField({.kind = "input", .key = "topic", .name = "主题", .required = true}));
        return card;
    }

    // The page in a themed frame of the test's mode, shown.
    AgentRunPage* showPage(ThemedFrame& frame, int height, AgentRunPageParams params)
    {
        // The theme is set before the page is built, so its widgets are created inside an already
        // themed frame.
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(1000, height);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        // Fills in the services for the caller, overwriting what the params held for these two.
        // The null cache manager avoids image loading, and the fake clock keeps the typing under
        // the test's control.
        params.services.imageCacheReady = []() -> QCoro::Task<std::shared_ptr<AppCacheManager>> {
            co_return std::shared_ptr<AppCacheManager>();
        };
        params.services.clock = clock_;
        auto* page = new AgentRunPage(std::move(params));
        // The layout makes the page a child of the frame, so a caller that deletes the page must
        // do so while the frame still lives.
        column->addWidget(page);
        frame.show();
        return page;
    }
};

TEST_P(AgentRunPageScreenshots, AHistoryWithALiveAnswerBelowIt)
{
    server_.replyJson("GET", "/api/v1/llm/ai-check-power", ok(Json{{"power", 10}}));
    // Two records, the newer first. The newer answer carries a heading, bold text and a list, so
    // the picture shows Markdown rendering; the older is one plain sentence.
    server_.replyJson(
        "POST", kAgentHistoryPath,
        ok(Json::array(
            {screenshotRecord("2", "写一段关于秋天的短文",
                              "## 秋天的信\n\n风把银杏叶吹成一封封金色的信，**落在**每个赶路人的肩头。\n\n- 清晨的薄雾\n- 午后的桂花香",
                              "2024-05-02T09:30:00Z"),
             screenshotRecord("1", "给咖啡店写一句开业文案", "一杯咖啡的时间，刚好够你把城市的喧嚣放下。",
                              "2024-05-01T08:00:00Z")})));
    // The stream stays open until the test closes it, which keeps the run in flight while the
    // picture is taken.
    auto reply = server_.openStream("POST", kAgentRunPath);
    auto bloc = std::make_shared<AIMarketBloc>(clock_);

    AICard card = screenshotCard("completion");
    card.description = QStringLiteral("为你的品牌和生活写下恰到好处的文字");
    ThemedFrame frame;
    // Marking the card's history as opened makes the page list the records instead of the
    // introduction.
    AgentRunPage* page = showPage(frame, 860, {.card = card, .bloc = bloc, .historyOpened = {{QStringLiteral("card-1"), true}}});
    // The history must have arrived before the run starts, or the picture could lack the records
    // above the live answer.
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().historyCache.contains(QStringLiteral("card-1")); }));
    clock_->advance(1000);

    runDetached(page->state().createWorkflowRun({{"topic", "写一段关于夏天的文案"}}));
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentRunPath, 1));
    reply->push("data: " + screenshotMessage("夏天是一瓶刚打开的汽水，").dump() + "\n\n");
    reply->push("data: " + screenshotMessage("气泡里装着蝉鸣、晚风和西瓜的甜。").dump() + "\n\n");
    // The task id comes from the pushed messages, so a non-empty one shows that the page has begun
    // reading the stream.
    ASSERT_TRUE(pumpUntil([&] { return !bloc->state().conversationTaskIds.value(QStringLiteral("card-1")).isEmpty(); }));
    // Caught while the second piece is still typing.
    for (int i = 0; i < 4; ++i) {
        processPendingEvents();
        // Four steps of 100 ms make 400 ms of app time. With the fake clock this amount is the
        // same on every run, so the typing stops at a repeatable point.
        clock_->advance(100);
    }
    processPendingEvents();
    // The live answer stands below the history, so the list is scrolled to its end to bring it
    // into the picture.
    page->conversationList()->verticalScrollBar()->setValue(page->conversationList()->verticalScrollBar()->maximum());
    processPendingEvents();

    // An expectation rather than an assertion, so the stream, page and bloc are still wound down
    // when saving fails.
    EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("agent-run-page"), GetParam()));

    reply->close();
    // The default of true makes a missing entry count as still loading; only a recorded false ends
    // the wait. The run must be over before the bloc closes.
    ASSERT_TRUE(pumpUntil([&] { return !bloc->state().isConversationLoading.value(QStringLiteral("card-1"), true); }));
    delete page;
    processPendingEvents();
    runTask(bloc->close());
}

// No run is started here, so neither the points check nor a stream is scripted.
TEST_P(AgentRunPageScreenshots, TheIntroductionOverACachedHistory)
{
    server_.replyJson("POST", kAgentHistoryPath,
                      ok(Json::array({screenshotRecord("3", "三", "三", "2024-05-03T08:00:00Z"),
                                      screenshotRecord("2", "二", "二", "2024-05-02T08:00:00Z"),
                                      screenshotRecord("1", "一", "一", "2024-05-01T08:00:00Z")})));
    auto bloc = std::make_shared<AIMarketBloc>(clock_);
    AICard card = screenshotCard("workflow");
    card.icon = QStringLiteral("assets/icons/24x/ai_icon.svg");
    card.description = QStringLiteral("为你的品牌和生活写下恰到好处的文字：开业文案、节日海报、朋友圈短句，一句话就够。");
    card.greeting = QStringLiteral("你好，告诉我你想写什么，我来帮你起个好头。");
    ThemedFrame frame;
    // With no historyOpened entry for the card, the page shows its introduction although three
    // records are cached.
    AgentRunPage* page = showPage(frame, 700, {.card = card, .bloc = bloc});
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().historyCache.contains(QStringLiteral("card-1")); }));
    // Lets layout and paint events that follow the history's arrival finish; the clock stands
    // still.
    for (int i = 0; i < 4; ++i)
        processPendingEvents();
    EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("agent-run-intro"), GetParam()));
    delete page;
    processPendingEvents();
    runTask(bloc->close());
}

// Yields two pictures per test, one for each brightness.
INSTANTIATE_TEST_SUITE_P(Themes, AgentRunPageScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
