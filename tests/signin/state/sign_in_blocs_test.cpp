/*
 * Runs the sign-in, sign-up and start-screen blocs against a local test server, without widgets. A
 * test registers the server's replies, adds events to a bloc, pumps the event loop until the
 * answer shows in the state, and then compares that state with the recorded requests and the
 * stored user. The fold functions are also called directly, as plain functions from a state and an
 * outcome to the next state, which lets a test choose the error code and the starting values
 * itself.
 */
#include "core/account/user_repository.h"
#include "signin/signin_test_env.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/state/sign_up_bloc.h"
#include "signin/state/start_screen_bloc.h"

#include <QTcpServer>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::refusedBaseUrl;
using mofan::test::runTask;

namespace {

// The same text registers a reply and later looks up the requests recorded for it, so both uses
// share one constant; a mismatch would make the request counts zero.
const std::string kSignInBlocsTestLogin = "/api/v1/login";
const std::string kSignInBlocsTestDevice = "/api/v1/update-user-after-wechat-register";

// Failures built here differ only in code and message, so those are the two things a table row has
// to state.
ApiFailure failureOf(ErrorCode kind, const QString& msg)
{
    return ApiFailure(false, {}, msg, kind);
}

// Replaces the relaunch of the app with a counter, so a test can tell whether a sign-in asked for
// one and how often.
class SignInBlocTest : public mofan::test::SignInTestEnv {
protected:
    std::shared_ptr<SignInBloc> makeBloc()
    {
        // The callback holds its own reference to the counter instead of the fixture, so it stays
        // valid for a bloc or a running coroutine that outlives the test object.
        auto launches = launches_;
        return std::make_shared<SignInBloc>(std::make_shared<UserRepository>(), [launches]() -> QCoro::Task<> {
            ++*launches;
            // The co_return makes this lambda a coroutine although it awaits nothing; the bloc
            // gets a task that ends right after counting.
            co_return;
        });
    }
    // Submits and waits until the bloc has folded the answer in.
    void submit(SignInBloc& bloc)
    {
        // The listener is attached after a test has added its typing events, so only states caused
        // by the submission are counted.
        int states = 0;
        auto sub = bloc.listen([&](const SignInState&) { ++states; });
        bloc.add(SignInEventSignedInWithUserEmailAndPassword{});
        // Either a new state or a relaunch ends the wait. A timeout is recorded as a failure but
        // leaves only this helper, as ASSERT_TRUE returns from the enclosing void function; the
        // calling test goes on.
        ASSERT_TRUE(pumpUntil([&] { return states > 0 || *launches_ > 0; }));
    }

    // Shared by the blocs a test makes and not reset by makeBloc(), so in a loop over cases it
    // adds up.
    std::shared_ptr<int> launches_ = std::make_shared<int>(0);
};

} // namespace

