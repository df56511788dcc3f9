/*
 * Operates the password sign-in form with clicks and key strokes inside a window with a router,
 * and checks the requests, toasts, error texts, stored user and relaunches that follow. The form
 * and the test share one bloc, so a state the test emits reaches the form just as one folded from
 * a server answer does. Delays run on a clock the test advances by hand, while network answers are
 * waited for by pumping events. showForm() has to come first, since it creates both the bloc and
 * the form.
 */
#include "core/account/user_repository.h"
#include "kit/buttons/filled_text_button.h"
#include "kit/inputs/form_text_input.h"
#include "signin/models/user_folder.h"
#include "signin/signin_view_env.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/views/password_sign_in_form.h"
#include "signin/views/sign_in_app_bar.h"
#include "signin/views/workspace_error_screen.h"

#include <QLineEdit>
#include <QToolButton>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

const std::string kPasswordSignInFormTestLogin = "/api/v1/login";

class PasswordSignInFormTest : public mofan::test::SignInViewEnv {
protected:
    // The form as the sign-in page, inside the window's router.
    void showForm()
    {
        // The bloc and the form each get a launch callback: the bloc relaunches at once after a
        // success, the form 2 seconds after certain failures. Both show up in the same counter.
        bloc_ = std::make_shared<SignInBloc>(std::make_shared<UserRepository>(), launchApp());
        QHash<QString, PageBuilder> pages;
        // The form is made when the router builds the start page, so its pointer is recorded
        // inside the builder.
        pages[routes::start] = [this](const RouteExtra&) {
            form_ = new PasswordSignInForm(bloc_, [this] { ++switches_; }, launchApp());
            return form_;
        };
        // The error page is registered too, so that a jump to its route builds the real page from
        // the data passed along.
        pages[routes::workspaceError] = [this](const RouteExtra& extra) {
            return WorkspaceErrorScreen::fromExtra(extra, launchApp());
        };
        showRouter(pages);
        // Stops here if the router did not build the start page; form_ would still be null.
        ASSERT_TRUE(form_);
    }
    void clickLogin() { QTest::mouseClick(form_->loginButton(), Qt::LeftButton); }
    // The bloc with an outcome the server cannot produce (its kinds are set
    // on this side only).
    void failWith(ErrorCode kind, const QString& msg, Nullable<Json> data = {})
    {
        // Works on a copy of the current state, so typed inputs and errors stay as they are and
        // only the outcome changes.
        SignInState s = bloc_->state();
        s.successOrFail = SignInOutcome(ApiFailure(false, std::move(data), msg, kind));
        bloc_->emit(s);
    }

    std::shared_ptr<SignInBloc> bloc_;
    // Handed to the router as a page; the fixture keeps the pointer to reach the inputs and does
    // not delete the form.
    PasswordSignInForm* form_ = nullptr;
    int switches_ = 0;
};

} // namespace

TEST_F(PasswordSignInFormTest, UntouchedSubmitPostsEmptyTextsAndTheSwitchButtonSwitches)
{
    server_.replyJson("POST", kPasswordSignInFormTestLogin, failed(1, "账号或密码错误"));
    showForm();
    EXPECT_TRUE(form_->passwordInput()->isHidden()) << "the password starts hidden";
    EXPECT_FALSE(form_->emailInput()->isHidden());
    clickLogin();
    // Waiting for the request is enough, as only its body matters here; what the form does with
    // the refusal is tested further down.
    ASSERT_TRUE(server_.waitForRequestsTo(kPasswordSignInFormTestLogin, 1));
    EXPECT_EQ(server_.lastRequest().json().dump(), R"({"email":"","password":""})");

    EXPECT_EQ(form_->appBar()->switchButton()->toolTip(), "切换登录方式");
    QTest::mouseClick(form_->appBar()->switchButton(), Qt::LeftButton);
    EXPECT_EQ(switches_, 1);
}

TEST_F(PasswordSignInFormTest, EnterInEitherInputSubmitsWhatWasTyped)
{
    server_.replyJson("POST", kPasswordSignInFormTestLogin, failed(1, "账号或密码错误"));
    showForm();
    // The table holds pointers to the getters, so each row names an input and the loop looks it up
    // on the form.
    struct Case {
        const char* name;
        FormTextInput* (PasswordSignInForm::*input)() const;
        Qt::Key key;
    };
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both
    // need a row.
    const std::vector<Case> cases = {
        {"Enter in the e-mail input", &PasswordSignInForm::emailInput, Qt::Key_Return},
        {"Enter in the password input", &PasswordSignInForm::passwordInput, Qt::Key_Return},
        {"the keypad's Enter", &PasswordSignInForm::passwordInput, Qt::Key_Enter},
    };
    // Typed once before the loop: the inputs must keep their text across failed attempts, as each
    // case expects the same body.
    QTest::keyClicks(form_->emailInput()->field(), "a@b.cn");
    QTest::keyClicks(form_->passwordInput()->field(), "secret");
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick((form_->*c.input)()->field(), c.key);
        // Requests are not cleared between the cases, so the wait goes up with them: 1, 2, then 3.
        ASSERT_TRUE(server_.waitForRequestsTo(kPasswordSignInFormTestLogin, ++sent));
        EXPECT_EQ(server_.lastRequest().json().dump(), R"({"email":"a@b.cn","password":"secret"})");
    }
}

