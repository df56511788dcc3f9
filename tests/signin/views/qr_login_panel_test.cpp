/*
 * Takes the QR sign-in view through its cycle: a new scene is made, its code image is fetched, and
 * the server is polled until it reports a timeout or a confirmed user. The prepared replies decide
 * which way the cycle goes, and a clock advanced by hand sets off the polls. Other tests cover
 * images that fail or arrive late, the switch to the password form, and the agreement link with
 * its dialog and colour. panel() reaches the panel through view_, so a view has to be created
 * before it is used.
 */
#include "core/account/user_repository.h"
#include "core/api/network_access.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/themed_frame.h"
#include "shell/window/sign_in_window_frame.h"
#include "signin/models/qr_login_scene.h"
#include "signin/signin_view_env.h"
#include "signin/state/qr_login_bloc.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/views/password_sign_in_form.h"
#include "signin/views/privacy_policy_dialog.h"
#include "signin/views/qr_code_image_view.h"
#include "signin/views/qr_login_panel.h"
#include "signin/views/qr_login_view.h"
#include "support/images.h"

#include <QCheckBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

using namespace mofan;
using mofan::test::pngOf;
using mofan::test::pumpUntil;

namespace {

const std::string kQrLoginPanelTestQrCode = "/api/v1/wechat-login-qrcode";
const std::string kQrLoginPanelTestLoginInfo = "/api/v1/wechat-login-info";
const std::string kQrLoginPanelTestDevice = "/api/v1/update-user-after-wechat-register";
// The code image is made from this colour, so one pixel in its middle tells whether it is shown.
const QColor kCodeColor(20, 40, 160);

// The code image is smaller than the 200 x 200 box it is shown in.
const QSize kCodeImageSize(50, 50);

class QrLoginPanelTest : public mofan::test::SignInViewEnv {
protected:
    // Prepares a code image that loads, its address and the answer to the device registration. The
    // answer to the polls is left to each test, because it decides how the scan goes.
    void SetUp() override
    {
        SignInViewEnv::SetUp();
        server_.reply("GET", "/qr/code.png",
                      mofan::test::Reply::text(pngOf(kCodeColor, kCodeImageSize).toStdString(), 200, "image/png"));
        answerCodeWith("/qr/code.png");
        server_.replyJson("POST", kQrLoginPanelTestDevice, ok(nullptr));
    }
    void openView()
    {
        bloc_ = std::make_shared<QrLoginBloc>(std::make_shared<UserRepository>());
        view_ = new QrLoginView(bloc_, [] {}, launchApp());
        // Read before the view is shown and before events run, because the spinner may be gone by
        // the time the window is up.
        progressAtOpen_ = panel()->shownPage() == panel()->spinnerPage();
        showAlone(view_);
    }
    QrLoginPanel* panel() const { return view_->panel(); }
    // The server gives this loopback path as the address of the code image.
    void answerCodeWith(const QString& path)
    {
        server_.replyJson("GET", kQrLoginPanelTestQrCode, ok(server_.url(path).toString().toStdString()));
    }
    // Waits until the code of the panel's current scene is shown.
    void waitForCode()
    {
        ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->codePage(); }));
    }
    void replyLoginInfo(const Json& data) { server_.replyJson("GET", kQrLoginPanelTestLoginInfo, ok(data)); }
    // One poll period; waits for the check it sends to be answered.
    void tick()
    {
        // Counted before the clock moves, so earlier checks cannot satisfy the wait: with 2
        // already made, it waits for the third.
        const std::size_t before = server_.requestCount(kQrLoginPanelTestLoginInfo);
        clock_->advance(QrLoginPanel::kPollMs);
        ASSERT_TRUE(server_.waitForRequestsTo(kQrLoginPanelTestLoginInfo, before + 1));
    }

    std::shared_ptr<QrLoginBloc> bloc_;
    QrLoginView* view_ = nullptr;
    bool progressAtOpen_ = false;
};

} // namespace

