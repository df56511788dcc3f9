// The feedback list's holder against the loopback server, without widgets:
// loading, what a failed send gives back to the form, and reloading after a
// delete.
#include "feedback/state/feedback_cubit.h"
#include "feedback/state/feedback_list_cubit.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/reply_gate.h"

#include <gtest/gtest.h>

#include <atomic>

namespace mofan {
namespace {

using test::pumpUntil;
using test::runTask;

const char* kListCubitTestListPath = "/api/v1/get-feedbacks";
const char* kListCubitTestCreatePath = "/api/v1/create-feedback";
const char* kListCubitTestDeletePath = "/api/v1/delete-feedback";

// The content is derived from the title, and the null time checks on the way that an entry without
// one can be read.
Json entryJson(const std::string& id, const std::string& title)
{
    return Json {{"id", id}, {"title", title}, {"content", title + "的内容"}, {"created_at", nullptr}};
}

class FeedbackListCubitTest : public ::testing::Test, protected test::ApiEnv {
protected:
    FeedbackListCubitTest() { signIn(Json{{"uuid", "u-1"}, {"token", "tok-feedback"}}); }

    // Reduces the state to its ids in list order, enough to tell which reply the list currently
    // shows.
    QStringList ids() const
    {
        QStringList out;
        for (const FeedbackItem& item : list->state().items)
            out << item.id;
        return out;
    }
    // Every handler has finished: only the test holds the list.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return list.use_count() == 1; })); }

