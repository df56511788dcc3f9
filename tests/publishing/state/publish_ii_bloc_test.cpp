// PublishIIBloc against the loopback server: loading the user's accounts,
// clearing the validation time, and the printed forms of state and events.
#include "publishing/state/publish_ii_bloc.h"

#include "core/state/bloc_observer.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Drives a real bloc with events and checks the states it delivers, the requests that reach the
// server and what it reports to the bloc observer. The fixture signs in a user and collects
// errors; a test then sets a reply, adds an event and waits, as handlers run asynchronously. Call
// watch() before the event whose states matter, and settle() before checking that something did
// not happen. The printing tests at the end need neither the fixture nor the server.
constexpr const char* kPublishBlocUserId = "1888081167047983104";

class PublishBlocErrors : public BlocObserver {
public:
    void onError(const QString& holderName, const QString& error) override { errors.append(holderName + u' ' + error); }
    QStringList errors;
};

// An account as a server reply holds it, with derived fields that tell accounts apart: id 3 gives
// platform_uuid p3 and platform_username name3.
Json publishBlocAccount(const std::string& id, const std::string& platform)
{
    return Json{{"id", id},
                {"uuid", kPublishBlocUserId},
                {"platform_uuid", "p" + id},
                {"platform", platform},
                {"platform_username", "name" + id},
                {"platform_avatar", ""},
                {"cookie", "sealed"},
                {"ip_address", ""},
                {"created_at", "2025-01-01T00:00:00Z"},
                {"expire_at", nullptr},
                {"is_invalid", false},
                {"user_agent", "ua"},
                {"extra", "{}"}};
}

class PublishIIBlocTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishIIBlocTest()
    {
        setBlocObserver(errors_);
        signIn(Json{{"uuid", kPublishBlocUserId}, {"token", "tok-1"}, {"username", "u"}});
    }
    ~PublishIIBlocTest() override
    {
        // Closing comes first, so the observer stays in place until the bloc has been told to
        // stop.
        bloc_->close();
        setBlocObserver(nullptr);
    }

    // Every state the bloc delivers from now on.
    void watch()
    {
        subscription_ = bloc_->listen([this](const PublishIIState& s) { states_.append(s); });
    }
    // Until every handler has ended: each keeps the bloc alive while it runs.
    void settle() { ASSERT_TRUE(test::pumpUntil([&] { return bloc_.use_count() == 1; })); }

    std::shared_ptr<PublishBlocErrors> errors_ = std::make_shared<PublishBlocErrors>();
    test::UdpLogListener logs_;
    // Member initialisers run before the constructor body, so the bloc already exists when the
    // observer is set and the user signs in.
    std::shared_ptr<PublishIIBloc> bloc_ = initPublishIIBloc();
    QList<PublishIIState> states_;
    // Declared last and so destroyed first, before states_, the list its callback appends to.
    Subscription subscription_;
};

TEST_F(PublishIIBlocTest, StartsInTheInitialState)
{
    EXPECT_EQ(bloc_->state(), PublishIIState{});
    EXPECT_FALSE(bloc_->state().selectView);
    EXPECT_TRUE(bloc_->state().openPlatform.isEmpty());
}

TEST_F(PublishIIBlocTest, InitialLoadsTheAccountsInServerOrder)
{
    // Ids 3, 1, 2 match neither sorting by id nor grouping by platform, which would give 3, 2, 1,
    // so the server's own order has to be kept.
    server_.replyJson("POST", PublishIIBloc::kUserPlatformsPath,
                      ok(Json::array({publishBlocAccount("3", "zhihu"), publishBlocAccount("1", "douyin"),
                                      publishBlocAccount("2", "zhihu")})));
    watch();
    bloc_->add(PublishIIEventInitial{});
    ASSERT_TRUE(test::pumpUntil([&] { return !states_.isEmpty(); }));

    const auto requests = server_.requestsTo(PublishIIBloc::kUserPlatformsPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json(), Json::object());
    EXPECT_EQ(requests[0].header("Authorization").empty(), false);
    const PublishIIState& s = bloc_->state();
    ASSERT_EQ(s.platforms.size(), 3);
    EXPECT_EQ(s.platforms[0].id, QStringLiteral("3"));
    EXPECT_EQ(s.platforms[1].id, QStringLiteral("1"));
    EXPECT_EQ(s.platforms[2].id, QStringLiteral("2"));
    // Only the accounts are copied over, so the comparison also fails if loading left another
    // field, such as isLoading, changed.
    PublishIIState expected;
    expected.platforms = s.platforms;
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(errors_->errors.isEmpty());
}