TEST_F(QrLoginPanelTest, OpeningShowsProgressThenTheCodeOfANewSceneAndPollsEveryThreeSeconds)
{
    // A user with an empty token means that the scan is not confirmed yet, so the panel goes on
    // polling.
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    openView();
    EXPECT_TRUE(progressAtOpen_);
    ASSERT_TRUE(panel()->scene());
    EXPECT_EQ(panel()->scene()->size(), kQrSceneLength);
    waitForCode();
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kQrLoginPanelTestQrCode).front().param("scene")), *panel()->scene());
    ASSERT_TRUE(server_.waitForRequestsTo("/qr/code.png", 1)) << "the image comes from the address the server gave";
    QrCodeImageView* code = panel()->codeImage();
    const QRect shownAt = code->codeRect();
    EXPECT_EQ(shownAt.width(), shownAt.height());
    EXPECT_EQ(shownAt.width(), std::min({200, code->width(), code->height()})) << "200 when there is room";
    EXPECT_TRUE(code->rect().contains(shownAt)) << "never cut off";
    EXPECT_EQ(code->grab().toImage().pixelColor(shownAt.center()), kCodeColor);
    // With room to spare the code keeps its 200 and is centred: (260 - 200) / 2 leaves 30 on each
    // side.
    code->resize(260, 260);
    EXPECT_EQ(code->codeRect(), QRect(30, 30, 200, 200));
    EXPECT_TRUE(panel()->agreementBox()->isChecked()) << "the agreement starts accepted";

    // Nothing may be sent up to 2999 ms, and the next millisecond brings the first check. Events
    // are processed in between so that a request sent too early would be seen.
    clock_->advance(2999);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kQrLoginPanelTestLoginInfo), 0u) << "the first check waits 3 seconds";
    clock_->advance(1);
    ASSERT_TRUE(server_.waitForRequestsTo(kQrLoginPanelTestLoginInfo, 1));
    tick();
    tick();
    for (const auto& check : server_.requestsTo(kQrLoginPanelTestLoginInfo))
        EXPECT_EQ(QString::fromStdString(check.param("scene")), *panel()->scene());
    EXPECT_EQ(panel()->shownPage(), panel()->codePage()) << "an unconfirmed code stays shown";

    delete view_;
    // panel() would otherwise go through a deleted view.
    view_ = nullptr;
    const std::size_t checks = server_.requestCount(kQrLoginPanelTestLoginInfo);
    // Three poll periods, enough for a timer left running to show up in the count.
    clock_->advance(9000);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kQrLoginPanelTestLoginInfo), checks) << "a closed panel stops polling";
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
    EXPECT_FALSE(panel()->refreshButton()->icon().isNull());
    // Three more periods pass, and the count must stay at the 1 check made by tick().
    clock_->advance(9000);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kQrLoginPanelTestLoginInfo), 1u);

    // The reply has to change before the button is pressed, or the new scene would time out at its
    // first check as well.
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    QTest::mouseClick(panel()->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(panel()->scene());
    // Checked without pumping: the click itself has to set the new scene, before its code has been
    // requested or loaded.
    EXPECT_NE(*panel()->scene(), firstScene);
    waitForCode();
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kQrLoginPanelTestQrCode).back().param("scene")), *panel()->scene());
    tick();
    EXPECT_TRUE(panel()->isPolling());
}

TEST_F(QrLoginPanelTest, ConfirmedScanWithTheAgreementStoresTheUserAndRelaunches)
{
    // The reply has no timeout member; the token alone confirms the scan.
    replyLoginInfo(Json{{"user", user("tok-QR")}});
    openView();
    waitForCode();
    tick();
    // The relaunch comes last, so the stored user and the device registration are checked without
    // waiting again.
    ASSERT_TRUE(pumpUntil([&] { return *launches_ == 1; }));
    EXPECT_EQ(storedUser()->tokenText(), "tok-QR");
    ASSERT_EQ(server_.requestCount(kQrLoginPanelTestDevice), 1u);
    EXPECT_EQ(server_.requestsTo(kQrLoginPanelTestDevice).front().json().dump(), R"({"device_id":"test_device_id"})");
    EXPECT_TRUE(server_.requestsTo(kQrLoginPanelTestLoginInfo).front().hasParam("scene"));
    EXPECT_TRUE(visibleToasts().isEmpty());
}

