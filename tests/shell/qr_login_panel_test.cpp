/*
 * Drives the QR sign-in view against a scripted HTTP server and a hand-moved clock, and checks the
 * QR image renderer by its pixels. The panel requests a code for its scene, then asks the
 * login-info address about that scene once per poll period until an answer ends the round. The
 * tests set a reply, open the view, wait for a page and then move the clock, in that order,
 * because a check goes out only when the clock is advanced. Results are read from the panel's
 * shown page, the requests the server recorded, the stored user and the launch counter.
 */
#include "core/signin/qr_login_bloc.h"
#include "core/signin/qr_login_scene.h"
#include "core/user/user_repository.h"
#include "shell/signin/qr_code_image.h"
#include "shell/signin/qr_login_panel.h"
#include "shell/signin/qr_login_view.h"
#include "shell/signin_view_env.h"
#include "shell/window/sign_in_window_frame.h"
#include "core/signin/sign_in_bloc.h"
#include "shell/signin/password_sign_in_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

const std::string kQrCode = "/api/v1/wechat-login-qrcode";
const std::string kLoginInfo = "/api/v1/wechat-login-info";
const std::string kDevice = "/api/v1/update-user-after-wechat-register";

class QrLoginPanelTest : public mofan::test::SignInViewEnv {
protected:
    void SetUp() override
    {
        SignInViewEnv::SetUp();
        server_.replyJson("GET", kQrCode, ok("https://open.weixin.qq.com/q/abc"));
        // Set for all tests, though just a confirmed scan with the agreement accepted asks for it;
        // the test without the agreement expects a count of zero here.
        server_.replyJson("POST", kDevice, ok(nullptr));
    }
    void openView()
    {
        bloc_ = std::make_shared<QrLoginBloc>(std::make_shared<UserRepository>());
        view_ = new QrLoginView(bloc_, [] {}, launchApp());
        // Sampled before the view is shown, because the code's answer may replace the spinner once
        // events run. A later look could miss the spinner.
        progressAtOpen_ = panel()->shownPage() == panel()->spinnerPage();
        showAlone(view_);
    }
    // Goes through view_ on each call, so it follows a replaced view and must not be called once
    // view_ is null.
    QrLoginPanel* panel() const { return view_->panel(); }
    // Waits until the code of the panel's current scene is shown.
    void waitForCode()
    {
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on and
        // reports its own failures too.
        ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->codePage(); }));
    }
    void replyLoginInfo(const Json& data) { server_.replyJson("GET", kLoginInfo, ok(data)); }
    // One poll period; waits for the check it sends to be answered.
    void tick()
    {
        // Counted before the clock moves, so the new check is the one waited for: after one
        // earlier check this waits for a total of two.
        const std::size_t before = server_.requestCount(kLoginInfo);
        clock_->advance(QrLoginPanel::kPollMs);
        ASSERT_TRUE(server_.waitForRequestsTo(kLoginInfo, before + 1));
    }

    std::shared_ptr<QrLoginBloc> bloc_;
    // Raw pointer to the view under test; a test that deletes the view has to reset it as well.
    QrLoginView* view_ = nullptr;
    bool progressAtOpen_ = false;
};

} // namespace

