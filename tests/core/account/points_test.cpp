// The points balance: reading it, the frame's PointsBloc, the check before an
// agent run, and the profile update, all against the loopback server.
#include "core/account/check_points_balance.h"
#include "core/account/insufficient_points_presenter.h"
#include "core/account/points_bloc.h"
#include "core/account/user_profile_service.h"
#include "core/registry/service_registry.h"
#include "support/api_env.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Keeps the pages in call order, so a test can check how many notices came and for which page.
class RecordingPointsPresenter : public InsufficientPointsPresenter {
public:
    void showInsufficientPoints(QObject* page) override { pages << page; }
    QList<QObject*> pages;
};

class PointsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    // Registered before each test body so that checkPointsBalance reaches this recorder; the
    // fixture keeps its own pointer to read the pages back.
    void SetUp() override { registry_->registerSingleton<InsufficientPointsPresenter>(presenter_); }

    void signInWithToken() { signIn(Json{{"uuid", "u-1"}, {"username", "Li"}, {"token", "tok-1"}}); }
    void replyBalance(const Json& reply) { server_.replyJson("GET", "/api/v1/llm/ai-check-power", reply); }
    std::size_t balanceRequests() const { return server_.requestCount("/api/v1/llm/ai-check-power"); }

    std::shared_ptr<RecordingPointsPresenter> presenter_ = std::make_shared<RecordingPointsPresenter>();
};

} // namespace

TEST_F(PointsTest, BalanceReadsAnyNumberAndZeroWhenMissing)
{
    struct Case {
        const char* name;
        Json json;
        double power;
    };
    const Case cases[] = {
        {"real", {{"power", 12.5}}, 12.5},
        {"integer", {{"power", 3}}, 3.0},
        {"negative", {{"power", -1.5}}, -1.5},
        {"missing", Json::object(), 0.0},
        {"null", {{"power", nullptr}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointsBalance::fromJson(c.json).power, c.power);
    }
    // A missing or null power falls back to 0, but text throws, even when it spells a number.
    EXPECT_THROW(PointsBalance::fromJson({{"power", "12"}}), JsonReadError);
    EXPECT_EQ(jsonToText(PointsBalance{3}.toJson()), R"({"power":3.0})");
    EXPECT_EQ(toString(UserState{}), "UserState(power: null)");
    EXPECT_EQ(toString(UserState{makeRef<PointsBalance>(PointsBalance{12.5})}),
              "UserState(power: PointsBalance(power: 12.5))");
    EXPECT_EQ(toString(UserEventRefresh{}), "UserEvent.refresh()");
}

TEST_F(PointsTest, EachSuccessfulReplyIsANewStateAndFailuresKeepTheLastBalance)
{
    signInWithToken();
    // The replies in the order the requests come.
    const std::vector<Json> replies = {ok({{"power", 12.5}}), ok({{"power", 12.5}}), ok({{"power", 12.5}}),
                                       refused("busy"), ok(Json::object())};
    auto served = std::make_shared<std::atomic<std::size_t>>(0);
    // The handler lives in server_, which outlasts the locals of this body, so it captures by
    // value.
    server_.handle("GET", "/api/v1/llm/ai-check-power", [replies, served](const test::RecordedRequest&) {
        // fetch_add returns the old count, so the first request takes reply 0; min repeats reply 4
        // for a sixth request instead of running past the end.
        return test::Reply::json(replies[std::min(served->fetch_add(1), replies.size() - 1)]);
    });
    auto bloc = std::make_shared<PointsBloc>();
    QList<UserState> states;
    auto subscription = bloc->listen([&](const UserState& s) { states << s; });

    bloc->add(UserEventInitial{});
    ASSERT_TRUE(pumpUntil([&] { return states.size() == 1; }));
    EXPECT_EQ(states.back().balance(), 12.5);
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Authorization"), "tok-1");

    // The same balance again is still a new state.
    bloc->add(UserEventRefresh{});
    // Waiting for each state before the next event keeps one request in flight, so no reply is
    // overtaken and dropped.
    ASSERT_TRUE(pumpUntil([&] { return states.size() == 2; }));
    bloc->add(UserEventRefresh{});
    ASSERT_TRUE(pumpUntil([&] { return states.size() == 3; }));
    EXPECT_EQ(balanceRequests(), 3u);
    EXPECT_EQ(states[1].balance(), 12.5);
    // Both hold 12.5 yet compare unequal, so equality of states can't tell whether the number
    // changed.
    EXPECT_FALSE(states[1] == states[2]);

    // A failure envelope, then a reply without power.
    bloc->add(UserEventRefresh{});
    // A failure publishes no state to wait for, so the arrival of the fourth request is the signal
    // to go on.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/llm/ai-check-power", 4));
    bloc->add(UserEventRefresh{});
    ASSERT_TRUE(pumpUntil([&] { return states.size() == 4; }));
    EXPECT_EQ(states.back().balance(), 0.0) << "a reply without power reads as 0";
    EXPECT_EQ(balanceRequests(), 5u);
    EXPECT_EQ(bloc->state().balance(), 0.0);
}

TEST_F(PointsTest, RefreshesAreNotMergedButABalanceAnsweredAfterALaterOneChangesNothing)
{
    // A run's end and the minute tick refresh together; the first answer is slow.
    signInWithToken();
    auto gate = std::make_shared<test::ReplyGate>();
    auto served = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", "/api/v1/llm/ai-check-power", [gate, served](const test::RecordedRequest&) {
        // The count is raised before the comparison, so the first request alone sees 1, waits and
        // carries 100; later ones answer 90 at once.
        const bool first = ++*served == 1;
        if (first)
            gate->wait();
        return test::Reply::json(Json{{"code", 0}, {"data", {{"power", first ? 100 : 90}}}, {"msg", ""}});
    });
    auto bloc = std::make_shared<PointsBloc>();
    bloc->add(UserEventRefresh{});
    // The first request must reach the server before the second refresh, or the two could swap and
    // the gate would hold the newer one.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/llm/ai-check-power", 1));
    bloc->add(UserEventRefresh{});
    // 90 arrives while the first reply is still held, so refreshes run side by side; a queue would
    // time out here.
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().balance() == 90.0; }));
    EXPECT_EQ(balanceRequests(), 2u) << "each refresh asks";
    gate->open();
    // Pending work holds a reference to the bloc, so a count of 1 means the late 100 has been
    // dealt with. Checking the balance sooner could pass merely because that reply had not
    // arrived.
    ASSERT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }));
    EXPECT_EQ(bloc->state().balance(), 90.0);
}