    // Must stay declared before the list, whose initializer takes this pointer. Sharing one form
    // is what lets the tests see input that a failed send hands back.
    std::shared_ptr<FeedbackCubit> form = std::make_shared<FeedbackCubit>();
    std::shared_ptr<FeedbackListCubit> list = std::make_shared<FeedbackListCubit>(form);
};

TEST_F(FeedbackListCubitTest, LoadsTheEntriesAndKeepsThemWhenALaterListCannotBeRead)
{
    server_.replyJson("GET", kListCubitTestListPath, ok(Json::array({entryJson("a", "一"), entryJson("b", "二")})));
    runTask(list->load());
    EXPECT_EQ(ids(), QStringList({"a", "b"}));
    EXPECT_EQ(list->state().items.at(1).index, "2");

    // The entry x is readable, but its neighbour has a numeric id and no title. The reply is
    // dropped whole, so x must not appear either.
    server_.replyJson("GET", kListCubitTestListPath, ok(Json::array({entryJson("x", "新"), Json {{"id", 9}}})));
    runTask(list->load());
    // A second kind of failure, a reply that is well formed but refused, must keep the old entries
    // too.
    server_.replyJson("GET", kListCubitTestListPath, refused("busy"));
    runTask(list->load());
    EXPECT_EQ(ids(), QStringList({"a", "b"}));
}

TEST_F(FeedbackListCubitTest, AFailedSendGivesTheInputBackUnlessANewOneWasStarted)
{
    server_.replyJson("GET", kListCubitTestListPath, ok(Json::array({entryJson("a", "一")})));
    FeedbackFormState input;
    input.title = "标题";
    input.content = "别丢了";
    // Each case pairs a reply with the outcome of send(), what the form holds afterwards, and
    // whether the list was fetched again.
    const struct {
        const char* name;
        Json reply; // null: the server is not reached
        FeedbackSendOutcome outcome;
        bool typedMeanwhile;
        bool givenBack;
        bool reloads;
    } cases[] = {
        {"accepted", ok(nullptr), FeedbackSendOutcome::accepted, false, false, true},
        {"refused", refused("busy"), FeedbackSendOutcome::refused, false, true, true},
        {"refused after new typing", refused("busy"), FeedbackSendOutcome::refused, true, false, true},
        {"unreachable", nullptr, FeedbackSendOutcome::unreachable, false, true, false},
    };
    for (const auto& c : cases) {
        // Cases share one form, so input given back in one round would otherwise count as new
        // typing in the next.
        form->add(FeedbackFormReset {});
        // Makes the request counts below belong to this case alone.
        server_.clearRequests();
        if (c.reply.is_null())
            settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        else
            server_.replyJson("POST", kListCubitTestCreatePath, c.reply);
        // The form already holds new text when the failure comes back. Giving the old input back
        // would overwrite it, so the form has to win.
        if (c.typedMeanwhile)
            form->add(FeedbackContentChanged {"新的"});
        EXPECT_EQ(runTask(list->send(input)), c.outcome) << c.name;
        // send() can return before the reload it started is over. Waiting here keeps the count
        // below from being read too early, and keeps the base URL in place until the work is done.
        settle();
        settings_->setBaseUrl(server_.baseUrl());
        if (c.givenBack)
            EXPECT_EQ(form->state(), input) << c.name;
        else if (c.typedMeanwhile)
            EXPECT_EQ(form->state().content, "新的") << c.name;
        else
            EXPECT_EQ(form->state(), FeedbackFormState {}) << c.name;
        // A refusal is still an answer and causes a reload. Only the unreachable case expects
        // none.
        EXPECT_EQ(server_.requestCount(kListCubitTestListPath), c.reloads ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(ids(), QStringList({"a"}));
}

TEST_F(FeedbackListCubitTest, ADeleteReloadsEvenWhenItFails)
{
    // The reply body breaks off inside the JSON, so the client cannot tell whether the delete went
    // through.
    server_.replyCutOff("POST", kListCubitTestDeletePath, "{\"co", 500);
    server_.replyJson("GET", kListCubitTestListPath, ok(Json::array({entryJson("c", "三")})));
    runTask(list->remove("b"));
    EXPECT_EQ(server_.requestsTo(kListCubitTestDeletePath).at(0).json(), Json({{"id", "b"}}));
    // The entry c exists only in the list reply, so its presence proves that the reload happened.
    EXPECT_EQ(ids(), QStringList({"c"}));

    // A closed list sends the delete but loads nothing.
    server_.clearRequests();
    // After close() the delete must still reach the server, while the follow-up fetch is skipped.
    runTask(list->close());
    runTask(list->remove("c"));
    EXPECT_EQ(server_.requestCount(kListCubitTestDeletePath), 1u);
    EXPECT_EQ(server_.requestCount(kListCubitTestListPath), 0u);
}

TEST_F(FeedbackListCubitTest, AReloadFromBeforeALaterDeleteDoesNotBringTheEntryBack)
{
    server_.replyJson("GET", kListCubitTestListPath, ok(Json::array({entryJson("a", "一"), entryJson("b", "二"), entryJson("c", "三")})));
    runTask(list->load());
    // Two deletes in a row; the first one's reload is answered last.
    auto gate = std::make_shared<test::ReplyGate>();
    auto loads = std::make_shared<std::atomic<int>>(0);
    const Json afterFirst = ok(Json::array({entryJson("b", "二"), entryJson("c", "三")}));
    const Json afterSecond = ok(Json::array({entryJson("c", "三")}));
    server_.handle("GET", kListCubitTestListPath, [gate, loads, afterFirst, afterSecond](const test::RecordedRequest&) {
        // Counting starts after the initial load, which used the earlier reply. Request 1 is
        // therefore the reload after deleting a, and request 2 the one after deleting b.
        if (++*loads == 1) {
            gate->wait();
            return test::Reply::json(afterFirst);
        }
        return test::Reply::json(afterSecond);
    });
    server_.replyJson("POST", kListCubitTestDeletePath, ok(nullptr));
    auto first = list->remove("a");
    // The total includes the initial load, so 2 means that the first delete's reload has reached
    // the server and is held there. Starting the second delete sooner could swap the two reloads.
    ASSERT_TRUE(server_.waitForRequestsTo(kListCubitTestListPath, 2));
    runTask(list->remove("b"));
    EXPECT_EQ(ids(), QStringList({"c"}));
    gate->open();
    // The held answer still lists b and c. It arrives after the newer one, and applying it would
    // bring the deleted b back.
    runTask(std::move(first));
    EXPECT_EQ(ids(), QStringList({"c"}));
}

} // namespace
} // namespace mofan