TEST_F(QrLoginPanelTest, OpeningShowsProgressThenTheCodeOfANewSceneAndPollsEveryThreeSeconds)
{
    // An empty token in the user, with no timeout, stands for a code nobody has confirmed yet, so
    // polling continues.
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    openView();
    EXPECT_TRUE(progressAtOpen_);
    ASSERT_TRUE(panel()->scene());
    EXPECT_EQ(panel()->scene()->size(), kQrSceneLength);
    waitForCode();
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kQrCode).front().param("scene")), *panel()->scene());
    EXPECT_FALSE(panel()->codeImage()->pixmap().isNull());
    EXPECT_EQ(panel()->codeImage()->pixmap().size(), QSize(200, 200));
    EXPECT_TRUE(panel()->agreementBox()->isChecked()) << "the agreement starts accepted";

    // Stops one millisecond short of the period: nothing may be sent at 2999 ms, and the following
    // 1 ms brings the first check at exactly 3000.
    clock_->advance(2999);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kLoginInfo), 0u) << "the first check waits 3 seconds";
    clock_->advance(1);
    ASSERT_TRUE(server_.waitForRequestsTo(kLoginInfo, 1));
    tick();
    tick();
    // Three checks have been sent by now, at 3000, 6000 and 9000 ms, and they must all ask about
    // the scene whose code is on display.
    for (const auto& check : server_.requestsTo(kLoginInfo))
        EXPECT_EQ(QString::fromStdString(check.param("scene")), *panel()->scene());
    EXPECT_EQ(panel()->shownPage(), panel()->codePage()) << "an unconfirmed code stays shown";

    delete view_;
    view_ = nullptr;
    // Read after the view is gone, so earlier checks are not held against it. The 9000 ms that
    // follow cover three periods, in which a surviving timer would have sent more.
    const std::size_t checks = server_.requestCount(kLoginInfo);
    clock_->advance(9000);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kLoginInfo), checks) << "a closed panel stops polling";
}

TEST_F(QrLoginPanelTest, TimeoutShowsRefreshAndStopsPollingUntilPressed)
{
    replyLoginInfo(Json{{"timeout", true}, {"user", user("")}});
    openView();
    waitForCode();
    const QString firstScene = *panel()->scene();
    tick();
    ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->refreshPage(); }));
    EXPECT_FALSE(panel()->isPolling());
    clock_->advance(9000);
    mofan::test::processPendingEvents();
    // The one check is the one that brought the timeout; three further periods added none.
    EXPECT_EQ(server_.requestCount(kLoginInfo), 1u);

    // Swapped before the button is pressed, otherwise the new scene's first check would report a
    // timeout again.
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    QTest::mouseClick(panel()->refreshButton(), Qt::LeftButton);
    // Read straight after the click with no waiting, so the new scene has to be set while the
    // click is handled, ahead of its code.
    ASSERT_TRUE(panel()->scene());
    EXPECT_NE(*panel()->scene(), firstScene);
    waitForCode();
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kQrCode).back().param("scene")), *panel()->scene());
    tick();
    EXPECT_TRUE(panel()->isPolling());
}

TEST_F(QrLoginPanelTest, ConfirmedScanWithTheAgreementStoresTheUserAndRelaunches)
{
    // This answer has no "timeout" key at all; the non-empty token alone is enough to confirm the
    // scan.
    replyLoginInfo(Json{{"user", user("tok-QR")}});
    openView();
    waitForCode();
    tick();
    ASSERT_TRUE(pumpUntil([&] { return *launches_ == 1; }));
    EXPECT_EQ(storedUser()->tokenText(), "tok-QR");
    ASSERT_EQ(server_.requestCount(kDevice), 1u);
    EXPECT_EQ(server_.requestsTo(kDevice).front().json().dump(), R"({"device_id":"test_device_id"})");
    EXPECT_TRUE(server_.requestsTo(kLoginInfo).front().hasParam("scene"));
    EXPECT_TRUE(visibleToasts().isEmpty());
}

TEST_F(QrLoginPanelTest, ConfirmedScanWithoutTheAgreementWarnsAndStartsOver)
{
    replyLoginInfo(Json{{"user", user("tok-QR")}});
    openView();
    waitForCode();
    const QString firstScene = *panel()->scene();
    // The box starts ticked, so a single click withdraws the agreement.
    QTest::mouseClick(panel()->agreementBox(), Qt::LeftButton);
    ASSERT_FALSE(panel()->agreementAccepted());
    EXPECT_EQ(*panel()->scene(), firstScene) << "the box restarts nothing";

    tick();
    // The rejected scan empties the panel first; the toast and the new scene are looked for after
    // the due work has run.
    ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->emptyPage(); }));
    clock_->runDue();
    EXPECT_EQ(visibleToasts(), QStringList{"signIn.must_accept_user_agreement"});
    ASSERT_TRUE(panel()->scene());
    EXPECT_NE(*panel()->scene(), firstScene);
    ASSERT_TRUE(server_.waitForRequestsTo(kQrCode, 2));
    waitForCode();
    // The token was received but must leave no trace: no stored user, no device update and no
    // launch.
    EXPECT_FALSE(storedUser());
    EXPECT_EQ(server_.requestCount(kDevice), 0u);
    EXPECT_EQ(*launches_, 0);
}

