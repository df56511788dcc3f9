/*
 * Sets up the whole application around the market page and lets tests act on it as a user would.
 * SetUp queues the server's replies and composes the application, openMarket() then builds the
 * root view and goes to the route, and the helpers find widgets through the page that is currently
 * shown. Time stands still unless settle() or the test moves the fake clock, while server replies
 * arrive in real time and are awaited with pumpUntil. The card last selected outlives a page, so
 * it is cleared before and after each test. A card being chosen swaps the market body for the list
 * panel and run page, so the lookups return null for the face that is not shown.
 */
#pragma once
// What the market page's tests share: the market's environment (loopback
// server as the API, a signed-in user, the app clock a FakeClock), the
// application composed from the shell and the agents market, a root view
// whose main frame shows "/ai_market" as the sidebar opens it, a market of
// two categories, and what a user sees and does on the page.
#include "agents_market/register_agents_market.h"
#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/agent_card_grid.h"
#include "agents_market/views/agent_card_page.h"
#include "agents_market/views/agent_card_tile.h"
#include "agents_market/views/agent_list_panel.h"
#include "agents_market/views/agent_market_body.h"
#include "agents_market/views/agent_run_page.h"
#include "agents_market/views/market_search_bar.h"
#include "agents_market/views/market_welcome_banner.h"
#include "agents_market/views/switch_agent_dialog.h"

#include "agents_market/agents_market_test_env.h"

#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/config/asset_path.h"
#include "core/launch/launch_options.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/tappable_choice.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "kit/menu/tooltip_icon_button.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

namespace mofan::test {

// The streaming endpoint a run posts to. startRun() opens its reply and counts its requests by
// this path.
inline const std::string kAgentRunStreamPath = "/api/v1/llm/ai-create-workflow";

// A card of the market as the server sends it.
inline Json marketCardJson(const std::string& id, const std::string& title, const std::string& categoryId,
                           const std::string& renderMode = "completion")
{
    // Starts from the plain card of the shared environment and overwrites what the page's tests
    // depend on: render mode, description, price and one config.
    Json card = agentCardJson(id, title, categoryId);
    card["render_mode"] = renderMode;
    // Long enough to fill several lines of a tile, so layouts are tested with wrapped text.
    card["description"] = title + "：一句话说明它能做什么，再多一点说明让它写满几行。";
    card["pay_mode"] = "fixed";
    card["pay_power"] = 2;
    // The config id derives from the card's, cfg-a1 for a1, so no two cards of the market share
    // one.
    card["ai_configs"] = Json::array({agentConfigJson("cfg-" + id)});
    return card;
}

// Two categories: 写作 (a1 小红书文案, a2 公众号文案, a3 自定义撰写) and 营销
// (b1 广告文案, b2 活动策划).
inline Json twoCategoryMarket()
{
    return Json::array({agentCategoryJson("cat-w", "写作",
                                          {marketCardJson("a1", "小红书文案", "cat-w"),
                                           marketCardJson("a2", "公众号文案", "cat-w"),
                                           marketCardJson("a3", "自定义撰写", "cat-w")}),
                        agentCategoryJson("cat-m", "营销",
                                          {marketCardJson("b1", "广告文案", "cat-m"),
                                           marketCardJson("b2", "活动策划", "cat-m")})});
}

// Base of the page's tests. It owns the composed application and its root view and offers lookups,
// clicks and runs on top of them.
class AgentCardPageEnv : public AgentsMarketTestEnv {
protected:
    void SetUp() override
    {
        // Goes first: the registry, server and clock used below come from the base.
        AgentsMarketTestEnv::SetUp();
        // A card remembered from an earlier test would make the page open on its run page instead
        // of the home.
        lastSelectedAgentCard().reset();
        registry_->registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
        registry_->registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // The replies are in place before a view exists, since the page starts loading as soon as
        // its route opens. A test may replace one up to its call of openMarket().
        server_.replyJson("GET", "/api/v1/get-user",
                          ok(Json{{"uuid", "u-1"},
                                  {"username", "作者"},
                                  {"user_workspaces",
                                   Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}}));
        server_.replyJson("GET", "/api/v1/llm/ai-check-power", ok(Json{{"power", 100}}));
        server_.replyJson("POST", kAgentHistoryPath, ok(Json::array()));
        server_.replyJson("GET", kAgentCategoriesPath, ok(twoCategoryMarket()));
        LaunchComposition::Options options;
        // Hands the fake clock to the composition, so timers of the application wait for settle().
        options.clock = clock_.get();
        app_ = std::make_unique<AppComposition>(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(),
                                                options);
        registerShell(*app_);
        registerAgentsMarket(*app_);
    }
    void TearDown() override
    {
        // The dialog is cancelled while the root view still exists, because it is found through
        // that view and closed by a click.
        closeDialog();
        root_.reset();
        // Runs what the destroyed views left in the event queue before the remembered card is
        // cleared and the base tears down.
        processPendingEvents();
        lastSelectedAgentCard().reset();
    }

