/*
 * Puts the start screen, the sign-up screen and the sign-in app bar on show as widgets and checks
 * where the user ends up, which messages appear and which colours are painted. Replies are set on
 * server_ before the step that sends the request, and pumpUntil then runs until the view has
 * changed. The sign-up tests need bloc_ and screen_ filled first, by open() or by hand, because
 * start() goes through the screen. The theme tests take colours before a switch and look for them
 * again in the pixels afterwards.
 */
#include "core/account/user_repository.h"
#include "kit/buttons/filled_text_button.h"
#include "kit/inputs/form_text_input.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/themed_frame.h"
#include "signin/signin_view_env.h"
#include "signin/state/sign_up_bloc.h"
#include "signin/state/start_screen_bloc.h"
#include "signin/views/sign_in_app_bar.h"
#include "signin/views/sign_up_screen.h"
#include "signin/views/start_screen.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Whether some pixel of the widget, as shown, is (nearly) the colour.
bool widgetShowsColor(QWidget* widget, const QColor& color)
{
    // grab() renders the widget into a pixmap, so the check sees what was really painted and not
    // just what the palette promises.
    return mofan::test::imageHasColor(widget->grab().toImage(), color, 24);
}

class StartScreenTest : public mofan::test::SignInViewEnv {};

class SignUpScreenTest : public mofan::test::SignInViewEnv {
protected:
    // Must run before start() or any use of screen_, which is null until then.
    void open()
    {
        // The text lookup hands back the key itself, so the tests compare keys such as
        // signUp.requestFailed and do not depend on a language.
        bloc_ = std::make_shared<SignUpBloc>(std::make_shared<UserRepository>(), [](const QString& k) { return k; });
        screen_ = new SignUpScreen(bloc_, launchApp());
        showAlone(screen_);
    }
    void type(FormTextInput* input, const QString& text) { QTest::keyClicks(input->field(), text); }
    void start() { QTest::mouseClick(screen_->startButton(), Qt::LeftButton); }

    std::shared_ptr<SignUpBloc> bloc_;
    SignUpScreen* screen_ = nullptr;
};

} // namespace

