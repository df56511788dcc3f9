// AIAgentBloc against the loopback server: paging the history, opening,
// refreshing, inserting and deleting creations.
#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "core/state/bloc_observer.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mofan {
namespace {

// Each test sets the loopback server's replies under these paths and reads the recorded requests
// back by the same strings, so they must match what the bloc sends.
constexpr const char* kAgentHistoryPath = "/api/v1/rag/get-history";
constexpr const char* kAgentDetailPath = "/api/v1/rag/get-history-detail";
constexpr const char* kAgentDeletePath = "/api/v1/rag/get-history-delete";

// The theme can be changed while the id stays the same. That lets a detail answer differ from the
// list entry it belongs to, so a test can tell which of the two the state holds.
Json agentCreationJson(const std::string& id, const std::string& theme = "主题")
{
    return Json{{"id", id}, {"original_theme", theme}, {"output_text", "正文 " + id}};
}

// Expected values are parsed from the same JSON the server answers with, so a whole creation can
// be compared with ==, including the members the JSON leaves out.
TDWIMAiRagCreation agentCreation(const std::string& id, const std::string& theme = "主题")
{
    return ragCreationFromJson(agentCreationJson(id, theme));
}

// The order of `ids` is the order of the page. Its last id matters most, because the next load is
// expected to send it as before_id.
Json agentPage(const std::vector<std::string>& ids, bool hasMore)
{
    Json data = Json::array();
    for (const std::string& id : ids)
        data.push_back(agentCreationJson(id));
    return Json{{"data", data}, {"has_more", hasMore}};
}

// Order and duplicates are kept, so comparing the result with a list also catches a creation that
// was appended twice or put in the wrong place.
QStringList agentIds(const QList<TDWIMAiRagCreation>& creations)
{
    QStringList ids;
    for (const TDWIMAiRagCreation& creation : creations)
        ids.append(creation.id);
    return ids;
}

class AIAgentBlocTest : public ::testing::Test, protected test::ApiEnv {
protected:
    // Member initialisers run before this body, so bloc_ already exists when the user is signed in
    // and the toast presenter registered. Both are in place before a test adds its first event.
    AIAgentBlocTest()
    {
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        registry_->registerSingleton<ToastPresenter>(toasts_);
        // Every emitted state is appended, which makes states_.size() the emission counter that
        // the helpers and tests wait on. The tests compare it with an earlier value instead of
        // assuming where it starts.
        subscription_ = bloc_->listen([this](const AIAgentState& s) { states_.append(s); });
    }
    // Closing here, before the members are destroyed, ends the bloc while states_, which its
    // listener writes to through `this`, is still alive.
    ~AIAgentBlocTest() override { bloc_->close(); }

    // Loads a page the server holds and waits for it.
    void loadPage(const std::vector<std::string>& ids, bool hasMore)
    {
        // The reply has to be set before the event is added, or the request could arrive before
        // its page is there. A later call replaces the page for the same path.
        server_.replyJson("POST", kAgentHistoryPath, ok(agentPage(ids, hasMore)));
        // Taken before the event is added, so an emission that comes at once still counts.
        const qsizetype before = states_.size();
        bloc_->add(AIAgentEventLoadRagCreations{});
        ASSERT_TRUE(test::pumpUntil([&] { return states_.size() > before; }));
    }

    // Sends the event and waits until the server saw `requests` more requests
    // to `path` and the bloc has emitted `emits` more states.
    void sendAndWait(AIAgentEvent event, const char* path, std::size_t requests, qsizetype emits)
    {
        // Both counters are read before the event goes out, so the waits measure only what it
        // causes. With `requests` 0 the first wait is already met, which suits events that ask the
        // server nothing, such as an insert or a clear. The waits are lower bounds: extra
        // emissions don't fail them, so a test that needs an exact number compares states_.size()
        // itself.
        const std::size_t seen = server_.requestCount(path);
        const qsizetype before = states_.size();
        bloc_->add(std::move(event));
        ASSERT_TRUE(server_.waitForRequestsTo(path, seen + requests));
        ASSERT_TRUE(test::pumpUntil([&] { return states_.size() >= before + emits; }));
    }

