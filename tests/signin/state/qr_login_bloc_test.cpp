/*
 * Runs QrLoginBloc against the loopback server and checks the states it emits, the user it stores
 * and the requests it sends. Events start handlers that await the server, so a test adds an event,
 * pumps the event loop until the expected states have come or the handlers have finished, and then
 * looks at the results. Two tests hold a reply back at a gate to fix the order in which old and
 * new answers arrive. The scene generator and the state type are also tested by themselves.
 */
#include "core/account/user_repository.h"
#include "signin/models/qr_login_scene.h"
#include "signin/signin_test_env.h"
#include "signin/state/qr_login_bloc.h"
#include "support/reply_gate.h"

#include <QSet>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

const std::string kQrLoginBlocTestQrCode = "/api/v1/wechat-login-qrcode";
const std::string kQrLoginBlocTestLoginInfo = "/api/v1/wechat-login-info";
const std::string kQrLoginBlocTestDevice = "/api/v1/update-user-after-wechat-register";

// Records each state the bloc emits as text, and tells from the bloc's owner count whether work is
// still running.
class QrLoginBlocTest : public mofan::test::SignInTestEnv {
protected:
    void SetUp() override
    {
        SignInTestEnv::SetUp();
        bloc_ = std::make_shared<QrLoginBloc>(std::make_shared<UserRepository>());
        sub_ = bloc_->listen([this](const QRCodeState& s) { states_.push_back(toString(s)); });
        // Counted after listening, so that whatever owners the subscription may add belong to the
        // idle number.
        idleOwners_ = bloc_.use_count();
    }

    // A running handler keeps the bloc alive; back to the owners it had
    // before, every handler has finished and emitted all it will.
    bool handlersFinished() const { return bloc_.use_count() == idleOwners_; }

    std::shared_ptr<QrLoginBloc> bloc_;
    long idleOwners_ = 0;
    Subscription sub_;
    // In order of emission; tests clear it between cases so that sizes and indexes count from the
    // case's own event.
    std::vector<QString> states_;
};

} // namespace

TEST(QrLoginSceneTest, SixteenLettersOrDigitsFreshEachTime)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString scene = makeQrLoginScene();
        ASSERT_EQ(scene.size(), 16);
        for (QChar c : scene)
            ASSERT_TRUE(QByteArray(kQrSceneAlphabet).contains(char(c.unicode()))) << scene.toStdString();
        seen.insert(scene);
    }
    // A repeated scene would collapse in the set: one duplicate among the 200 would leave 199.
    EXPECT_EQ(seen.size(), 200);
}

TEST_F(QrLoginBlocTest, FetchingTheCodeShowsLoadingThenTheCodeOrTheFailure)
{
    server_.replyJson("GET", kQrLoginBlocTestQrCode, ok("https://qr.example/abc"));
    bloc_->add(QRCodeEventFetchQRCode{"SCENE1"});
    // Two states mean the handler has both announced loading and given its result.
    ASSERT_TRUE(pumpUntil([&] { return states_.size() == 2; }));
    EXPECT_EQ(states_[0], "QRCodeState.loading()");
    EXPECT_EQ(states_[1], "QRCodeState.loaded(qrCodeUrl: https://qr.example/abc)");
    EXPECT_EQ(server_.lastRequest().param("scene"), "SCENE1");

    struct Case {
        const char* name;
        Json reply;
    };
    // Three different causes must end in the same fixed message; the server's own text, here "x",
    // is not passed on.
    const std::vector<Case> failures = {
        {"server failure", failed(1, "x")},
        {"address is no text", ok(Json{{"url", "u"}})},
        {"no data", ok(nullptr)},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        states_.clear();
        server_.replyJson("GET", kQrLoginBlocTestQrCode, c.reply);
        bloc_->add(QRCodeEventFetchQRCode{"S"});
        ASSERT_TRUE(pumpUntil([&] { return states_.size() == 2; }));
        EXPECT_EQ(states_[0], "QRCodeState.loading()");
        EXPECT_EQ(states_[1], "QRCodeState.error(message: Failed to load QR code)");
    }
}