TEST_F(PasswordSignInFormTest, FieldComplaintsShowUnderTheirInputsUntilTheUserTypes)
{
    showForm();
    struct Case {
        const char* name;
        ErrorCode kind;
        FormTextInput* (PasswordSignInForm::*input)() const;
        FormTextInput* (PasswordSignInForm::*other)() const;
    };
    const std::vector<Case> cases = {
        {"e-mail", ErrorCode::EmailFormatInvalid, &PasswordSignInForm::emailInput, &PasswordSignInForm::passwordInput},
        {"password", ErrorCode::PasswordFormatInvalid, &PasswordSignInForm::passwordInput,
         &PasswordSignInForm::emailInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Folds the complaint onto the current state without asking the server. No outcome has
        // been set before, so the form has nothing to react to but the error text.
        bloc_->emit(SignInBloc::fold(bloc_->state(), SignInOutcome(ApiFailure(false, {}, "x", c.kind))));
        FormTextInput* input = (form_->*c.input)();
        EXPECT_EQ(input->errorText(), "x");
        EXPECT_EQ((form_->*c.other)()->errorText(), "");
        EXPECT_TRUE(visibleToasts().isEmpty());
        // 5 seconds is well past the 2 second delay that other failures have, so a relaunch
        // wrongly set off by a complaint would be counted below.
        clock_->advance(5000);
        EXPECT_EQ(input->errorText(), "x") << "the complaint stays until the user acts";
        EXPECT_EQ(*launches_, 0);

        QTest::keyClicks(input->field(), "a");
        EXPECT_EQ(input->errorText(), "");
    }
}

TEST_F(PasswordSignInFormTest, FailuresByKind)
{
    struct Case {
        const char* name;
        ErrorCode kind;
        QString msg;
        QString toast; // "" : none
        bool clearsAndRelaunches;
    };
    // A wrong encryption key only shows its toast; the other kinds here also erase the stored user
    // and relaunch. An empty message is replaced by "Unknown error" in both groups.
    const std::vector<Case> cases = {
        {"encryption key", ErrorCode::InvalidEncryptSecret, "密钥错误", "密钥错误", false},
        {"encryption key without message", ErrorCode::InvalidEncryptSecret, "", "Unknown error", false},
        {"other kind", ErrorCode::InternalServerError, "服务繁忙", "服务繁忙", true},
        {"other kind without message", ErrorCode::Internal, "", "Unknown error", true},
    };
    showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a user back in storage, as an earlier case may have erased it and the checks before
        // the 2 seconds need one.
        storeText(R"({"uuid":"u","token":"t"})");
        *launches_ = 0;
        // Removes the toasts of the previous case so that exactly one is expected below. Deleting
        // inside the loop is fine because findChildren() returns a separate list.
        for (auto* t : window_->findChildren<Toast*>())
            delete t;

        failWith(c.kind, c.msg);
        EXPECT_EQ(visibleToasts(), QStringList{c.toast});
        // 1999 ms must change nothing, and the 1 ms added below reaches the 2000 at which the form
        // reacts.
        clock_->advance(1999);
        EXPECT_TRUE(storedUser()) << "nothing happens before 2 seconds";
        EXPECT_EQ(*launches_, 0);
        clock_->advance(1);
        // Erasing the user and relaunching go on after the timer fires, so they are waited for. In
        // the cases without a relaunch the condition holds at once.
        ASSERT_TRUE(pumpUntil([&] { return *launches_ > 0 || !c.clearsAndRelaunches; }));
        EXPECT_EQ(bool(storedUser()), !c.clearsAndRelaunches);
        EXPECT_EQ(*launches_, c.clearsAndRelaunches ? 1 : 0);

        // A later field complaint keeps the outcome but must not repeat its reaction.
        bloc_->emit(SignInBloc::fold(bloc_->state(),
                                     SignInOutcome(ApiFailure(false, {}, "e", ErrorCode::EmailFormatInvalid))));
        // Longer than the 2 second delay, so a reaction repeated for the kept outcome would have
        // fired by now.
        clock_->advance(3000);
        mofan::test::processPendingEvents();
        EXPECT_EQ(*launches_, c.clearsAndRelaunches ? 1 : 0);
        // Typing clears the outcome, so the next case starts without one.
        bloc_->add(SignInEventEmailChanged{"next"});
    }
}