    std::shared_ptr<AIAgentBloc> bloc_ = std::make_shared<AIAgentBloc>();
    std::shared_ptr<test::RecordingToastPresenter> toasts_ = std::make_shared<test::RecordingToastPresenter>();
    QList<AIAgentState> states_;
    // Declared after states_, so it is destroyed first and the listener is gone before the list it
    // appends to.
    Subscription subscription_;
};

TEST_F(AIAgentBlocTest, PagesTheHistoryBeforeTheLastLoadedCreation)
{
    loadPage({"1030", "1027"}, true);
    // With nothing loaded yet the cursor is 0. Later requests carry the last id as a number,
    // although the creations hold it as a string: "1027" becomes 1027.
    EXPECT_EQ(server_.requestsTo(kAgentHistoryPath).at(0).json(), (Json{{"before_id", 0}}));
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"1030", "1027"}));
    EXPECT_TRUE(bloc_->state().hasMore);

    // hasMore comes from the newest page, while the creations are appended to those already held.
    loadPage({"1001"}, false);
    EXPECT_EQ(server_.requestsTo(kAgentHistoryPath).at(1).json(), (Json{{"before_id", 1027}}));
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"1030", "1027", "1001"}));
    EXPECT_FALSE(bloc_->state().hasMore);

    // A refused page changes nothing, and the next load asks again.
    auto answered = std::make_shared<std::atomic<int>>(0);
    // The counter is shared with the handler because the server keeps the handler after this scope
    // could end. The post-increment is 0 for the first request only, so that one is refused and
    // each later one gets page 999.
    server_.handle("POST", kAgentHistoryPath, [answered](const test::RecordedRequest&) {
        if ((*answered)++ == 0)
            return test::Reply::json(refused("busy"));
        return test::Reply::json(ok(agentPage({"999"}, false)));
    });
    const qsizetype emitted = states_.size();
    // hasMore is false by now, and the load is still expected to go out: the flag informs the
    // reader of the state but does not block the event.
    bloc_->add(AIAgentEventLoadRagCreations{});
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentHistoryPath, 3));
    // Loads sent while the refused one waits are dropped; the first after it goes out.
    ASSERT_TRUE(test::pumpUntil([&] {
        // A refusal emits no state, so there is nothing to wait for. Each poll therefore sends one
        // more load until one is accepted and its page shows up as an emission.
        bloc_->add(AIAgentEventLoadRagCreations{});
        return states_.size() > emitted;
    }));
    // Exactly one new state, the one with page 999. A second would mean that the refusal emitted
    // too.
    EXPECT_EQ(states_.size(), emitted + 1);
    const auto requests = server_.requestsTo(kAgentHistoryPath);
    // Two loaded pages, the refused request and its repeat make 4, however many loads the polling
    // added. The last two carry the same before_id, since the refusal left the cursor on 1001.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests.at(2).json(), (Json{{"before_id", 1001}}));
    EXPECT_EQ(requests.at(3).json(), (Json{{"before_id", 1001}}));
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"1030", "1027", "1001", "999"}));
}

TEST_F(AIAgentBlocTest, AfterAnInsertPagingGoesOnFromTheLastLoadedCreation)
{
    loadPage({"1030", "1027"}, true);
    // An insert is local, so no request is awaited, just the one state that has the creation at
    // the front.
    sendAndWait(AIAgentEventInsertRagCreationAtStart{agentCreation("2001")}, kAgentHistoryPath, 0, 1);
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"2001", "1030", "1027"}));
    loadPage({"1001"}, false);
    // The cursor is taken from the end of the list, so 2001 at the front does not disturb it and
    // the next page still starts before 1027.
    EXPECT_EQ(server_.requestsTo(kAgentHistoryPath).back().json(), (Json{{"before_id", 1027}}));
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"2001", "1030", "1027", "1001"}));
}

