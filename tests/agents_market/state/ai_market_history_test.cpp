// AIMarketBloc's history of a card: the first page, further pages and
// deleting a record.
#include "agents_market/state/ai_market_bloc_env.h"

#include "support/reply_gate.h"

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

class AIMarketHistoryTest : public AIMarketBlocTest {
protected:
    const QString card = QStringLiteral("card-1");
};

// Follows one card from a full first page to a short second one and checks the cursor sent each
// time. The cursor is the id of the oldest record held, not a page number.
TEST_F(AIMarketHistoryTest, PagesAskOlderThanTheLastRecordHeld)
{
    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(50, 10)));
    add(AIMarketEventFetchHistory{card});
    ASSERT_EQ(server_.requestCount(kAgentHistoryPath), 1u);
    const RecordedRequest first = server_.lastRequest();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.header("Authorization"), kToken);
    // A before_id of 0 asks for the newest records, as nothing is held yet.
    EXPECT_EQ(first.json(), (Json{{"card_id", "card-1"}, {"before_id", 0}, {"limit", 10}}));
    EXPECT_EQ(historyIds(card).size(), 10);
    // Ten records came for a limit of ten, so there may be more. The ids run from 50 to 41, and
    // the last of them, 41, is kept as the next cursor.
    EXPECT_TRUE(state().hasMoreHistory.value(card));
    EXPECT_EQ(state().historyPage.value(card), 41);
    EXPECT_TRUE(seen_.front().isLoadingHistory);
    EXPECT_TRUE(everyLoadEnded());

    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(40, 9)));
    add(AIMarketEventLoadMoreHistory{card});
    ASSERT_EQ(server_.requestCount(kAgentHistoryPath), 2u);
    const Json second = server_.lastRequest().json();
    EXPECT_EQ(second, (Json{{"card_id", "card-1"}, {"before_id", 41}, {"limit", 10}}));
    // Record ids are text in the replies, so the cursor has to be turned into an integer before it
    // is sent; the text "41" would not pass here.
    EXPECT_TRUE(second["before_id"].is_number_integer());
    // The nine new records, 40 to 32, are added after the ten held, which keeps the list newest
    // first.
    EXPECT_EQ(historyIds(card).size(), 19);
    EXPECT_EQ(historyIds(card).last(), QStringLiteral("32"));
    EXPECT_FALSE(state().hasMoreHistory.value(card));
    EXPECT_EQ(state().historyPage.value(card), 32);

    // A page of 9 was the last: nothing more is asked.
    add(AIMarketEventLoadMoreHistory{card});
    // Still two requests: with hasMoreHistory false, the last event ended without asking the
    // server.
    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 2u);
    EXPECT_TRUE(everyLoadEnded());
}

// Four requests go out: card-1's first page, its second page held at the gate, card-2's page, and
// card-1's second page again. The last is answered before the held one, and both bring the ids 40
// to 31, so the late reply must add nothing.
TEST_F(AIMarketHistoryTest, APageAskedAgainWhileItsFirstAskWaitsIsAddedOnce)
{
    // The one loading flag is lowered by another card's history: the user who
    // pages card-1, opens card-2 and comes back can ask for the same page again.
    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(50, 10)));
    add(AIMarketEventFetchHistory{card});
    auto gate = std::make_shared<ReplyGate>();
    // Only the first card-1 request to reach the handler finds this true and waits; exchange sets
    // it to false in the same step, so the repeat passes straight through. It is atomic because
    // the handler may run on another thread than the test.
    auto held = std::make_shared<std::atomic<bool>>(true);
    server_.handle("POST", kAgentHistoryPath, [gate, held](const RecordedRequest& r) {
        const Json body = r.json();
        if (body.value("card_id", "") == "card-2")
            return Reply::json(Json{{"code", 0}, {"data", callRecordPage(80, 3, "card-2")}, {"msg", ""}});
        if (held->exchange(false))
            gate->wait();
        return Reply::json(Json{{"code", 0}, {"data", callRecordPage(40, 10)}, {"msg", ""}});
    });
    // Events are added to the bloc directly from here on. The fixture's add() would wait for the
    // handler to finish, which can't happen while the gate is closed.
    bloc_->add(AIMarketEventLoadMoreHistory{card});
    // The count of two includes the first page. Waiting for it makes sure the held request is
    // under way before card-2 is opened.
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentHistoryPath, 2));
    bloc_->add(AIMarketEventFetchHistory{QStringLiteral("card-2")});
    ASSERT_TRUE(pumpUntil([&] { return state().historyCache.contains(QStringLiteral("card-2")); }));
    // The situation under test: card-2's reply has lowered the flag while card-1's page is still
    // waiting, so the flag no longer keeps the same page from being asked again.
    ASSERT_FALSE(state().isLoadingHistory);
    bloc_->add(AIMarketEventLoadMoreHistory{card});
    // The repeated request has delivered its ten records, 10 + 10 = 20, before the held reply is
    // let go.
    ASSERT_TRUE(pumpUntil([&] { return historyIds(card).size() == 20; }));
    gate->open();
    settle();

    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 4u);
    // Adding the late page as well would give 30 records, with 40 to 31 in the list twice.
    EXPECT_EQ(historyIds(card).size(), 20) << historyIds(card).join(u',').toStdString();
    EXPECT_EQ(historyIds(card).last(), QStringLiteral("31"));
    EXPECT_EQ(state().historyPage.value(card), 31);
    EXPECT_TRUE(everyLoadEnded());
}