TEST_F(PasswordSignInFormTest, GenericServerFailureClearsTheUserTwoSecondsLater)
{
    // Takes the whole way through the login request, the bloc and the form, where the table test
    // above emits the outcome by hand.
    server_.replyJson("POST", kPasswordSignInFormTestLogin, failed(7, "账号已冻结"));
    storeText(R"({"uuid":"u","token":"t"})");
    showForm();
    clickLogin();
    ASSERT_TRUE(pumpUntil([&] { return !visibleToasts().isEmpty(); }));
    EXPECT_EQ(visibleToasts(), QStringList{"账号已冻结"});
    EXPECT_EQ(*launches_, 0) << "no relaunch right after a failed attempt";
    clock_->advance(2000);
    ASSERT_TRUE(pumpUntil([&] { return *launches_ == 1; }));
    EXPECT_EQ(storedText(), "");
}

TEST_F(PasswordSignInFormTest, WorkspaceOutOfSyncOpensTheErrorPageWithTheFolder)
{
    showForm();
    // The failure's data names the user and the workspace; the page must receive them as the
    // folder u-7 and w-3.
    failWith(ErrorCode::WorkspaceDataNotSync, "工作区数据未同步", Json{{"uid", "u-7"}, {"workspaceId", "w-3"}});
    EXPECT_TRUE(visibleToasts().isEmpty());
    EXPECT_EQ(router_->location(), routes::workspaceError);
    EXPECT_EQ(WorkspaceErrorScreen::userFolderOf(router_->extra()), (UserFolder{"u-7", "w-3"}));
    ASSERT_TRUE(bloc_->state().successOrFail);
    const auto error = WorkspaceErrorScreen::errorOf(router_->extra());
    ASSERT_TRUE(error);
    EXPECT_TRUE(*error == bloc_->state().successOrFail->failure()) << "the very failure travels to the page";

    // The cast gives null if the router shows another page, which the assertion then reports.
    auto* page = qobject_cast<WorkspaceErrorScreen*>(routerView_->currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->userFolder(), (UserFolder{"u-7", "w-3"}));
    // Goes past the 2 second delay of the other kinds: this failure must not relaunch.
    clock_->advance(5000);
    EXPECT_EQ(*launches_, 0);
}

TEST_F(PasswordSignInFormTest, SuccessRelaunchesOnceAndLeavesOpeningMyToTheRelaunch)
{
    server_.replyJson("POST", kPasswordSignInFormTestLogin, ok(user("tok-1")));
    server_.replyJson("POST", "/api/v1/update-user-after-wechat-register", ok(nullptr));
    showForm();
    QTest::keyClicks(form_->emailInput()->field(), "a@b.c");
    QTest::keyClicks(form_->passwordInput()->field(), "pw");
    clickLogin();
    ASSERT_TRUE(pumpUntil([&] { return *launches_ == 1; }));
    EXPECT_EQ(server_.requestsTo(kPasswordSignInFormTestLogin).front().json().dump(), R"({"email":"a@b.c","password":"pw"})");
    // Gives a wrong jump to another page the chance to happen before the location is checked.
    mofan::test::processPendingEvents();
    EXPECT_EQ(router_->location(), routes::start) << "the relaunch opens the signed-in window, not this one";
    EXPECT_EQ(storedUser()->tokenText(), "tok-1");
    EXPECT_TRUE(visibleToasts().isEmpty());
}

TEST_F(PasswordSignInFormTest, AFailedRequestShowsAVisibleComplaintUnderThePassword)
{
    // No connection: the failure comes back as a password complaint without words.
    showForm();
    // Changed after the form and its bloc were made and still effective, so the address has to be
    // read when the request is sent.
    settings_->setBaseUrl(mofan::test::refusedBaseUrl());
    clickLogin();
    ASSERT_TRUE(pumpUntil([&] { return !form_->passwordInput()->errorText().isEmpty(); }));
    // The bloc reports this failure as an empty text. Shown as it is, that would look like no
    // error, so the form puts a general message in its place.
    EXPECT_EQ(form_->passwordInput()->errorText(), "signIn.requestFailed");
    EXPECT_EQ(form_->emailInput()->errorText(), "");

    QTest::keyClicks(form_->passwordInput()->field(), "a");
    EXPECT_EQ(form_->passwordInput()->errorText(), "");
    bloc_->emit(SignInBloc::fold(bloc_->state(), SignInOutcome(ApiFailure(false, {}, "密码太短",
                                                                           ErrorCode::PasswordFormatInvalid))));
    EXPECT_EQ(form_->passwordInput()->errorText(), "密码太短") << "a worded complaint is shown as it is";
}