// Goes through the answers to one check of the login state. Only a confirmed user with the
// agreement given is stored and followed by the device request; the other answers emit an error, a
// timeout or nothing.
TEST_F(QrLoginBlocTest, LoginStateAnswers)
{
    struct Case {
        const char* name;
        Json data;
        bool agreed;
        const char* state; // nullptr: nothing emitted
        bool stored;
    };
    // The confirmed rows leave out the timeout key, so its absence counts as not timed out. A user
    // without a token key is an error and not a reason to go on waiting.
    const std::vector<Case> cases = {
        {"not confirmed yet", Json{{"timeout", false}, {"user", user("")}}, true, nullptr, false},
        {"timed out", Json{{"timeout", true}, {"user", user("")}}, true, "QRCodeState.timeout()", false},
        {"no user", Json{{"timeout", false}}, true, "QRCodeState.error(message: Failed to load login info)", false},
        {"user without token", Json{{"user", Json{{"uuid", "u"}}}}, true,
         "QRCodeState.error(message: Failed to load login info)", false},
        {"confirmed without agreement", Json{{"user", user("tok-Q")}}, false,
         "QRCodeState.error(message: isNotAgreement)", false},
        {"confirmed with agreement", Json{{"user", user("tok-Q")}}, true, "QRCodeState.login(", true},
    };
    server_.replyJson("POST", kQrLoginBlocTestDevice, ok(nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is reset for each case, so a user found afterwards can only come from this
        // case's answer.
        storeText(QString());
        server_.clearRequests();
        states_.clear();
        bloc_->emit(QRCodeState::loaded("u")); // a code is shown
        // The state emitted just above was recorded too; it is dropped so that only what the check
        // emits is counted.
        states_.clear();
        server_.replyJson("GET", kQrLoginBlocTestLoginInfo, ok(c.data));
        bloc_->add(QRCodeEventFetchLoginInfo{"SCENE2", c.agreed});
        // This proves the handler has started. Without it the wait below could end at once, and
        // the case that expects no state would pass without a check having run.
        ASSERT_FALSE(handlersFinished()) << "the check awaits the server";
        ASSERT_TRUE(pumpUntil([&] { return handlersFinished(); }));

        EXPECT_EQ(server_.requestsTo(kQrLoginBlocTestLoginInfo).front().param("scene"), "SCENE2");
        if (c.state) {
            ASSERT_EQ(states_.size(), 1u);
            // Only the start is compared, because the text of a login state goes on with the user
            // it carries.
            EXPECT_TRUE(states_[0].startsWith(c.state)) << states_[0].toStdString();
        } else {
            EXPECT_TRUE(states_.empty());
        }
        EXPECT_EQ(bool(storedUser()), c.stored);
        // The device request belongs to a completed sign-in: one when the user is stored, none
        // otherwise.
        EXPECT_EQ(server_.requestCount(kQrLoginBlocTestDevice), c.stored ? 1u : 0u);
        if (c.stored) {
            const auto* login = bloc_->state().as<QRCodeStateLogin>();
            ASSERT_TRUE(login);
            ASSERT_TRUE(login->successOrFail && login->successOrFail->isRight());
            EXPECT_EQ(login->successOrFail->value()->tokenText(), "tok-Q");
            EXPECT_EQ(storedUser()->tokenText(), "tok-Q");
            // The token comes back through storedUser, yet the stored text must not contain it as
            // it stands.
            EXPECT_FALSE(storedText().contains("tok-Q"));
            // The stored record is the user's JSON form, all nine keys.
            const auto stored = parseJson(storedText().toUtf8());
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->size(), 9u);
            // The request already carries the new user's token, bare and without a scheme in
            // front, and its body holds only the device id.
            EXPECT_EQ(server_.requestsTo(kQrLoginBlocTestDevice).front().header("Authorization"), "tok-Q");
            EXPECT_EQ(server_.requestsTo(kQrLoginBlocTestDevice).front().json().dump(), R"({"device_id":"test_device_id"})");
        }
    }
}

// Two fetches overlap and the older one is answered last. The state must stay with the newer code,
// whatever order the answers come in.
TEST_F(QrLoginBlocTest, ACodeAskedBeforeARestartAnsweredLateIsNotShown)
{
    // The panel hid and showed again while the first scene's code was on its way.
    auto gate = std::make_shared<mofan::test::ReplyGate>();
    // Only the OLD request waits at the gate; NEW is answered straight away. The gate is captured
    // by value, so it lives as long as the handler.
    server_.handle("GET", kQrLoginBlocTestQrCode, [gate](const mofan::test::RecordedRequest& r) {
        const bool first = r.param("scene") == "OLD";
        if (first)
            gate->wait();
        return mofan::test::Reply::json(ok(first ? "https://qr.example/old" : "https://qr.example/new"));
    });
    bloc_->add(QRCodeEventFetchQRCode{"OLD"});
    // OLD must have reached the server before NEW is asked for, or the order of the two requests
    // would not be certain.
    ASSERT_TRUE(server_.waitForRequestsTo(kQrLoginBlocTestQrCode, 1));
    bloc_->add(QRCodeEventFetchQRCode{"NEW"});
    ASSERT_TRUE(pumpUntil([&] { return toString(bloc_->state()).contains("qr.example/new"); }));
    gate->open();
    // Waiting for the handlers ensures the late answer has been dealt with; checking earlier would
    // pass before it could do harm.
    ASSERT_TRUE(pumpUntil([&] { return handlersFinished(); }));
    EXPECT_EQ(toString(bloc_->state()), "QRCodeState.loaded(qrCodeUrl: https://qr.example/new)");
}