TEST_F(AIMarketHistoryTest, APartPageEndsThePaging)
{
    // Nine records are fewer than the limit of ten, so this first page is also the last.
    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(9, 9)));
    add(AIMarketEventFetchHistory{card});
    EXPECT_FALSE(state().hasMoreHistory.value(card));
    add(AIMarketEventLoadMoreHistory{card});
    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 1u);
}

// A list with records is served from the cache, while an empty one is asked for again, so records
// made in the meantime can appear.
TEST_F(AIMarketHistoryTest, AHeldListIsNotAskedAgainButAnEmptyOneIs)
{
    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(12, 3)));
    add(AIMarketEventFetchHistory{card});
    add(AIMarketEventFetchHistory{card});
    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 1u);

    const QString empty = QStringLiteral("card-empty");
    server_.replyJson("POST", kAgentHistoryPath, ok(Json::array()));
    add(AIMarketEventFetchHistory{empty});
    EXPECT_TRUE(state().historyCache.contains(empty));
    // The default of -1 tells a stored 0 from a missing entry: an empty page must write the cursor
    // 0.
    EXPECT_EQ(state().historyPage.value(empty, -1), 0);
    add(AIMarketEventFetchHistory{empty});
    // One request for card-1 and two for the empty card make three.
    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 3u);
}

// Runs through the kinds of failure in turn on one bloc: a refusal, a record that can't be read
// and a missing user. After each, loading must have ended.
TEST_F(AIMarketHistoryTest, FailuresEndLoadingWithTheirTexts)
{
    server_.replyJson("POST", kAgentHistoryPath, refused("忙"));
    add(AIMarketEventFetchHistory{card});
    // The server's own reason is not shown; a refusal gives the bloc's fixed text, which differs
    // between the first page and further ones.
    EXPECT_EQ(state().errorMessage.valueOr(QString()), QStringLiteral("获取历史记录失败"));
    EXPECT_TRUE(everyLoadEnded());

    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(50, 10)));
    add(AIMarketEventFetchHistory{card});
    EXPECT_FALSE(state().errorMessage.hasValue());

    server_.replyJson("POST", kAgentHistoryPath, refused("忙"));
    add(AIMarketEventLoadMoreHistory{card});
    EXPECT_EQ(state().errorMessage.valueOr(QString()), QStringLiteral("加载更多历史记录失败"));
    // A failed further page leaves the ten records and hasMoreHistory as they were, so the same
    // page can be asked for again, as the next step does.
    EXPECT_EQ(historyIds(card).size(), 10);
    EXPECT_TRUE(state().hasMoreHistory.value(card));
    EXPECT_TRUE(everyLoadEnded());

    Json broken = callRecordPage(40, 1);
    // The reply is a success by its code, but its record lacks a required member. The reader's
    // message, which names that member, is shown instead of the fixed text.
    broken[0].erase("theme");
    server_.replyJson("POST", kAgentHistoryPath, ok(broken));
    add(AIMarketEventLoadMoreHistory{card});
    EXPECT_TRUE(state().errorMessage.valueOr(QString()).contains(QStringLiteral("theme")));
    EXPECT_TRUE(everyLoadEnded());

    signOut();
    add(AIMarketEventLoadMoreHistory{card});
    EXPECT_EQ(state().errorMessage.valueOr(QString()), QStringLiteral("Exception: 用户未登录"));
    // Another card is needed here: card-1's list is held, so fetching it would end before the user
    // is looked up.
    add(AIMarketEventFetchHistory{QStringLiteral("other-card")});
    EXPECT_EQ(state().errorMessage.valueOr(QString()), QStringLiteral("Exception: 用户未登录"));
    EXPECT_TRUE(everyLoadEnded());
}