    // The root view of the composed application, its frame loaded, on
    // "/ai_market" once the market has loaded and the page has faded in.
    AgentCardPage* openMarket(QSize size = {1280, 860})
    {
        // The root view refers to the registry and the clock by reference, so both have to outlive
        // root_.
        RootViewOptions options = shellRootViewOptions(
            std::make_shared<const ShellContributions>(app_->contributions()), *registry_, *clock_);
        options.localization = &Localization::instance();
        options.profileAvailable = {};
        // Creation is asynchronous and is run to its end here. On a second call the new view is
        // built before reset() destroys the old one.
        root_.reset(runTask(RootView::create(options)));
        root_->resize(size);
        showActive(root_.get());
        return goToMarket();
    }

    // Also used to come back after another route. It waits in the order things appear: the frame,
    // the page inside it, the market's data and last the fade.
    AgentCardPage* goToMarket()
    {
        RouteHistory::instance().pushRoute(routes::aiMarket);
        processPendingEvents();
        auto* frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. The null check in front keeps the wait from
        // touching a missing frame.
        EXPECT_TRUE(frame && pumpUntil([frame] { return !frame->isLoading(); }));
        AgentCardPage* shown = page();
        EXPECT_NE(shown, nullptr);
        // Returns early because the wait below reads the page's bloc.
        if (!shown)
            return nullptr;
        EXPECT_TRUE(pumpUntil([shown] { return !shown->bloc()->state().isLoading; }));
        settle();
        return shown;
    }

    void setTheme(ThemeMode mode)
    {
        root_->appearanceSettings()->setThemeMode(mode);
        settle();
    }

    // Lets posted work run and the clock move past the page's fade.
    void settle(qint64 ms = 1500)
    {
        // Events run on both sides of the clock move: first those that may start timers, then
        // those that the fired timers posted. settle(0) handles events without letting time pass.
        processPendingEvents();
        clock_->advance(ms);
        processPendingEvents();
    }

    // Null on any other route, where the cast fails. The lookups are made afresh on each call,
    // since pages and panels are replaced as the test goes on.
    AgentCardPage* page() const { return qobject_cast<AgentCardPage*>(root_->routerView()->currentPage()); }
    // Unlike its neighbours this does not check for null, so call it only while the market page is
    // shown.
    AIMarketBloc& market() const { return *page()->bloc(); }
    // Null while a card is chosen. bar(), grid() and searchEditor() build on it and turn null
    // along with it.
    AgentMarketBody* body() const { return page() ? page()->marketBody() : nullptr; }
    MarketSearchBar* bar() const { return body() ? body()->searchBar() : nullptr; }
    AgentCardGrid* grid() const { return body() ? body()->grid() : nullptr; }
    AgentListPanel* panel() const { return page() ? page()->listPanel() : nullptr; }
    AgentRunPage* runPage() const { return page() ? page()->runPage() : nullptr; }
    QLineEdit* searchEditor() const { return bar() ? qobject_cast<QLineEdit*>(bar()->field()->editorWidget()) : nullptr; }