TEST_F(AIAgentBlocTest, ALoadSentWhileAnotherWaitsIsDropped)
{
    server_.handle("POST", kAgentHistoryPath, [](const test::RecordedRequest&) {
        return test::Reply::json(Json{{"code", 0}, {"data", agentPage({"1030"}, true)}, {"msg", ""}});
    });
    bloc_->add(AIAgentEventLoadRagCreations{});
    // The event loop is not run between the two calls, so the first load cannot have finished when
    // the second is added.
    bloc_->add(AIAgentEventLoadRagCreations{});
    ASSERT_TRUE(test::pumpUntil([&] { return !bloc_->state().ragCreations.isEmpty(); }));
    // Runs what is still queued, so that a second load which was not dropped has its chance to
    // show before the requests are counted. It would also leave 1030 in the list twice.
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAgentHistoryPath), 1u);
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"1030"}));
}

TEST_F(AIAgentBlocTest, OpensACreationOnceAndLeavesTheListAlone)
{
    loadPage({"5", "4"}, false);
    // The detail has another theme than the list entry with the same id. This is what lets the
    // check of the front entry prove that opening did not write into the list.
    server_.replyJson("POST", kAgentDetailPath, ok(agentCreationJson("5", "详情")));
    sendAndWait(AIAgentEventOpenRagCreation{"5"}, kAgentDetailPath, 1, 1);
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"id", "5"}}));
    EXPECT_EQ(bloc_->state().openRagCreation, Nullable<TDWIMAiRagCreation>(agentCreation("5", "详情")));
    EXPECT_EQ(bloc_->state().ragCreations.front(), agentCreation("5"));

    // The open one again: no request.
    const qsizetype emitted = states_.size();
    bloc_->add(AIAgentEventOpenRagCreation{"5"});
    // Neither a request nor a state is expected, so there is no condition to wait for; the queue
    // is run and the counters are compared with their old values.
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAgentDetailPath), 1u);
    EXPECT_EQ(states_.size(), emitted);

    sendAndWait(AIAgentEventClearOpenRagCreation{}, kAgentDetailPath, 0, 1);
    EXPECT_FALSE(bloc_->state().openRagCreation.hasValue());
}

TEST_F(AIAgentBlocTest, RefreshingOpensTheCreationAndReplacesItsEntries)
{
    loadPage({"5", "4"}, false);
    server_.replyJson("POST", kAgentDetailPath, ok(agentCreationJson("4", "改过")));
    // Two emissions are awaited: showing the creation and replacing its list entry are separate
    // states. For id 77 below, which has no entry, one is enough.
    sendAndWait(AIAgentEventFetchAndUpdateOpenRagCreation{"4"}, kAgentDetailPath, 1, 2);
    EXPECT_EQ(bloc_->state().openRagCreation, Nullable<TDWIMAiRagCreation>(agentCreation("4", "改过")));
    EXPECT_EQ(bloc_->state().ragCreations, (QList<TDWIMAiRagCreation>{agentCreation("5"), agentCreation("4", "改过")}));

    // One not in the list still opens; the list stays as it was.
    const QList<TDWIMAiRagCreation> list = bloc_->state().ragCreations;
    server_.replyJson("POST", kAgentDetailPath, ok(agentCreationJson("77")));
    sendAndWait(AIAgentEventFetchAndUpdateOpenRagCreation{"77"}, kAgentDetailPath, 1, 1);
    EXPECT_EQ(bloc_->state().openRagCreation, Nullable<TDWIMAiRagCreation>(agentCreation("77")));
    EXPECT_EQ(bloc_->state().ragCreations, list);
}