TEST_F(AIMarketHistoryTest, DeletingRemovesTheRecordFromHistoryAndConversation)
{
    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(12, 3)));
    add(AIMarketEventFetchHistory{card});
    // The id 11 is also in the fetched page of 12, 11 and 10, so the record sits both in the
    // history and in the current conversation, and one delete has to clear it from both.
    TDWIMAiCardCallRecord fresh = callRecordFromJson(callRecordJson("11"));
    add(AIMarketEventAddCurrentConversation{card, fresh});

    server_.replyJson("POST", kAgentDeleteHistoryPath, ok(nullptr));
    add(AIMarketEventDeleteHistoryRecord{card, QStringLiteral("11")});
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"id", "11"}}));
    EXPECT_EQ(historyIds(card), (QStringList{"12", "10"}));
    EXPECT_TRUE(state().currentConversation.value(card).isEmpty());
}

TEST_F(AIMarketHistoryTest, ARefusedDeleteChangesNothingAndAThrownOneShowsItsText)
{
    server_.replyJson("POST", kAgentHistoryPath, ok(callRecordPage(12, 3)));
    add(AIMarketEventFetchHistory{card});
    // Drops the states of the fetch, so that an empty list below proves the refused delete emitted
    // nothing, not even an error.
    seen_.clear();

    server_.replyJson("POST", kAgentDeleteHistoryPath, refused("无权删除"));
    add(AIMarketEventDeleteHistoryRecord{card, QStringLiteral("11")});
    EXPECT_EQ(server_.requestCount(kAgentDeleteHistoryPath), 1u);
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(historyIds(card), (QStringList{"12", "11", "10"}));

    signOut();
    add(AIMarketEventDeleteHistoryRecord{card, QStringLiteral("11")});
    // With no user the delete does show an error, but a fixed text and not the exception's own
    // words as fetching does. The record stays in the list.
    EXPECT_EQ(state().errorMessage.valueOr(QString()), QStringLiteral("删除记录失败"));
    EXPECT_EQ(historyIds(card), (QStringList{"12", "11", "10"}));
}

// Calls the bloc through its sink interface, and settles before each look at the state so that the
// reports have been handled.
TEST_F(AIMarketHistoryTest, TheStreamedRunReportsThroughTheSink)
{
    AIMarketEventSink& sink = *bloc_;
    sink.setConversationLoading(card, true);
    sink.setTaskId(card, QStringLiteral("t1"));
    settle();
    EXPECT_TRUE(state().isConversationLoading.value(card));
    EXPECT_EQ(state().conversationTaskIds.value(card), QStringLiteral("t1"));
    sink.setConversationCompleted(card, true);
    sink.setConversationLoading(card, false);
    settle();
    EXPECT_TRUE(state().isConversationCompleted.value(card));
    // The default is true, so this passes only if false was really stored for the card; a missing
    // entry would fail.
    EXPECT_FALSE(state().isConversationLoading.value(card, true));
    sink.addCurrentConversation(card, callRecordFromJson(callRecordJson("31")));
    sink.addCurrentConversation(card, callRecordFromJson(callRecordJson("32")));
    settle();
    const QList<TDWIMAiCardCallRecord> current = state().currentConversation.value(card);
    ASSERT_EQ(current.size(), 2);
    // Conversation records keep the order they were added in, oldest first, unlike the history
    // list, which runs newest first.
    EXPECT_EQ(current[0].id, QStringLiteral("31"));
    EXPECT_EQ(current[1].id, QStringLiteral("32"));
}

} // namespace
