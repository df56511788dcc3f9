// AIMarketBloc loading the market: the request, its failures and the
// printed forms of the bloc's events and state.
#include "agents_market/state/ai_market_bloc_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

class AIMarketMarketTest : public AIMarketBlocTest {};

// Checks the whole way of a good load: the request with its token, the records in the state, and
// the loading flag raised first and lowered at the end.
TEST_F(AIMarketMarketTest, LoadsTheCategoriesWithTheUsersToken)
{
    // The second category has no cards, so an empty category must be kept and not dropped.
    const Json data = Json::array({agentCategoryJson("cat-1", "写作", {agentCardJson("c1", "小红书文案")}),
                                   agentCategoryJson("cat-2", "营销", {})});
    loadMarket(data);

    const RecordedRequest request = server_.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, kAgentCategoriesPath);
    EXPECT_EQ(request.header("Authorization"), kToken);
    ASSERT_EQ(state().categories.size(), 2);
    // A load fills both lists with the same categories.
    EXPECT_EQ(state().categories, state().originCategories);
    EXPECT_EQ(state().categories.first().aiCards.first().title, QStringLiteral("小红书文案"));
    EXPECT_FALSE(state().isLoading);
    // Loading showed first.
    ASSERT_GE(seen_.size(), 2u);
    EXPECT_TRUE(seen_.front().isLoading);
}

// No categories is a valid answer, not a failure: the error stays absent and loading ends as
// usual.
TEST_F(AIMarketMarketTest, AnEmptyListIsAnEmptyMarket)
{
    loadMarket(Json::array());
    EXPECT_TRUE(state().categories.isEmpty());
    EXPECT_FALSE(state().errorMessage.hasValue());
    EXPECT_TRUE(everyLoadEnded());
}

// The text of the error that reading `data` as categories raises.
QString agentConversionErrorText(const Json& data)
{
    try {
        categoriesFromJson(data);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Returned if nothing was thrown. It matches no error the bloc would show, so a reader that
    // grew more lenient makes the cases below fail.
    return QStringLiteral("<read without error>");
}

// Each case arranges one failure and names the text it must end with. A refusal and a reply
// without the envelope share a fixed text, an unreadable record shows the reader's message, and a
// missing user shows the exception's text.
TEST_F(AIMarketMarketTest, EveryFailureEndsLoadingWithItsText)
{
    Json numericId = agentCardJson("c1", "标题");
    numericId["id"] = 7;
    Json numericStop = agentCardJson("c1", "标题");
    numericStop["support_stop"] = 1;
    // The same data is both sent by the server and read directly, so the expected text is whatever
    // the reader says and its wording is not repeated here.
    const Json numericIdData = Json::array({agentCategoryJson("cat-1", "写作", {numericId})});
    const Json numericStopData = Json::array({agentCategoryJson("cat-1", "写作", {numericStop})});
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString error;
    };
    const std::vector<Case> cases = {
        {"refused",
         [this] { server_.replyJson("GET", kAgentCategoriesPath, refused("服务繁忙")); },
         QStringLiteral("Failed to load categories")},
        {"no envelope",
         [this] { server_.reply("GET", kAgentCategoriesPath, Reply::text("oops", 500)); },
         QStringLiteral("Failed to load categories")},
        {"an id sent as a number",
         [&] { server_.replyJson("GET", kAgentCategoriesPath, ok(numericIdData)); },
         agentConversionErrorText(numericIdData)},
        {"support_stop sent as 1",
         [&] { server_.replyJson("GET", kAgentCategoriesPath, ok(numericStopData)); },
         agentConversionErrorText(numericStopData)},
        {"nobody signed in", [this] { signOut(); }, QStringLiteral("Exception: 用户未登录")},
    };
    for (const Case& c : cases) {
        // The reply left by the previous case is removed and the user stored again before arrange
        // runs, because arrange may set a new reply or sign the user out. In the other order this
        // would undo the case.
        server_.forget("GET", kAgentCategoriesPath);
        signIn();
        c.arrange();
        // Leaves just this case's states for everyLoadEnded() to judge.
        seen_.clear();
        add(AIMarketEventFetchCategories{});
        ASSERT_TRUE(state().errorMessage.hasValue()) << c.what;
        EXPECT_EQ(state().errorMessage.value(), c.error) << c.what;
        EXPECT_TRUE(everyLoadEnded()) << c.what;
        // No case loads anything, so a failure must not leave part of a market behind, such as the
        // category around the unreadable card.
        EXPECT_TRUE(state().categories.isEmpty()) << c.what;
    }
    // The table only shows that the bloc and the reader agree. These two lines tie the message to
    // the member at fault, and since the fallback text contains neither name, they also prove that
    // both reads threw.
    EXPECT_TRUE(agentConversionErrorText(numericIdData).contains(QStringLiteral("id")));
    EXPECT_TRUE(agentConversionErrorText(numericStopData).contains(QStringLiteral("support_stop")));
}

TEST_F(AIMarketMarketTest, ASuccessfulLoadClearsTheError)
{
    server_.replyJson("GET", kAgentCategoriesPath, refused("忙"));
    add(AIMarketEventFetchCategories{});
    // Makes sure there is an error to clear; loadMarket then asserts that it is gone.
    ASSERT_TRUE(state().errorMessage.hasValue());
    loadMarket(Json::array({agentCategoryJson("cat-1", "写作", {})}));
    EXPECT_EQ(state().categories.size(), 1);
}

// Pins the printed text exactly, so renaming, adding or moving a field of the state fails here.
TEST_F(AIMarketMarketTest, EventsAndTheStatePrintTheirFields)
{
    EXPECT_EQ(toString(AIMarketEventSearchCards{QStringLiteral("xhs")}),
              QStringLiteral("AIMarketEvent.searchCards(query: xhs)"));
    EXPECT_EQ(toString(AIMarketEventClearSearch{}), QStringLiteral("AIMarketEvent.clearSearch()"));
    EXPECT_EQ(toString(AIMarketEventDeleteHistoryRecord{QStringLiteral("c1"), QStringLiteral("9")}),
              QStringLiteral("AIMarketEvent.deleteHistoryRecord(cardId: c1, recordId: 9)"));
    EXPECT_EQ(toString(AIMarketEventSetConversationCompleted{QStringLiteral("c1"), true}),
              QStringLiteral("AIMarketEvent.setConversationCompleted(cardId: c1, isCompleted: true)"));

    // Three maps get an entry and the rest stays at its defaults, so the text shows both forms: an
    // empty map as {} and a filled one as {c1: 41}, with keys and strings unquoted. The absent
    // error prints as null.
    AIMarketState s;
    s.pendingTasks.insert(QStringLiteral("c1"), QStringLiteral("t1"));
    s.isTaskPolling.insert(QStringLiteral("c1"), true);
    s.historyPage.insert(QStringLiteral("c1"), 41);
    EXPECT_EQ(toString(s),
              QStringLiteral("AIMarketState(isLoading: false, isSearching: false, categories: [], originCategories: "
                             "[], searchedResultCards: [], errorMessage: null, isLoadingHistory: false, historyCache: "
                             "{}, hasMoreHistory: {}, historyPage: {c1: 41}, currentConversation: {}, "
                             "isConversationLoading: {}, isConversationCompleted: {}, conversationTaskIds: {}, "
                             "previousScrollOffset: {}, previousHistoryLength: {}, isLoadingMoreHistory: {}, "
                             "pendingTasks: {c1: t1}, isTaskPolling: {c1: true})"));
}

} // namespace