TEST_F(AIAgentBlocTest, ADetailAnsweredLateDoesNotReplaceWhatTheUserOpenedOrClearedSince)
{
    // Each case starts with creation S open. `held` is sent first and its answer kept back, `then`
    // is sent while it waits, and `shown` must hold both before and after the late answer arrives.
    struct Case {
        const char* name;
        AIAgentEvent held; // its detail answer is held back
        AIAgentEvent then;
        std::optional<QString> shown; // the open creation at the end
    };
    const std::vector<Case> cases = {
        {"another creation opened", AIAgentEventOpenRagCreation{"A"}, AIAgentEventOpenRagCreation{"B"}, "B"},
        {"the open creation cleared", AIAgentEventOpenRagCreation{"A"}, AIAgentEventClearOpenRagCreation{},
         std::nullopt},
        {"back on the creation shown", AIAgentEventOpenRagCreation{"A"}, AIAgentEventOpenRagCreation{"S"}, "S"},
        {"a refresh of the one shown, then another opened", AIAgentEventFetchAndUpdateOpenRagCreation{"S"},
         AIAgentEventOpenRagCreation{"B"}, "B"},
        {"a refresh of the one shown, then it is cleared", AIAgentEventFetchAndUpdateOpenRagCreation{"S"},
         AIAgentEventClearOpenRagCreation{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gate = std::make_shared<test::ReplyGate>();
        auto holdNext = std::make_shared<std::atomic<bool>>(false);
        // The handler blocks inside the server while the test goes on pumping events, so the flag
        // is atomic and shared, as is the gate.
        server_.handle("POST", kAgentDetailPath, [gate, holdNext](const test::RecordedRequest& request) {
            // exchange clears the flag as it reads it, so just one request after the flag is set
            // waits at the gate. A later one, such as that for B, is answered straight away.
            if (holdNext->exchange(false))
                gate->wait();
            const std::string id = request.json().value("id", "");
            return test::Reply::json(Json{{"code", 0}, {"data", agentCreationJson(id)}, {"msg", ""}});
        });
        auto bloc = std::make_shared<AIAgentBloc>();
        // S is loaded while the flag is still false, so its answer is not held.
        bloc->add(AIAgentEventOpenRagCreation{"S"});
        ASSERT_TRUE(test::pumpUntil([&] { return bloc->state().openRagCreation.hasValue(); }));

        // The server is shared by all the cases, so its count keeps growing and each round needs
        // its own starting value.
        const std::size_t asked = server_.requestCount(kAgentDetailPath);
        holdNext->store(true);
        bloc->add(c.held);
        // The held request must have reached the server before the next event is added; otherwise
        // the request for B could be the one that takes the flag.
        ASSERT_TRUE(server_.waitForRequestsTo(kAgentDetailPath, asked + 1));
        bloc->add(c.then);
        const auto shownId = [&]() -> std::optional<QString> {
            const Nullable<TDWIMAiRagCreation>& open = bloc->state().openRagCreation;
            return open ? std::optional<QString>(open->id) : std::nullopt;
        };
        // In the case that goes back to S this is true at once, since S never left the screen.
        // There the check after the gate opens does all the work.
        ASSERT_TRUE(test::pumpUntil([&] { return shownId() == c.shown; }));
        gate->open();
        // Every handler has ended once the bloc holds itself no more.
        ASSERT_TRUE(test::pumpUntil([&] { return bloc.use_count() == 1; }));
        // The late answer has been handled by now, so a handler that ignored what happened since
        // would show A or S here instead.
        EXPECT_EQ(shownId(), c.shown);
        bloc->close();
    }
}

TEST_F(AIAgentBlocTest, DeletingTheOpenCreationRemovesItAndClearsIt)
{
    loadPage({"5", "4", "3"}, false);
    server_.replyJson("POST", kAgentDetailPath, ok(agentCreationJson("4")));
    sendAndWait(AIAgentEventOpenRagCreation{"4"}, kAgentDetailPath, 1, 1);

    server_.replyJson("POST", kAgentDeletePath, ok(nullptr));
    // Creation 3 is not the open one, so a single state, the shorter list, is awaited and creation
    // 4 stays open.
    sendAndWait(AIAgentEventDeleteRagCreation{"3"}, kAgentDeletePath, 1, 1);
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"id", "3"}}));
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"5", "4"}));
    EXPECT_TRUE(bloc_->state().openRagCreation.hasValue());

    // Now the open creation goes: one state for the list and one for clearing what is shown.
    sendAndWait(AIAgentEventDeleteRagCreation{"4"}, kAgentDeletePath, 1, 2);
    EXPECT_EQ(agentIds(bloc_->state().ragCreations), (QStringList{"5"}));
    EXPECT_FALSE(bloc_->state().openRagCreation.hasValue());
}