TEST_F(PublishIIBlocTest, AFailedInitialKeepsTheListEmptyAndLogsNothing)
{
    struct Case {
        const char* name;
        Json reply;
        int status;
    };
    // Four ways to fail: a refusal in a reply with status 200, an HTTP error, data that is an
    // object where a list is expected, and a list whose element lacks an account's fields.
    const Case cases[] = {
        {"refused", refused("no"), 200},
        {"server error", Json::object(), 500},
        {"data no list", ok(Json::object()), 200},
        {"element no account", ok(Json::array({Json{{"id", 1}}})), 200},
    };
    for (const Case& c : cases) {
        server_.replyJson("POST", PublishIIBloc::kUserPlatformsPath, c.reply, c.status);
        // Requests pile up over the cases, so each case waits for the count to pass its own
        // starting value.
        const std::size_t before = server_.requestsTo(PublishIIBloc::kUserPlatformsPath).size();
        bloc_->add(PublishIIEventInitial{});
        ASSERT_TRUE(test::pumpUntil(
            [&] { return server_.requestsTo(PublishIIBloc::kUserPlatformsPath).size() > before; }))
            << c.name;
        // The request's arrival says nothing about its reply; only when the handler has ended does
        // the empty list count as a result.
        settle();
        EXPECT_TRUE(bloc_->state().platforms.isEmpty()) << c.name;
    }
    EXPECT_TRUE(errors_->errors.isEmpty()) << errors_->errors.join(u'\n').toStdString();
    EXPECT_TRUE(logs_.datagrams().isEmpty());
}

TEST_F(PublishIIBlocTest, ResetValidateTimeOfAClearedTimeDeliversNothing)
{
    // Also as the very first event of a new bloc.
    watch();
    bloc_->add(PublishIIEventResetValidateTime{});
    settle();
    EXPECT_TRUE(states_.isEmpty());
    EXPECT_EQ(bloc_->state(), PublishIIState{});

    PublishIIState failed;
    failed.validateTime = 1700000000000;
    // The emit delivers one state and the reset another, hence the two awaited below. The time
    // only has to differ from 0.
    bloc_->emit(failed);
    bloc_->add(PublishIIEventResetValidateTime{});
    ASSERT_TRUE(test::pumpUntil([&] { return states_.size() == 2; }));
    EXPECT_EQ(states_.back(), PublishIIState{});
    bloc_->add(PublishIIEventResetValidateTime{});
    settle();
    EXPECT_EQ(states_.size(), 2);
}

TEST(PublishIIPrinted, StateListsTheTwentyFieldsInOrder)
{
    const QString printed = toString(PublishIIState{});
    EXPECT_TRUE(printed.startsWith(QStringLiteral("PublishIIState(platforms: [], isLocked: false, isLoading: false, "
                                                  "validatePass: false, isPublishing: false, publishSuccess: false, "
                                                  "validateTime: 0, selectView: null, validateErrors: ")))
        << printed.toStdString();
    // Each search starts where the last name was found, so a name that stands too early gives -1
    // and fails against at, which is never below 0.
    qsizetype at = 0;
    for (const char* field : {"platforms", "isLocked", "isLoading", "validatePass", "isPublishing", "publishSuccess",
                              "validateTime", "selectView", "validateErrors", "updateTimestamp", "publishCallbackData",
                              "openPlatform", "zhihuViews", "xhsViews", "toutiaoViews", "shipinhaoViews",
                              "douyinViews", "kuaishouViews", "bjhViews", "openIndexPerPlatform"}) {
        const qsizetype next = printed.indexOf(QString::fromUtf8(field) + QStringLiteral(": "), at);
        ASSERT_GE(next, at) << field;
        at = next;
    }
}

TEST(PublishIIPrinted, EventsPrintTheirKindAndFields)
{
    // Held as the variant, so printing has to go through std::visit; the other events are printed
    // from their own types.
    const PublishIIEvent deleteAccount = PublishIIEventDeleteAccount{QStringLiteral("zhihu"), QStringLiteral("r1")};
    EXPECT_EQ(std::visit([](const auto& e) { return toString(e); }, deleteAccount),
              QStringLiteral("PublishIIEvent.deleteAccount(platform: zhihu, viewID: r1)"));
    EXPECT_EQ(toString(PublishIIEventInitial{}), QStringLiteral("PublishIIEvent.initial()"));
    EXPECT_EQ(toString(PublishIIEventSelectViewByIndex{QStringLiteral("douyin"), 2}),
              QStringLiteral("PublishIIEvent.selectViewByIndex(platform: douyin, index: 2)"));
    EXPECT_EQ(toString(PublishIIEventOpenPlatform{QStringLiteral("toutiao")}),
              QStringLiteral("PublishIIEvent.openPlatform(openPlatform: toutiao)"));
}

} // namespace
} // namespace mofan
