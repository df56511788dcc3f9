// The settings' state holders: the user page's profile changes against the
// loopback server, and the dialog's page choice.
#include "core/account/user_repository.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/state/settings_user_bloc.h"
#include "support/api_env.h"
#include "support/reply_gate.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Each test talks to the loopback server as the signed-in user u-1. The states_ list records what
// a bloc emits after open(), so an empty list means that nothing shown has changed, while
// updates() tells what was sent.
class SettingsUserBlocTest : public ::testing::Test, protected test::ApiEnv {
protected:
    SettingsUserBlocTest() { signIn(Json{{"uuid", "u-1"}, {"username", "Wang"}, {"token", "tok-settings"}}); }

    static Ref<UserInfo> profile(const QString& name, const QString& icon)
    {
        UserInfo user;
        user.uuid = QStringLiteral("u-1");
        user.username = name;
        user.iconUrl = icon;
        return makeRef<UserInfo>(user);
    }
    // The server's form of the same profile that profile() builds, with the icon under icon_url.
    static Json profileJson(const std::string& name, const std::string& icon)
    {
        return Json{{"uuid", "u-1"}, {"username", name}, {"icon_url", icon}};
    }
    std::shared_ptr<SettingsUserBloc> open(const QString& name, const QString& icon)
    {
        auto bloc = std::make_shared<SettingsUserBloc>(profile(name, icon), std::make_shared<UserRepository>());
        // The states_ list is not cleared here, so a test that wants only a second bloc's states
        // has to empty it first.
        subscription_ = bloc->listen([this](const SettingsUserState& s) { states_ << s; });
        return bloc;
    }
    std::vector<test::RecordedRequest> updates() const { return server_.requestsTo("/api/v1/update-user"); }

    QList<SettingsUserState> states_;
    // Members are destroyed in reverse order, so the subscription goes before the list that its
    // listener appends to.
    Subscription subscription_;
};

} // namespace

TEST_F(SettingsUserBlocTest, ARenameKeepsTheIconAndShowsTheReloadedProfile)
{
    server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
    server_.replyJson("GET", "/api/v1/get-user", ok(profileJson("Li", "cat")));
    auto bloc = open("Wang", "cat");
    bloc->add(SettingsUserEventUpdateUserName{"Li"});
    // The accepted update answers with no profile, so the new name can only reach the state
    // through the reload that follows it.
    ASSERT_TRUE(pumpUntil([&] { return !states_.isEmpty(); }));
    ASSERT_EQ(updates().size(), 1u);
    // The event carries only a name; the bloc adds the icon it knows, because an update sends both
    // fields together.
    EXPECT_EQ(updates().front().body, R"({"username":"Li","icon_url":"cat"})");
    ASSERT_TRUE(bloc->state().userProfile);
    EXPECT_EQ(bloc->state().userProfile->username, Nullable<QString>("Li"));
    EXPECT_TRUE(bloc->state().successOrFailure.isRight());
}

TEST_F(SettingsUserBlocTest, ARenameAnsweredAfterTheBlocClosedShowsAndReloadsNothing)
{
    // The stream leaves the request unanswered until the test pushes a reply, which makes room to
    // close the bloc in between.
    auto pending = server_.openStream("POST", "/api/v1/update-user", "application/json");
    server_.replyJson("GET", "/api/v1/get-user", ok(profileJson("Li", "cat")));
    auto bloc = open("Wang", "cat");
    // What the rename event runs, awaited here to know when the answer was read.
    QCoro::Task<Result<bool>> rename = bloc->updateUserName("Li");
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    // Closing comes after the request has arrived and before its answer, so the rename is under
    // way and meets a closed bloc when it resumes.
    bloc->close();
    pending->push(ok(nullptr).dump());
    pending->close();
    EXPECT_TRUE(runTask(std::move(rename)).isRight()) << "the server stored the name";
    EXPECT_EQ(server_.requestCount("/api/v1/get-user"), 0u) << "no reload";
    EXPECT_TRUE(states_.isEmpty());
    EXPECT_EQ(bloc->state().userProfile->username, Nullable<QString>("Wang"));
}