TEST_F(QrLoginPanelTest, ConfirmedScanWithoutTheAgreementWarnsAndStartsOver)
{
    // The server confirms the scan just as in the test before; only the agreement box makes the
    // difference.
    replyLoginInfo(Json{{"user", user("tok-QR")}});
    openView();
    waitForCode();
    const QString firstScene = *panel()->scene();
    QTest::mouseClick(panel()->agreementBox(), Qt::LeftButton);
    ASSERT_FALSE(panel()->agreementAccepted());
    EXPECT_EQ(*panel()->scene(), firstScene) << "the box restarts nothing";

    tick();
    // The panel passes through an empty page between the refused scan and the code of the next
    // scene.
    ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->emptyPage(); }));
    clock_->runDue();
    EXPECT_EQ(visibleToasts(), QStringList{"signIn.must_accept_user_agreement"});
    ASSERT_TRUE(panel()->scene());
    EXPECT_NE(*panel()->scene(), firstScene);
    ASSERT_TRUE(server_.waitForRequestsTo(kQrLoginPanelTestQrCode, 2));
    waitForCode();
    // The server did hand over a token, but without the agreement it must be dropped: not stored,
    // not used to register the device and not followed by a relaunch.
    EXPECT_FALSE(storedUser());
    EXPECT_EQ(server_.requestCount(kQrLoginPanelTestDevice), 0u);
    EXPECT_EQ(*launches_, 0);
}

TEST_F(QrLoginPanelTest, FailedAnswersShowTheirTextAndPollingGoesOn)
{
    server_.replyJson("GET", kQrLoginPanelTestQrCode, failed(1, "busy"));
    // A successful answer without a user counts as a failed check, not as a scan still waiting to
    // be confirmed.
    server_.replyJson("GET", kQrLoginPanelTestLoginInfo, ok(Json{{"timeout", false}}));
    openView();
    ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->messagePage(); }));
    EXPECT_EQ(panel()->messageLabel()->text(), "Error: Failed to load QR code");
    // The check is sent although no code could be loaded, so polling depends on the scene and not
    // on the image.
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
            // Recording the view inside the builder keeps panel() on the one made last.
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
    // The panel is still read after the switch, so the frame must not delete the QR view at once.
    EXPECT_FALSE(panel()->isPolling());
    clock_->advance(9000);
    mofan::test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kQrLoginPanelTestLoginInfo), 1u);

    frame->switchForm();
    ASSERT_TRUE(frame->showsQrLogin());
    ASSERT_TRUE(panel()->scene());
    EXPECT_NE(*panel()->scene(), firstScene);
    ASSERT_TRUE(server_.waitForRequestsTo(kQrLoginPanelTestQrCode, 2));
    tick();
    // The latest check has to carry the new scene; polling the first one again would wait for a
    // code that is no longer shown.
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kQrLoginPanelTestLoginInfo).back().param("scene")), *panel()->scene());
}

TEST_F(QrLoginPanelTest, AnImageThatCannotBeLoadedShowsTheFailureAndPollingGoesOn)
{
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    // Status and type claim an image but the bytes are none, so this case fails when the image is
    // decoded. The other path has no reply registered and fails when it is fetched.
    server_.reply("GET", "/qr/broken.png", mofan::test::Reply::text("not an image", 200, "image/png"));
    const std::vector<std::pair<const char*, const char*>> cases = {{"missing", "/qr/missing.png"},
                                                                      {"not an image", "/qr/broken.png"}};
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        answerCodeWith(path);
        // Does nothing in the first case, where the pointer is still null; in the second it
        // removes the first view and its polling.
        delete view_;
        openView();
        ASSERT_TRUE(pumpUntil([&] { return panel()->shownPage() == panel()->messagePage(); }));
        EXPECT_EQ(panel()->messageLabel()->text(), "Error: Failed to load QR code");
        EXPECT_TRUE(panel()->isPolling());
    }
}