TEST_F(QrLoginPanelTest, FailedAnswersShowTheirTextAndPollingGoesOn)
{
    server_.replyJson("GET", kQrCode, failed(1, "busy"));
    // A successful answer without a "user" counts as a failed check, so both kinds of failure are
    // covered: an error reply and missing data.
    server_.replyJson("GET", kLoginInfo, ok(Json{{"timeout", false}}));
    openView();
    ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->messagePage(); }));
    EXPECT_EQ(panel()->messageLabel()->text(), "Error: Failed to load QR code");
    // The code never loaded, yet the check is still sent; its failure then replaces the text on
    // the message label.
    tick();
    ASSERT_TRUE(pumpUntil([&] { return panel()->messageLabel()->text() == "Error: Failed to load login info"; }));
    EXPECT_TRUE(panel()->isPolling());
}

TEST_F(QrLoginPanelTest, SwitchingToThePasswordFormStopsThePollingAndBackStartsANewScene)
{
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    bloc_ = std::make_shared<QrLoginBloc>(std::make_shared<UserRepository>());
    auto* frame = new SignInWindowFrame(
        [this](std::function<void()> switchForm) -> QWidget* {
            // Both QR views would share this one bloc, and view_ is set to whichever view was
            // built last, which keeps panel() current.
            view_ = new QrLoginView(bloc_, std::move(switchForm), launchApp());
            return view_;
        },
        [this](std::function<void()> switchForm) -> QWidget* {
            return new PasswordSignInForm(std::make_shared<SignInBloc>(std::make_shared<UserRepository>(), launchApp()),
                                          std::move(switchForm), launchApp());
        });
    showAlone(frame);
    ASSERT_TRUE(frame->showsQrLogin());
    waitForCode();
    const QString firstScene = *panel()->scene();
    tick();

    frame->switchForm();
    // Reads the QR view right after the switch, so that view must still exist at this point.
    EXPECT_FALSE(panel()->isPolling());
    clock_->advance(9000);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kLoginInfo), 1u);

    frame->switchForm();
    ASSERT_TRUE(frame->showsQrLogin());
    ASSERT_TRUE(panel()->scene());
    EXPECT_NE(*panel()->scene(), firstScene);
    ASSERT_TRUE(server_.waitForRequestsTo(kQrCode, 2));
    tick();
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kLoginInfo).back().param("scene")), *panel()->scene());
}

TEST(QrCodeImageTest, DrawsTheCodeWithItsFinderPatternsInsideAQuietZone)
{
    const QImage image = renderQrCode("https://open.weixin.qq.com/q/abc", 200);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 200));
    EXPECT_EQ(image, renderQrCode("https://open.weixin.qq.com/q/abc", 200));
    EXPECT_NE(image, renderQrCode("https://open.weixin.qq.com/q/abd", 200));

    // Find the first dark pixel: the corner of the top-left finder pattern,
    // which is 7 modules wide with a light ring inside.
    int first = -1;
    // Walks down the diagonal. A result of -1 means no dark pixel and 0 means no margin; the check
    // below rejects both.
    for (int i = 0; i < 200 && first < 0; ++i)
        if (qGray(image.pixel(i, i)) < 128)
            first = i;
    ASSERT_GT(first, 0) << "a light quiet zone surrounds the code";
    int module = 0;
    // Measures the pattern's dark top edge in pixels. It spans 7 modules, so a run of 35 pixels
    // gives a module of 5.
    while (qGray(image.pixel(first + module, first)) < 128)
        ++module;
    module /= 7;
    ASSERT_GT(module, 0);
    // Samples one and a half modules in from the corner; with a module of 5 that is 7 pixels,
    // inside the ring that covers pixels 5 to 9.
    EXPECT_GT(qGray(image.pixel(first + module + module / 2, first + module + module / 2)), 128) << "light ring";
    EXPECT_LT(qGray(image.pixel(first + 3 * module, first + 3 * module)), 128) << "dark centre";
}