TEST_F(StartScreenTest, TheStoredLoginDecidesWhereTheStartGoes)
{
    // One stored-login outcome: the reply to the profile request and the route the router must
    // reach.
    struct Case {
        const char* name;
        mofan::test::Reply profile;
        QString location;
    };
    const std::vector<Case> cases = {
        {"signed in", mofan::test::Reply::json(ok(user("t"))), routes::my},
        {"expired token", mofan::test::Reply::text("expired", 401), routes::signIn},
        {"server failure", mofan::test::Reply::json(failed(1, "x")), routes::signIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before showRouter(), because the start page built there asks for the profile.
        server_.reply("GET", "/api/v1/get-user", c.profile);
        // Deleting a widget deletes its children, so the next case begins in an empty window.
        delete window_;
        window_ = new QWidget;
        QHash<QString, PageBuilder> pages;
        pages[routes::start] = [](const RouteExtra&) {
            return new StartScreen(std::make_shared<StartScreenBloc>(std::make_shared<UserRepository>()));
        };
        showRouter(pages);
        EXPECT_EQ(router_->location(), routes::start) << "the check has not answered yet";
        // Waits for leaving the start and not for the expected route, so a wrong destination fails
        // in the comparison below with both routes printed, not as a time-out.
        ASSERT_TRUE(pumpUntil([&] { return router_->location() != routes::start; }));
        EXPECT_EQ(router_->location(), c.location);
    }
}

TEST_F(SignUpScreenTest, OnlyTheRepeatedPasswordComplainsWhenItIsMissing)
{
    open();
    // isHidden() tells that the input itself was hidden; isVisible() would also be false merely
    // because a parent is not shown.
    EXPECT_TRUE(screen_->passwordInput()->isHidden());
    EXPECT_TRUE(screen_->repeatPasswordInput()->isHidden());
    // QTest delivers the keys straight to the field, so the text arrives even though the input
    // started out hidden.
    type(screen_->passwordInput(), "secret");
    start();
    // The e-mail is empty too, yet the repeated password is the one input that gets a complaint.
    EXPECT_EQ(screen_->repeatPasswordInput()->errorText(), "signUp.repeatPasswordEmptyError");
    EXPECT_EQ(screen_->passwordInput()->errorText(), "");
    EXPECT_EQ(screen_->emailInput()->errorText(), "");
    EXPECT_FALSE(screen_->progress()->isVisible());
    EXPECT_EQ(server_.requestCount(), 0u);

    // Differs from "secret" in the case of the last letter alone, so the comparison of the two
    // passwords has to be case-sensitive.
    type(screen_->repeatPasswordInput(), "secreT");
    EXPECT_EQ(screen_->repeatPasswordInput()->errorText(), "") << "typing removes the complaint";
    start();
    EXPECT_EQ(screen_->repeatPasswordInput()->errorText(), "signUp.unmatchedPasswordError");
}

TEST_F(SignUpScreenTest, ServerAnswerShowsAToastOrRelaunches)
{
    server_.replyJson("POST", "/api/v1/sign-up", failed(1, "注册已关闭"));
    open();
    type(screen_->emailInput(), "a@b.c");
    type(screen_->passwordInput(), "pw");
    type(screen_->repeatPasswordInput(), "pw");
    start();
    // Nothing is pumped between the click and this check, so the progress must already be up when
    // the click returns.
    EXPECT_TRUE(screen_->progress()->isVisible()) << "progress while the request runs";
    ASSERT_TRUE(pumpUntil([&] { return !visibleToasts().isEmpty(); }));
    EXPECT_EQ(visibleToasts(), QStringList{"注册已关闭"});
    EXPECT_FALSE(screen_->progress()->isVisible());
    // The repeated password serves the local check and is not part of the request body.
    EXPECT_EQ(server_.lastRequest().json().dump(), R"({"email":"a@b.c","password":"pw"})");
    EXPECT_EQ(*launches_, 0);

    // The fields still hold their text, so a second press sends the same sign-up again, now
    // answered with a user.
    server_.replyJson("POST", "/api/v1/sign-up", ok(user("tok-new")));
    server_.replyJson("POST", "/api/v1/update-user-after-wechat-register", ok(nullptr));
    start();
    ASSERT_TRUE(pumpUntil([&] { return *launches_ == 1; }));
    EXPECT_EQ(storedUser()->tokenText(), "tok-new");
}

TEST_F(SignUpScreenTest, AFailedRequestShowsAVisibleComplaintUnderThePassword)
{
    open();
    // Has to come before start(), so that the request fails on the connection. Such a failure is
    // put under the password, while a refusal worded by the server appears as a toast.
    settings_->setBaseUrl(mofan::test::refusedBaseUrl());
    type(screen_->passwordInput(), "pw");
    type(screen_->repeatPasswordInput(), "pw");
    start();
    ASSERT_TRUE(pumpUntil([&] { return !screen_->passwordInput()->errorText().isEmpty(); }));
    EXPECT_EQ(screen_->passwordInput()->errorText(), "signUp.requestFailed");
    EXPECT_EQ(*launches_, 0);
}

TEST_F(SignUpScreenTest, TheWayBackToTheSignInFollowsASwitchOfTheTheme)
{
    // The screen is placed inside a frame whose theme the test can switch, which open() does not
    // offer.
    auto* host = new ThemedFrame;
    auto* layout = new QVBoxLayout(host);
    bloc_ = std::make_shared<SignUpBloc>(std::make_shared<UserRepository>(), [](const QString& k) { return k; });
    screen_ = new SignUpScreen(bloc_, launchApp());
    layout->addWidget(screen_);
    showAlone(host);
    const QColor shipped = host->appTheme().colorScheme().primary;
    // Proves that the shipped colour is on the button now; otherwise its absence at the end would
    // mean nothing.
    EXPECT_TRUE(widgetShowsColor(screen_->signInButton(), shipped));

    // Changing main1 is enough, as the light scheme's primary colour is expected to follow it.
    BuiltInTheme coral = BuiltInTheme::defaultTheme();
    coral.lightColors.main1 = QColor(230, 80, 40);
    host->setAppTheme(AppTheme::build(coral, Brightness::light));
    EXPECT_TRUE(widgetShowsColor(screen_->signInButton(), coral.lightColors.main1)) << "the new theme's primary colour";
    EXPECT_FALSE(widgetShowsColor(screen_->signInButton(), shipped)) << "nothing left of the old one";
}

TEST(SignInAppBarIcon, TheSwitchIconIsDrawnInTheButtonTextColourOfEachTheme)
{
    ThemedFrame host;
    auto* bar = new SignInAppBar([] {}, &host);
    // Fetches the icon anew on each call, since an image kept from before the switch would still
    // show the old colour.
    auto iconImage = [bar] { return bar->switchButton()->icon().pixmap(QSize(16, 16)).toImage(); };
    // A copy of the colour, so it keeps the light value after the palette has changed.
    const QColor light = bar->palette().color(QPalette::ButtonText);
    ASSERT_FALSE(iconImage().isNull());
    EXPECT_TRUE(mofan::test::imageHasColor(iconImage(), light, 24));

    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    const QColor dark = bar->palette().color(QPalette::ButtonText);
    ASSERT_NE(dark, light) << "the two themes must differ for this check";
    EXPECT_TRUE(mofan::test::imageHasColor(iconImage(), dark, 24)) << "drawn again in the dark theme's colour";
    EXPECT_FALSE(mofan::test::imageHasColor(iconImage(), light, 24)) << "nothing left of the light one";
}