// A check of the old scene is held back while a new code is fetched. A late timeout or failure
// must leave the new code on show, but a late confirmation wins, since the user is then signed in
// and stored.
TEST_F(QrLoginBlocTest, ACheckOfAReplacedCodeChangesNothingUnlessItSignedTheUserIn)
{
    struct Case {
        const char* name;
        Json data; // the late answer about the old scene
        const char* state;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"timed out", Json{{"timeout", true}, {"user", user("")}}, "QRCodeState.loaded(qrCodeUrl: https://qr.example/new)",
         false},
        {"failed", Json{{"timeout", false}}, "QRCodeState.loaded(qrCodeUrl: https://qr.example/new)", false},
        {"confirmed", Json{{"user", user("tok-Q")}}, "QRCodeState.login(", true},
    };
    server_.replyJson("POST", kQrLoginBlocTestDevice, ok(nullptr));
    server_.replyJson("GET", kQrLoginBlocTestQrCode, ok("https://qr.example/new"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeText(QString());
        server_.clearRequests();
        // This also takes the state away from the previous case's new code. Otherwise the wait for
        // "qr.example/new" below would be met before this case's fetch had run.
        bloc_->emit(QRCodeState::loaded("u")); // the old code is shown
        auto gate = std::make_shared<mofan::test::ReplyGate>();
        const Json late = ok(c.data);
        // Registered again for each case, with a fresh gate that is still closed and its own copy
        // of the answer.
        server_.handle("GET", kQrLoginBlocTestLoginInfo, [gate, late](const mofan::test::RecordedRequest&) {
            gate->wait();
            return mofan::test::Reply::json(late);
        });
        bloc_->add(QRCodeEventFetchLoginInfo{"OLD", true});
        ASSERT_TRUE(server_.waitForRequestsTo(kQrLoginBlocTestLoginInfo, 1));
        // The replacement happens while the check is known to be waiting at the server.
        bloc_->add(QRCodeEventFetchQRCode{"NEW"});
        ASSERT_TRUE(pumpUntil([&] { return toString(bloc_->state()).contains("qr.example/new"); }));
        gate->open();
        // The gate is open, but the late answer still has to travel back and be handled before the
        // state is final.
        ASSERT_TRUE(pumpUntil([&] { return handlersFinished(); }));
        EXPECT_TRUE(toString(bloc_->state()).startsWith(c.state)) << toString(bloc_->state()).toStdString();
        EXPECT_EQ(bool(storedUser()), c.stored);
    }
}

TEST(QrCodeStateTest, VariantsCompareAndDispatchByKind)
{
    EXPECT_EQ(QRCodeState::initial(), QRCodeState::initial());
    EXPECT_FALSE(QRCodeState::initial() == QRCodeState::loading());
    // The same text in two kinds of state is not equal: the kind is compared as well as the
    // content.
    EXPECT_FALSE(QRCodeState::loaded("x") == QRCodeState::error("x"));
    EXPECT_EQ(hashValue(QRCodeState::timeout()), hashValue(QRCodeState::timeout()));
    EXPECT_EQ(toString(QRCodeEventFetchLoginInfo{"s", true}), "QRCodeEvent.fetchLoginInfo(scene: s, isAgreement: true)");
    EXPECT_EQ(toString(QRCodeState::login({})), "QRCodeState.login(successOrFail: None)");

    const auto user = makeRef<UserInfo>();
    // Each branch returns a different text, and the login branch returns "login" only if it
    // received the very user put in, so one comparison checks both the dispatch and the value.
    const QString seen = QRCodeState::login(SignInOutcome(user))
                             .when([] { return QStringLiteral("initial"); }, [] { return QStringLiteral("loading"); },
                                   [](const QString& url) { return url; }, [](const QString& m) { return m; },
                                   [] { return QStringLiteral("timeout"); },
                                   [&](const Option<SignInOutcome>& r) {
                                       return r && r->isRight() && r->value() == user ? QStringLiteral("login")
                                                                                      : QString();
                                   });
    EXPECT_EQ(seen, "login");
}