TEST_F(SettingsUserBlocTest, IconChangesKeepTheNameAndChangeNothingShown)
{
    struct Case {
        const char* name;
        SettingsUserEvent event;
        const char* body;
    };
    // Removing the icon is the same update with an empty icon_url, not a request of its own.
    const Case cases[] = {
        {"new icon", SettingsUserEventUpdateUserIcon{"dog"}, R"({"username":"Wang","icon_url":"dog"})"},
        {"icon removed", SettingsUserEventRemoveUserIcon{}, R"({"username":"Wang","icon_url":""})"},
    };
    server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the request of the row before would end the wait at once, and front() would
        // return that row's body.
        server_.clearRequests();
        auto bloc = open("Wang", "cat");
        bloc->add(c.event);
        ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
        EXPECT_EQ(updates().front().body, c.body);
    }
    EXPECT_TRUE(states_.isEmpty());
    EXPECT_EQ(server_.requestCount("/api/v1/get-user"), 0u);
}

TEST_F(SettingsUserBlocTest, ALaterChangeKeepsWhatAnEarlierOneSet)
{
    // The profile reload after a rename fails, so the state still shows "Wang" and "cat".
    // The first change's answer is held until all three were asked for: a change that
    // did not wait for the earlier ones would send the name and icon from before them.
    auto firstAnswer = std::make_shared<test::ReplyGate>();
    server_.handle("POST", "/api/v1/update-user", [firstAnswer](const test::RecordedRequest&) {
        // The gate is opened once, yet the third request needs two answers before it, so an opened
        // gate has to let later calls through as well.
        firstAnswer->wait();
        return test::Reply::json(ok(nullptr));
    });
    server_.replyJson("GET", "/api/v1/get-user", refused("busy"));
    auto bloc = open("Wang", "cat");

    bloc->add(SettingsUserEventUpdateUserIcon{"dog"});
    bloc->add(SettingsUserEventUpdateUserName{"Li"});
    bloc->add(SettingsUserEventRemoveUserIcon{});
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    // Gives the two later events a chance to run; without it a count of 1 could just mean that
    // they had not been handled yet.
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount("/api/v1/update-user"), 1u) << "the later changes wait for the first";
    firstAnswer->open();
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 3));

    // Each body builds on the one before: Wang with cat becomes Wang with dog, then Li with dog,
    // then Li with no icon. The state cannot be the source of these values, as it shows Wang and
    // cat throughout.
    const auto sent = updates();
    EXPECT_EQ(sent[0].body, R"({"username":"Wang","icon_url":"dog"})");
    EXPECT_EQ(sent[1].body, R"({"username":"Li","icon_url":"dog"})") << "the rename keeps the new icon";
    EXPECT_EQ(sent[2].body, R"({"username":"Li","icon_url":""})") << "the icon removal keeps the new name";
    EXPECT_EQ(bloc->state().userProfile->username, Nullable<QString>("Wang"));
}

TEST_F(SettingsUserBlocTest, RefusedChangesKeepTheProfileAndOnlyTheIconFailureIsLogged)
{
    server_.replyJson("POST", "/api/v1/update-user", refused("名字不可用"));
    // The listener starts before the bloc, since a UDP datagram sent while nobody listens is lost.
    test::UdpLogListener logs;
    auto bloc = open("Wang", "cat");
    const Ref<UserInfo> before = bloc->state().userProfile;

    bloc->add(SettingsUserEventUpdateUserName{"Li"});
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    bloc->add(SettingsUserEventUpdateUserIcon{"dog"});
    // The icon change is sent once the refused rename has ended: two answers before the line.
    ASSERT_TRUE(pumpUntil([&] { return !logs.lines().isEmpty(); }));
    // Two changes were refused but one line is expected. The rename ended before the icon change
    // was sent, so a line for it would have been logged first.
    EXPECT_EQ(logs.lines().size(), 1);
    EXPECT_TRUE(logs.lines().first().contains("名字不可用"));
    EXPECT_TRUE(states_.isEmpty());
    EXPECT_EQ(bloc->state().userProfile, before);
    EXPECT_EQ(server_.requestCount("/api/v1/get-user"), 0u) << "no reload after a refused rename";
}