TEST_F(SignInBlocTest, SubmitSendsTheInputsAsTheyAreWithoutLocalChecks)
{
    // The login is refused in each case, so nothing is stored and only the body of the request
    // matters.
    server_.replyJson("POST", kSignInBlocsTestLogin, failed(1, "nope"));
    struct Case {
        const char* name;
        std::optional<QString> email;
        std::optional<QString> password;
        Json body;
    };
    // An unset optional means that no event is added, while an empty QString is a typed and then
    // erased input. Both must reach the server as an empty text, not as null and not as a missing
    // member.
    const std::vector<Case> cases = {
        {"untouched inputs", std::nullopt, std::nullopt, Json{{"email", ""}, {"password", ""}}},
        {"typed inputs", QStringLiteral("not an address"), QStringLiteral("密码 1"),
         Json{{"email", "not an address"}, {"password", "密码 1"}}},
        {"typed then erased", QString(), QString(), Json{{"email", ""}, {"password", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count below would include the earlier cases: the second one would see 2
        // requests instead of 1.
        server_.clearRequests();
        auto bloc = makeBloc();
        if (c.email)
            bloc->add(SignInEventEmailChanged{*c.email});
        if (c.password)
            bloc->add(SignInEventPasswordChanged{Secret(*c.password)});
        submit(*bloc);
        ASSERT_EQ(server_.requestCount(kSignInBlocsTestLogin), 1u);
        const Json sent = server_.requestsTo(kSignInBlocsTestLogin).front().json();
        EXPECT_EQ(sent.dump(), c.body.dump()) << "member order and values as typed";
    }
}

TEST_F(SignInBlocTest, SuccessStoresTheUserRegistersTheDeviceAndRelaunchesOnce)
{
    server_.replyJson("POST", kSignInBlocsTestLogin, ok(user("tok-SECRET-9")));
    // A successful login is followed by a second request that registers the device, so that one
    // needs an answer too.
    server_.replyJson("POST", kSignInBlocsTestDevice, ok(nullptr));
    auto bloc = makeBloc();
    bloc->add(SignInEventEmailChanged{"a@b.c"});
    bloc->add(SignInEventPasswordChanged{Secret("pw")});
    bloc->add(SignInEventSignedInWithUserEmailAndPassword{});
    // The relaunch is what the test waits for because it comes last: the stored user and the
    // device request are checked below without any further waiting.
    ASSERT_TRUE(pumpUntil([&] { return *launches_ > 0; }));

    const auto& outcome = bloc->state().successOrFail;
    // The outcome is an optional around a two-sided value. It must exist before its side can be
    // asked for; the right side is the user, the left side a failure.
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->isRight());
    EXPECT_EQ(outcome->value()->tokenText(), "tok-SECRET-9");
    EXPECT_FALSE(bloc->state().isSubmitting);

    // The raw stored text must not contain the token, yet reading the user back must give it, so
    // the protection has to be reversible.
    EXPECT_FALSE(storedText().contains("tok-SECRET-9")) << "the token is stored protected";
    ASSERT_TRUE(storedUser());
    EXPECT_EQ(storedUser()->tokenText(), "tok-SECRET-9");
    EXPECT_EQ(storedUser()->username, Nullable<QString>("墨帆作者"));

    ASSERT_EQ(server_.requestCount(kSignInBlocsTestDevice), 1u);
    const auto device = server_.requestsTo(kSignInBlocsTestDevice).front();
    EXPECT_EQ(device.json().dump(), R"({"device_id":"test_device_id"})");
    // The header holds the bare token, with no scheme word in front of it.
    EXPECT_EQ(device.header("Authorization"), "tok-SECRET-9") << "sent with the new user's token";
    EXPECT_EQ(*launches_, 1);
}

TEST_F(SignInBlocTest, FailedAttemptsKeepTheirErrorsAndDoNotRelaunch)
{
    struct Case {
        const char* name;
        Json reply; // null: the server cannot be reached
        Option<QString> passwordError;
        bool outcomeIsFailure;
        QString failureMessage;
    };
    // The refused login is the one row with an outcome, and it leaves the password error absent.
    // The other three give no outcome but an empty text under the password, so {} and QString() in
    // the third column mean different things.
    const std::vector<Case> cases = {
        {"server refuses", failed(1001, "账号或密码错误"), {}, true, "账号或密码错误"},
        {"unreadable user", ok("not a user"), QString(), false, {}},
        {"user of the wrong kinds", ok(Json{{"uuid", 5}}), QString(), false, {}},
        {"no connection", nullptr, QString(), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the storage so that the check for a stored user at the end judges this case
        // alone.
        storeText(QString());
        if (c.reply.is_null())
            settings_->setBaseUrl(refusedBaseUrl());
        else
            server_.replyJson("POST", kSignInBlocsTestLogin, c.reply);
        auto bloc = makeBloc();
        submit(*bloc);
        // Put back right after the attempt, as the next case may need to reach the server again.
        settings_->setBaseUrl(server_.baseUrl());

        const SignInState& s = bloc->state();
        EXPECT_EQ(s.passwordError, c.passwordError) << "an error on the way lands empty under the password";
        EXPECT_EQ(s.emailError, Option<QString>());
        ASSERT_EQ(bool(s.successOrFail), c.outcomeIsFailure);
        if (c.outcomeIsFailure) {
            ASSERT_TRUE(s.successOrFail->isLeft());
            EXPECT_EQ(s.successOrFail->failure().msg, c.failureMessage);
        }
        EXPECT_EQ(*launches_, 0) << "only a success relaunches at once";
        EXPECT_FALSE(storedUser());
    }
}

TEST_F(SignInBlocTest, FoldPutsFieldComplaintsUnderTheirInputs)
{
    const ApiFailure previous = failureOf(ErrorCode::Internal, "old");
    // Fills the fields a fold may touch with old values, so each row shows whether the fold
    // replaces, clears or keeps them.
    SignInState start;
    start.email = QStringLiteral("a@b.c");
    start.passwordError = QStringLiteral("p-old");
    start.emailError = QStringLiteral("e-old");
    start.successOrFail = SignInOutcome(previous);

    const auto user = makeRef<UserInfo>();
    const ApiFailure internal = failureOf(ErrorCode::InternalServerError, "boom");
    struct Case {
        const char* name;
        SignInOutcome result;
        Option<QString> passwordError;
        Option<QString> emailError;
        Option<SignInOutcome> successOrFail;
    };
    // A field complaint sets its own error, clears the other one and keeps the previous outcome:
    // "x" for the e-mail turns e-old into x, removes p-old and leaves "old" as the outcome. A user
    // or any other failure replaces the outcome and leaves both errors as they were.
    const std::vector<Case> cases = {
        {"user", SignInOutcome(user), QStringLiteral("p-old"), QStringLiteral("e-old"), SignInOutcome(user)},
        {"e-mail complaint", SignInOutcome(failureOf(ErrorCode::EmailFormatInvalid, "x")), {}, QStringLiteral("x"),
         SignInOutcome(previous)},
        {"e-mail complaint without message", SignInOutcome(failureOf(ErrorCode::EmailFormatInvalid, {})), {},
         QString(), SignInOutcome(previous)},
        {"password complaint", SignInOutcome(failureOf(ErrorCode::PasswordFormatInvalid, "y")), QStringLiteral("y"),
         {}, SignInOutcome(previous)},
        {"other failure", SignInOutcome(internal), QStringLiteral("p-old"), QStringLiteral("e-old"),
         SignInOutcome(internal)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row works on its own copy with the flag raised, so the check that the fold lowers
        // it cannot pass by default.
        SignInState submitting = start;
        submitting.isSubmitting = true;
        const SignInState next = SignInBloc::fold(submitting, c.result);
        EXPECT_FALSE(next.isSubmitting);
        EXPECT_EQ(next.email, start.email);
        EXPECT_EQ(next.passwordError, c.passwordError);
        EXPECT_EQ(next.emailError, c.emailError);
        EXPECT_EQ(next.successOrFail, c.successOrFail);
    }
}

TEST_F(SignInBlocTest, TypingClearsOnlyItsOwnErrorAndTheOutcome)
{
    auto bloc = makeBloc();
    SignInState s;
    s.passwordError = QStringLiteral("p");
    s.emailError = QStringLiteral("e");
    s.successOrFail = SignInOutcome(failureOf(ErrorCode::Internal, "f"));
    // Emitting the state directly puts both errors and an outcome in place at once, which a single
    // server answer would not do.
    bloc->emit(s);

    // No pumping follows: a typing event has to be folded in before add() returns, and the checks
    // below depend on that.
    bloc->add(SignInEventEmailChanged{"x@y.z"});
    EXPECT_EQ(bloc->state().email, Nullable<QString>("x@y.z"));
    EXPECT_EQ(bloc->state().emailError, Option<QString>());
    EXPECT_EQ(bloc->state().passwordError, Option<QString>("p"));
    EXPECT_FALSE(bloc->state().successOrFail);

    // An erased password is kept as a present, empty secret and not as null. It clears the
    // password error just as any other typing does.
    bloc->add(SignInEventPasswordChanged{Secret("")});
    EXPECT_EQ(bloc->state().password, Nullable<Secret>(Secret("")));
    EXPECT_EQ(bloc->state().passwordError, Option<QString>());
}

TEST(SignInRecordsTest, PasswordsPrintMaskedWhateverTheyHold)
{
    SignInState s;
    s.email = QStringLiteral("a@b.c");
    s.password = Secret("hunter2");
    s.emailError = QStringLiteral("x");
    EXPECT_EQ(toString(s), "SignInState(email: a@b.c, password: ******, isSubmitting: false, passwordError: None, "
                           "emailError: Some(x), successOrFail: None)");
    // An empty password prints the same six asterisks as "hunter2", so the text gives away neither
    // the length nor whether the password is empty.
    s.password = Secret("");
    EXPECT_TRUE(toString(s).contains("password: ******,"));

    SignUpState up;
    up.password = Secret("one");
    up.repeatedPassword = Secret("two");
    // The untouched e-mail prints as null and the untouched errors as None, because the first is a
    // Nullable and the others are Options.
    EXPECT_EQ(toString(up), "SignUpState(email: null, password: ******, repeatedPassword: ******, isSubmitting: false, "
                            "passwordError: None, repeatPasswordError: None, emailError: None, successOrFail: None)");

    EXPECT_EQ(toString(SignInEventPasswordChanged{Secret("pw")}), "SignInEvent.passwordChanged(password: ******)");
    EXPECT_EQ(toString(SignUpEventRepeatPasswordChanged{Secret("pw")}),
              "SignUpEvent.repeatPasswordChanged(password: ******)");
    EXPECT_EQ(toString(SignInEventEmailChanged{"a@b.c"}), "SignInEvent.emailChanged(email: a@b.c)");
    EXPECT_EQ(toString(SignInEventSignedInWithUserEmailAndPassword{}),
              "SignInEvent.signedInWithUserEmailAndPassword()");
    EXPECT_EQ(toString(SignUpEventSignUpWithUserEmailAndPassword{}), "SignUpEvent.signUpWithUserEmailAndPassword()");

    // The difference carries meaning: an empty but present password error is how the bloc reports
    // a request that failed without words, while an absent one means there is nothing to complain
    // about.
    SignInState a;
    SignInState b;
    b.passwordError = QString();
    EXPECT_FALSE(a == b) << "an absent error differs from an empty one";
}

namespace {

// The translator given to the bloc only puts "tr:" in front of the key, so an expected text shows
// which key was used and that it went through translation. Messages from the server must come out
// without that mark.
class SignUpBlocTest : public mofan::test::SignInTestEnv {
protected:
    std::shared_ptr<SignUpBloc> makeBloc()
    {
        return std::make_shared<SignUpBloc>(std::make_shared<UserRepository>(),
                                            [](const QString& key) { return QStringLiteral("tr:") + key; });
    }
};

} // namespace

TEST_F(SignUpBlocTest, LocalChecksOfThePasswords)
{
    // A row that passes the local checks ends with this refusal, which also proves that the
    // server's answer reached the state.
    server_.replyJson("POST", "/api/v1/sign-up", failed(1, "closed"));
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> typed; // password, repeated; nullopt: never typed
        Option<QString> passwordError;
        Option<QString> repeatPasswordError;
        bool sent;
    };
    // The checks run in order: an unset password first, then an unset repetition, then whether the
    // two are equal. Erased inputs count as typed, so two empty secrets are present and equal, and
    // the request goes out with an empty password.
    const std::vector<Case> cases = {
        {"nothing typed", {std::nullopt, std::nullopt}, QStringLiteral("tr:signUp.emptyPasswordError"), {}, false},
        {"no repeated password", {QStringLiteral("a"), std::nullopt}, {},
         QStringLiteral("tr:signUp.repeatPasswordEmptyError"), false},
        {"different passwords", {QStringLiteral("a"), QStringLiteral("b")}, {},
         QStringLiteral("tr:signUp.unmatchedPasswordError"), false},
        {"equal passwords", {QStringLiteral("a"), QStringLiteral("a")}, {}, {}, true},
        {"typed then erased, both", {QString(), QString()}, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        auto bloc = makeBloc();
        if (c.typed[0])
            bloc->add(SignUpEventPasswordChanged{Secret(*c.typed[0])});
        if (c.typed[1])
            bloc->add(SignUpEventRepeatPasswordChanged{Secret(*c.typed[1])});
        // Listening starts after the typing events; their states are not submitting and would
        // otherwise come first in the list.
        std::vector<bool> submitting;
        auto sub = bloc->listen([&](const SignUpState& s) { submitting.push_back(s.isSubmitting); });
        bloc->add(SignUpEventSignUpWithUserEmailAndPassword{});
        // The submission has ended once the latest recorded flag is false. The test for an empty
        // list comes first because back() needs at least one element. Rows refused locally must go
        // through true and then false as well.
        ASSERT_TRUE(pumpUntil([&] { return !submitting.empty() && !submitting.back(); }));

        EXPECT_TRUE(submitting.front()) << "the submission shows progress first";
        EXPECT_EQ(bloc->state().passwordError, c.passwordError);
        EXPECT_EQ(bloc->state().repeatPasswordError, c.repeatPasswordError);
        EXPECT_EQ(server_.requestCount("/api/v1/sign-up"), c.sent ? 1u : 0u);
        if (c.sent) {
            // The body carries the password once and never the repetition. Reading typed[0] is
            // valid here because both rows that are sent have a password.
            EXPECT_EQ(server_.lastRequest().json().dump(),
                      Json({{"email", ""}, {"password", c.typed[0]->toStdString()}}).dump());
            ASSERT_TRUE(bloc->state().successOrFail);
            EXPECT_EQ(bloc->state().successOrFail->failure().msg, "closed");
        }
    }
}

TEST_F(SignUpBlocTest, FoldOfTheServerAnswer)
{
    const auto user = makeRef<UserInfo>();
    const ApiFailure other = failureOf(ErrorCode::Internal, "o");
    // Starts with all three errors set and no outcome, so an outcome in the result can only come
    // from the fold.
    SignUpState start;
    start.isSubmitting = true;
    start.passwordError = QStringLiteral("p");
    start.repeatPasswordError = QStringLiteral("r");
    start.emailError = QStringLiteral("e");
    struct Case {
        const char* name;
        SignInOutcome result;
        Option<QString> passwordError, repeatPasswordError, emailError;
        Option<SignInOutcome> successOrFail;
    };
    // Unlike the sign-in fold, a new account clears all the errors. A complaint about the e-mail
    // or the password clears the other of these two but leaves "r" under the repeated password,
    // and gives no outcome.
    const std::vector<Case> cases = {
        {"new account", SignInOutcome(user), {}, {}, {}, SignInOutcome(user)},
        {"e-mail complaint", SignInOutcome(failureOf(ErrorCode::EmailFormatInvalid, {})), {}, QStringLiteral("r"),
         QString(), {}},
        {"password complaint", SignInOutcome(failureOf(ErrorCode::PasswordFormatInvalid, "y")), QStringLiteral("y"),
         QStringLiteral("r"), {}, {}},
        {"other failure", SignInOutcome(other), QStringLiteral("p"), QStringLiteral("r"), QStringLiteral("e"),
         SignInOutcome(other)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SignUpState next = SignUpBloc::fold(start, c.result);
        EXPECT_FALSE(next.isSubmitting);
        EXPECT_EQ(next.passwordError, c.passwordError);
        EXPECT_EQ(next.repeatPasswordError, c.repeatPasswordError);
        EXPECT_EQ(next.emailError, c.emailError);
        EXPECT_EQ(next.successOrFail, c.successOrFail);
    }
}

TEST_F(SignUpBlocTest, TypingClearsOnlyItsOwnErrorAndTheOutcome)
{
    struct Case {
        const char* name;
        SignUpEvent event;
        Nullable<QString> email;
        Nullable<Secret> password, repeatedPassword;
        Option<QString> passwordError, repeatPasswordError, emailError;
    };
    // Each row lists the whole state expected after one event: the typed field is set and its own
    // error is gone, while the other two errors keep the values seeded below.
    const std::vector<Case> cases = {
        {"e-mail", SignUpEventEmailChanged{"x@y.z"}, QStringLiteral("x@y.z"), {}, {}, QStringLiteral("p"),
         QStringLiteral("r"), {}},
        {"password", SignUpEventPasswordChanged{Secret("")}, {}, Secret(""), {}, {}, QStringLiteral("r"),
         QStringLiteral("e")},
        {"repeated password", SignUpEventRepeatPasswordChanged{Secret("b")}, {}, {}, Secret("b"), QStringLiteral("p"),
         {}, QStringLiteral("e")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bloc per case keeps the other typed fields null, as the rows expect.
        auto bloc = makeBloc();
        SignUpState s;
        s.passwordError = QStringLiteral("p");
        s.repeatPasswordError = QStringLiteral("r");
        s.emailError = QStringLiteral("e");
        s.successOrFail = SignInOutcome(failureOf(ErrorCode::Internal, "f"));
        bloc->emit(s);

        bloc->add(c.event);
        EXPECT_EQ(bloc->state().email, c.email);
        EXPECT_EQ(bloc->state().password, c.password);
        EXPECT_EQ(bloc->state().repeatedPassword, c.repeatedPassword);
        EXPECT_EQ(bloc->state().passwordError, c.passwordError);
        EXPECT_EQ(bloc->state().repeatPasswordError, c.repeatPasswordError);
        EXPECT_EQ(bloc->state().emailError, c.emailError);
        EXPECT_FALSE(bloc->state().successOrFail);
    }
}

namespace {
// Adds nothing to the environment; the type exists because TEST_F names its group after the
// fixture.
class StartScreenBlocTest : public mofan::test::SignInTestEnv {};
} // namespace

TEST_F(StartScreenBlocTest, TheProfileRequestDecidesTheState)
{
    auto bloc = std::make_shared<StartScreenBloc>(std::make_shared<UserRepository>());
    EXPECT_EQ(toString(bloc->state()), "SplashState(auth: AuthState.initial())");

    server_.replyJson("GET", "/api/v1/get-user", ok(user("t")));
    bloc->add(SplashEventGetUser{});
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().auth.is<StartAuthStateAuthenticated>(); }));
    EXPECT_EQ(bloc->state().auth.as<StartAuthStateAuthenticated>()->userProfile->uuid, Nullable<QString>("u-1"));

    // Replaces the reply for the same path, so the same bloc has to move from authenticated to
    // unauthenticated. The body is plain text and not the usual JSON.
    server_.reply("GET", "/api/v1/get-user", mofan::test::Reply::text("expired", 401));
    bloc->add(SplashEventGetUser{});
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().auth.is<StartAuthStateUnauthenticated>(); }));
    // Only the start is compared, which leaves the wording of the error open.
    EXPECT_TRUE(toString(bloc->state()).startsWith("SplashState(auth: AuthState.unauthenticated(error: "));
}