    // The titles of the tiles the grid lists.
    QStringList tileTitles() const
    {
        // Reads the grid's cards, not its widgets, so titles without a built tile are listed as
        // well.
        QStringList titles;
        if (grid())
            for (const AICard& card : grid()->cards())
                titles << card.title;
        return titles;
    }
    AgentCardTile* tileTitled(const QString& title) const
    {
        // Looks through the shown tiles only, so a card listed by tileTitles() may have none here.
        // The null result then fails in click().
        if (grid())
            for (AgentCardTile* tile : grid()->shownTiles())
                if (tile->card().title == title)
                    return tile;
        return nullptr;
    }
    AICard cardTitled(const QString& title) const
    {
        // Searches originCategories, so a card is found whatever filter or search is active.
        for (const AICategory& category : market().state().originCategories)
            for (const AICard& card : category.aiCards)
                if (card.title == title)
                    return card;
        ADD_FAILURE() << "no card " << title.toStdString();
        // The failure is already recorded. The default card merely gives the caller something to
        // go on with.
        return {};
    }

    // A click as the user makes it.
    static void click(QWidget* target, QPoint at = {})
    {
        // ASSERT leaves this helper only. The calling test goes on, with the failure recorded.
        ASSERT_NE(target, nullptr);
        // A null point stands for the centre, so a click at exactly (0, 0) cannot be asked for.
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
        processPendingEvents();
    }
    void tapTile(const QString& title)
    {
        click(tileTitled(title));
        // Lets the change of view happen without moving the clock, so no poll or animation runs on
        // because of a tap.
        settle(0);
    }
    void tapRow(const QString& cardId)
    {
        // The panel exists only beside a run page, so a card must have been chosen before.
        ASSERT_NE(panel(), nullptr);
        click(panel()->rowFor(cardId));
        settle(0);
    }
    void typeInSearch(const QString& text) { QTest::keyClicks(searchEditor(), text); }

    SwitchAgentDialog* dialog() const { return root_->findChild<SwitchAgentDialog*>(); }
    void closeDialog()
    {
        // TearDown also comes here for tests that never opened the market and have no root view.
        if (root_)
            if (SwitchAgentDialog* shown = dialog())
                click(shown->cancelButton());
        processPendingEvents();
    }

    // A run of the page's card whose reply stays open; its first block names
    // the task when `taskId` is given.
    std::shared_ptr<ChunkStream> startRun(const std::string& taskId = "t1")
    {
        // The stream is opened before the run starts, so the request finds its reply ready. The
        // caller gets it back and has to close it.
        auto reply = server_.openStream("POST", kAgentRunStreamPath);
        // Counted beforehand, so a second run in the same test waits for its own request and not
        // the first one's.
        const std::size_t before = server_.requestCount(kAgentRunStreamPath);
        // Detached, since the run lasts as long as the stream stays open and waiting for it here
        // would never return.
        runDetached(runPage()->state().createWorkflowRun({{"topic", "春天"}}));
        EXPECT_TRUE(server_.waitForRequestsTo(kAgentRunStreamPath, before + 1));
        const QString cardId = runPage()->state().card().id;
        if (!taskId.empty()) {
            const Json message{{"event", "message"}, {"message_id", "m1"}, {"created_at", 1},
                               {"task_id", taskId},  {"id", "i1"},         {"answer", "春"}};
            // One server-sent event: a data line closed by an empty line.
            reply->push("data: " + message.dump() + "\n\n");
            // Returns once the market knows the task id, because what happens on leaving the card
            // depends on it.
            EXPECT_TRUE(pumpUntil([this, cardId, taskId] {
                return market().state().conversationTaskIds.value(cardId) == QString::fromStdString(taskId);
            }));
        } else {
            // Without an id no block is sent, so the loading flag is the only sign that the run
            // has begun.
            EXPECT_TRUE(pumpUntil([this, cardId] { return market().state().isConversationLoading.value(cardId); }));
        }
        processPendingEvents();
        return reply;
    }
    bool generating(const QString& cardId) const { return market().state().isConversationLoading.value(cardId); }

    // Declared before root_ so that it is destroyed after it: the views go first, then the
    // application they were built from.
    std::unique_ptr<AppComposition> app_;
    std::unique_ptr<RootView> root_;
};

} // namespace mofan::test