TEST_F(AIAgentBlocTest, ARefusedDeleteChangesAndShowsNothing)
{
    loadPage({"5", "4"}, false);
    server_.replyJson("POST", kAgentDetailPath, ok(agentCreationJson("4")));
    sendAndWait(AIAgentEventOpenRagCreation{"4"}, kAgentDetailPath, 1, 1);
    // A full copy, so the comparison at the end covers every member that == looks at, not just the
    // list.
    const AIAgentState before = bloc_->state();
    const qsizetype emitted = states_.size();

    server_.replyJson("POST", kAgentDeletePath, refused("不能删除"));
    bloc_->add(AIAgentEventDeleteRagCreation{"4"});
    ASSERT_TRUE(server_.waitForRequestsTo(kAgentDeletePath, 1));
    test::processPendingEvents();
    EXPECT_EQ(states_.size(), emitted);
    EXPECT_EQ(bloc_->state(), before);
    // The refusal carries a message, yet it must reach the user neither as an error nor as an info
    // toast.
    EXPECT_TRUE(toasts_->errors.isEmpty());
    EXPECT_TRUE(toasts_->infos.isEmpty());
}

TEST_F(AIAgentBlocTest, WithoutASignedInUserNothingChangesAndTheErrorIsLogged)
{
    test::ConsoleCapture console;
    // Signing in again without a token is how the test gets a state in which requests cannot be
    // made.
    signIn(Json{{"uuid", "u1"}});
    const AIAgentState before = bloc_->state();
    bloc_->add(AIAgentEventLoadRagCreations{});
    bloc_->add(AIAgentEventOpenRagCreation{"5"});
    bloc_->add(AIAgentEventDeleteRagCreation{"5"});
    // Counts matching lines instead of looking for one, because each of the three events must log
    // its own failure.
    const auto logged = [&console] {
        int failures = 0;
        for (const auto& line : console.lines())
            failures += line.text.contains(QStringLiteral("Failed to")) ? 1 : 0;
        return failures;
    };
    ASSERT_TRUE(test::pumpUntil([&] { return logged() >= 3; }));
    EXPECT_EQ(bloc_->state(), before);
    // Without a path this counts every request, so none of the three events got as far as the
    // server.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST(AIAgentPrintedForms, EventsAndStatePrintTheirNamesAndMembers)
{
    EXPECT_EQ(toString(AIAgentEventOpenRagCreation{"5"}), "AIAgentEvent.openRagCreation(id: 5)");
    EXPECT_EQ(toString(AIAgentEventLoadRagCreations{}), "AIAgentEvent.loadRagCreations()");
    EXPECT_EQ(toString(AIAgentEventClearOpenRagCreation{}), "AIAgentEvent.clearOpenRagCreation()");
    EXPECT_EQ(toString(AIAgentEventFetchAndUpdateOpenRagCreation{"7"}),
              "AIAgentEvent.fetchAndUpdateOpenRagCreation(id: 7)");
    EXPECT_EQ(toString(AIAgentEventDeleteRagCreation{"8"}), "AIAgentEvent.deleteRagCreation(id: 8)");
    // Only the start is compared, as the printed creation goes on with members this test does not
    // pin down.
    EXPECT_TRUE(toString(AIAgentEventInsertRagCreationAtStart{agentCreation("9")})
                    .startsWith("AIAgentEvent.insertRagCreationAtStart(ragCreation: TDWIMAiRagCreation(id: 9, "));
    // A default state pins the empty forms: [] for the lists and null for no open creation.
    EXPECT_EQ(toString(AIAgentState{}),
              "AIAgentState(searchContexts: [], ragCreations: [], openRagCreation: null, hasMore: false)");
    AIAgentState state;
    state.openRagCreation = agentCreation("5");
    EXPECT_TRUE(toString(state).startsWith(
        "AIAgentState(searchContexts: [], ragCreations: [], openRagCreation: TDWIMAiRagCreation(id: 5, "));
}

} // namespace
} // namespace mofan