TEST_F(PointsTest, WithoutASignedInUserNothingIsAskedAndTheErrorIsLogged)
{
    test::UdpLogListener logs;
    auto bloc = std::make_shared<PointsBloc>();
    int states = 0;
    auto subscription = bloc->listen([&](const UserState&) { ++states; });
    bloc->add(UserEventInitial{});
    // The log line shows the event was handled; without it, zero states and zero requests could
    // just mean nothing had run yet.
    ASSERT_FALSE(logs.lines(1).isEmpty());
    EXPECT_TRUE(logs.lines().first().contains("[PointsBloc]"));
    EXPECT_EQ(states, 0);
    EXPECT_EQ(balanceRequests(), 0u);
}

TEST_F(PointsTest, TheCheckBeforeARunStopsOnlyOnAUsedUpBalanceOrABrokenRequest)
{
    signInWithToken();
    QObject page;
    struct Case {
        const char* name;
        Json reply;
        bool allowed;
        bool notice;
    };
    // The run is refused at 0 or less, while 0.5 is enough. A reply without power lets it through,
    // although PointsBalance::fromJson reads that as 0, so here unknown is not treated as empty.
    const Case cases[] = {
        {"used up", ok({{"power", 0}}), false, true},
        {"below zero", ok({{"power", -2.5}}), false, true},
        {"half a point", ok({{"power", 0.5}}), true, false},
        {"no power in the reply", ok(Json::object()), true, false},
        {"failure envelope", refused("busy"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_->pages.clear();
        replyBalance(c.reply);
        EXPECT_EQ(runTask(checkPointsBalance(&page)), c.allowed);
        EXPECT_EQ(presenter_->pages, c.notice ? QList<QObject*>{&page} : QList<QObject*>{});
    }

    // A page that is gone gets no notice.
    presenter_->pages.clear();
    replyBalance(ok({{"power", 0}}));
    EXPECT_FALSE(runTask(checkPointsBalance(nullptr)));
    EXPECT_TRUE(presenter_->pages.isEmpty());

    // The request itself failing stops the run; its error goes to the console.
    test::ConsoleCapture console;
    // Nothing after this reaches server_, so it comes last. Unlike the failure envelope, which
    // allows the run, a refused connection yields false.
    settings_->setBaseUrl(test::refusedBaseUrl());
    EXPECT_FALSE(runTask(checkPointsBalance(&page)));
    EXPECT_FALSE(console.texts().isEmpty());
}

TEST_F(PointsTest, TheCheckWithoutASignedInUserSaysNoWithoutARequest)
{
    // With 100 points on offer, a refusal can come only from the missing sign-in or token, not
    // from the balance.
    replyBalance(ok({{"power", 100}}));
    QObject page;
    EXPECT_FALSE(runTask(checkPointsBalance(&page)));
    signIn(Json{{"uuid", "u-1"}, {"username", "Li"}});
    EXPECT_FALSE(runTask(checkPointsBalance(&page))) << "a user without a token";
    EXPECT_EQ(balanceRequests(), 0u);
    EXPECT_TRUE(presenter_->pages.isEmpty());
}

TEST_F(PointsTest, TheProfileUpdateAlwaysSendsBothKeys)
{
    signInWithToken();
    UserProfileService service;
    struct Case {
        const char* name;
        Option<QString> name_;
        Option<QString> icon;
        const char* body;
    };
    // An Option left empty is sent as an empty string, not dropped; the bodies are compared as
    // text, so key order matters as well.
    const Case cases[] = {
        {"both", QStringLiteral("Li"), QStringLiteral("cat"), R"({"username":"Li","icon_url":"cat"})"},
        {"name only", QStringLiteral("Li"), {}, R"({"username":"Li","icon_url":""})"},
        {"icon only", {}, QStringLiteral("cat"), R"({"username":"","icon_url":"cat"})"},
    };
    server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(runTask(service.updateUserProfile(c.name_, c.icon)).isRight());
        EXPECT_EQ(server_.lastRequest().body, c.body);
    }
    server_.replyJson("POST", "/api/v1/update-user", refused("名字太长"));
    // A refusal by the server comes back as a Left with its msg, whereas a failed connection below
    // throws, so callers have to handle both.
    const Result<bool> refusedUpdate = runTask(service.updateUserProfile(QStringLiteral("Li"), {}));
    ASSERT_TRUE(refusedUpdate.isLeft());
    EXPECT_EQ(refusedUpdate.failure().msg, "名字太长");

    settings_->setBaseUrl(test::refusedBaseUrl());
    EXPECT_ANY_THROW(runTask(service.updateUserProfile(QStringLiteral("Li"), {}))) << "transport errors reach the caller";
}