TEST_F(SettingsUserBlocTest, InitialShowsTheServersProfileUnlessClosedMeanwhile)
{
    server_.replyJson("GET", "/api/v1/get-user", ok(profileJson("Li", "dog")));
    auto bloc = open("Wang", "cat");
    bloc->add(SettingsUserEventInitial{});
    ASSERT_TRUE(pumpUntil([&] { return !states_.isEmpty(); }));
    EXPECT_EQ(bloc->state().userProfile->username, Nullable<QString>("Li"));
    EXPECT_EQ(bloc->state().userProfile->iconUrl, Nullable<QString>("dog"));

    states_.clear();
    // The first half's request would otherwise satisfy the wait below, just as its state would
    // fail the check that nothing was shown.
    server_.clearRequests();
    auto closed = open("Wang", "cat");
    closed->add(SettingsUserEventInitial{});
    // The event is already added, so its read still goes out, as the wait below expects, but the
    // answer finds the bloc closed.
    closed->close();
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/get-user", 1));
    // The test's own request, sent later on a connection of its own, ends after the bloc's on
    // most runs: a closed bloc that still showed its answer fails here then.
    UserRepository repository;
    ASSERT_TRUE(runTask(repository.getCurrentUserProfile()).isRight());
    EXPECT_TRUE(states_.isEmpty());
    EXPECT_EQ(closed->state().userProfile->username, Nullable<QString>("Wang"));
}

TEST_F(SettingsUserBlocTest, ThePagesFirstProfileAnsweredAfterARenamesReloadShowsNothing)
{
    // The page opens and its profile read is slow; the user renames meanwhile.
    auto gate = std::make_shared<test::ReplyGate>();
    auto reads = std::make_shared<std::atomic<int>>(0);
    const Json before = ok(profileJson("Wang", "cat"));
    const Json after = ok(profileJson("Li", "cat"));
    server_.handle("GET", "/api/v1/get-user", [gate, reads, before, after](const test::RecordedRequest&) {
        // Only the first read, the page's own, is held back, and it answers with the old name. The
        // reload after the rename is the second read and gets Li at once.
        if (++*reads == 1) {
            gate->wait();
            return test::Reply::json(before);
        }
        return test::Reply::json(after);
    });
    server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
    auto bloc = open("Wang", "cat");
    bloc->add(SettingsUserEventInitial{});
    // The page's read has to arrive first. If the rename's reload came before it, that reload
    // would be the held one and the rename could not finish, as the gate opens only afterwards.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/get-user", 1));
    // Waiting for the rename includes its reload, so the state shows Li before the older answer is
    // let go.
    EXPECT_TRUE(runTask(bloc->updateUserName("Li")).isRight());
    ASSERT_EQ(bloc->state().userProfile->username, Nullable<QString>("Li"));
    gate->open();
    // The event still running keeps a reference to the bloc. A count of 1 means that only the
    // test's own is left, so the slow read has ended and had its chance to change the state.
    ASSERT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }));
    // Wang here would mean that the answer asked for first, but received last, had replaced the
    // newer profile.
    EXPECT_EQ(bloc->state().userProfile->username, Nullable<QString>("Li"));
}

TEST(SettingsDialogBlocTest, OpensOnAppearanceAndEmitsOnlyANewPage)
{
    auto user = makeRef<UserInfo>(UserInfo{});
    auto bloc = std::make_shared<SettingsDialogBloc>(user);
    EXPECT_EQ(bloc->state().page, SettingsPage::appearance);
    EXPECT_EQ(bloc->state().userProfile, user);
    QList<SettingsPage> pages;
    auto subscription = bloc->listen([&](const SettingsDialogState& s) { pages << s.page; });
    bloc->add(SettingsDialogEventInitial{});
    bloc->add(SettingsDialogEventSetSelectedPage{SettingsPage::user});
    bloc->add(SettingsDialogEventSetSelectedPage{SettingsPage::user});
    bloc->add(SettingsDialogEventSetSelectedPage{SettingsPage::upgrade});
    // Four events give two pages: the initial event emits nothing and neither does choosing user a
    // second time. No event loop is run before this check, so the events must take effect within
    // add().
    EXPECT_EQ(pages, (QList<SettingsPage>{SettingsPage::user, SettingsPage::upgrade}));
    EXPECT_EQ(toString(bloc->state().page), "SettingsPage.upgrade");
}