TEST_F(QrLoginPanelTest, AnImageArrivingAfterALaterStateIsNotShown)
{
    // The stream keeps the reply open until it is closed below, which holds the image back while
    // the state changes.
    auto slowImage = server_.openStream("GET", "/qr/slow.png", "image/png");
    answerCodeWith("/qr/slow.png");
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    openView();
    ASSERT_TRUE(server_.waitForRequestsTo("/qr/slow.png", 1));
    EXPECT_EQ(panel()->shownPage(), panel()->spinnerPage()) << "progress while the image is fetched";

    // Emitted by hand, so the timeout surely comes while the image is still on its way.
    bloc_->emit(QRCodeState::timeout());
    ASSERT_EQ(panel()->shownPage(), panel()->refreshPage());
    // The image's reply ends in one call that tells the app's network access
    // and hands the image to the panel; once it has ended, the panel has decided.
    bool imageArrived = false;
    // Serves as the context of the connection. It is destroyed before imageArrived, which ends the
    // connection while the flag the lambda refers to still exists.
    QObject probe;
    QObject::connect(&NetworkAccess::manager(), &QNetworkAccessManager::finished, &probe,
                     [&](QNetworkReply* reply) { imageArrived |= reply->url().path() == u"/qr/slow.png"; });
    slowImage->push(pngOf(kCodeColor, kCodeImageSize).toStdString());
    slowImage->close();
    ASSERT_TRUE(pumpUntil([&] { return imageArrived; }));
    EXPECT_EQ(panel()->shownPage(), panel()->refreshPage()) << "the refresh button stays";
}

TEST_F(QrLoginPanelTest, TheAgreementLinkOpensThePolicyAndItsButtonClosesIt)
{
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    openView();
    // The narrow sign-in window at the screen's left edge.
    const QRect screen = window_->screen()->availableGeometry();
    // A dialog wider than the window and centred on it would stick out past the left edge of the
    // screen from here.
    window_->move(screen.topLeft());
    // Emits the label's signal directly, which spares the test from finding where the link lies
    // inside the text.
    Q_EMIT panel()->agreementLink()->linkActivated(QStringLiteral("agreement"));
    // The pointer turns null by itself when the dialog is deleted, which the checks after the
    // click rely on.
    QPointer<PrivacyPolicyDialog> dialog = window_->findChild<PrivacyPolicyDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GE(dialog->frameGeometry().left(), screen.left()) << "no part of the text off the screen";
    EXPECT_LE(dialog->frameGeometry().right(), screen.right());
    QTextBrowser* text = dialog->textView();
    EXPECT_TRUE(text->toPlainText().contains("用户协议与隐私政策")) << "the shipped policy page";
    EXPECT_EQ(text->height(), PrivacyPolicyDialog::kTextHeight);
    // The mask drops the vertical alignment bits, so only the horizontal part is compared. The
    // last block is taken to show that the setting reaches the end of the text.
    EXPECT_EQ(text->document()->lastBlock().layout()->textOption().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    EXPECT_EQ(dialog->closeButton()->text(), "关闭");
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    // The dialog may be hidden or already deleted at this point; the first operand keeps a null
    // pointer from being used. Its deletion is required only after the events below have run.
    EXPECT_FALSE(dialog && dialog->isVisible()) << "closed by its button";
    mofan::test::processPendingEvents();
    EXPECT_TRUE(dialog.isNull()) << "closing deletes the dialog";
    EXPECT_TRUE(panel()->isPolling()) << "the panel goes on as before";
}

TEST_F(QrLoginPanelTest, TheAgreementLinkFollowsASwitchOfTheTheme)
{
    replyLoginInfo(Json{{"timeout", false}, {"user", user("")}});
    // The view lies inside a themed frame here, so a theme set on the frame has to reach the link
    // further down.
    auto* host = new ThemedFrame;
    auto* layout = new QVBoxLayout(host);
    bloc_ = std::make_shared<QrLoginBloc>(std::make_shared<UserRepository>());
    view_ = new QrLoginView(bloc_, [] {}, launchApp());
    layout->addWidget(view_);
    showAlone(host);
    const QColor shipped = host->appTheme().colorScheme().primary;
    EXPECT_TRUE(mofan::test::imageHasColor(panel()->agreementLink()->grab().toImage(), shipped, 24));

    // Only one colour of the light palette changes, and the link must take it up as the primary
    // colour.
    BuiltInTheme coral = BuiltInTheme::defaultTheme();
    coral.lightColors.main1 = QColor(230, 80, 40);
    host->setAppTheme(AppTheme::build(coral, Brightness::light));
    // A new picture is needed, since the one taken above shows the link before the switch.
    const QImage link = panel()->agreementLink()->grab().toImage();
    EXPECT_TRUE(mofan::test::imageHasColor(link, coral.lightColors.main1, 24)) << "the new theme's primary colour";
    // Both checks are needed: a link that kept its first colour in part of its text could still
    // contain the new one.
    EXPECT_FALSE(mofan::test::imageHasColor(link, shipped, 24)) << "nothing left of the old one";
}
