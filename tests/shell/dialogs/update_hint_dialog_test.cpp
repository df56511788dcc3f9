// The main page's forced-update check and the update hint.
#include "core/config/asset_path.h"
#include "core/update/app_updater.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "support/async.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "support/update_feed_stage.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

QString translationsDir()
{
    return assetFilePath(QStringLiteral("assets/translations"));
}

// The forced-update check hands no dialog back to the test, so hints are found among the
// application's top-level windows. Hidden ones are skipped, because a closed dialog may still
// exist for a while.
QList<UpdateHintDialog*> openHints()
{
    QList<UpdateHintDialog*> hints;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hint = qobject_cast<UpdateHintDialog*>(w); hint && hint->isVisible())
            hints << hint;
    return hints;
}

class UpdateHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        // The base URL points the version check at the loopback server, and the support folder
        // lies in a temporary directory, so a test touches neither a real service nor the user's
        // files.
        settings_->setBaseUrl(server_.baseUrl());
        Localization::instance().setDirectory(translationsDir());
        Localization::instance().setLocale(AppLocale::en());
    }
    void TearDown() override
    {
        // A compulsory hint refuses to close, so it is deleted outright. Left alive, it would be
        // counted by openHints() in the next test. The loop runs over a returned list, which the
        // deletions do not change.
        for (auto* hint : openHints())
            delete hint;
    }

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    TestServer server_;
    // The stage is built on the server, so it has to be declared after it. Members are destroyed
    // in reverse order, which means the stage also goes before the server.
    mofan::test::UpdateFeedStage feed_ {server_};
    QWidget page_;
};

} // namespace

TEST_F(UpdateHintTest, AForcedUpdateShowsTheCompulsoryHintAndOnlyForcedOnesDo)
{
    server_.replyJson("POST", "/api/v1/check-version",
                      {{"code", 0}, {"data", {{"latest_version", "1.9.0"}, {"need_update", true}}}, {"msg", ""}});
    // runTask returns when the check has ended, so finding no hint afterwards is a real result and
    // not just a check made too early.
    runTask(checkForceUpdate(&page_));
    EXPECT_TRUE(openHints().isEmpty()) << "an available update alone shows nothing";

    server_.replyJson("POST", "/api/v1/check-version", {{"code", 9}, {"data", nullptr}, {"msg", "down"}});
    runTask(checkForceUpdate(&page_));
    EXPECT_TRUE(openHints().isEmpty()) << "a failed check shows nothing";

    server_.replyJson("POST", "/api/v1/check-version",
                      {{"code", 0},
                       {"data", {{"latest_version", "2.0.1"}, {"need_update", true}, {"force_update", true}}},
                       {"msg", ""}});
    runTask(checkForceUpdate(&page_));
    const auto hints = openHints();
    ASSERT_EQ(hints.size(), 1);
    UpdateHintDialog* hint = hints.first();
    EXPECT_TRUE(hint->isCompulsory());
    EXPECT_EQ(hint->titleText(), i18n("settings.upgrades.hintTitleForceUpdate"));
    // The version shown comes from the reply of the check, here 2.0.1, and is appended to the
    // translated text after a colon.
    EXPECT_EQ(hint->contentText(), i18n("settings.upgrades.hintContentForceUpdate") + QStringLiteral(":2.0.1"));
    EXPECT_EQ(hint->websiteButton()->text(), i18n("settings.upgrades.updateOffice"));
    EXPECT_EQ(hint->updateNowButton()->text(), i18n("settings.upgrades.updateNow"));

    // Neither Escape nor "update now" closes it; "update now" opens the
    // download of the feed's newer release.
    feed_.serve({{"999.0.0", "https://dl.example.com/mofan-999.0.0.exe"}});
    QTest::keyClick(hint, Qt::Key_Escape);
    // Closing from code must be refused as well, not just the Escape key.
    hint->close();
    EXPECT_TRUE(hint->isVisible());
    QTest::mouseClick(hint->updateNowButton(), Qt::LeftButton);
    EXPECT_TRUE(hint->isVisible());
    // The feed is read after the click and the download opens some time later, so the test waits
    // for it. The version reply carried no download address, so the one opened can only come from
    // the feed.
    ASSERT_TRUE(pumpUntil([&] { return !feed_.opened().isEmpty(); }));
    EXPECT_EQ(feed_.opened(), QList<QUrl>{QUrl(QStringLiteral("https://dl.example.com/mofan-999.0.0.exe"))});
}

TEST_F(UpdateHintTest, AnOfferedUpdateOpensItsDownloadOnlyWhenItIsAWebAddress)
{
    struct Case {
        const char* name;
        QString address;
        bool opened;
    };
    const Case cases[] = {
        {"https", QStringLiteral("https://dl.example.com/mofan-3.1.0.exe"), true},
        {"http", QStringLiteral("http://dl.example.com/mofan-3.1.0.exe"), true},
        {"a local file", QStringLiteral("file:///C:/Users/Public/setup.exe"), false},
        {"a script", QStringLiteral("javascript:alert(1)"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of opened addresses grows over the cases: it goes from 0 to 1 to 2 with the two
        // web addresses and must then stay at 2. The cases are therefore compared with the size
        // before their own click.
        const qsizetype before = feed_.opened().size();
        // The listener has to exist before the click, or the line logged by a refusal could be
        // missed.
        UdpLogListener logs;
        UpdateCheck check;
        check.latestVersion = QStringLiteral("3.1.0");
        check.downloadUrl = c.address;
        check.newerAvailable = true;
        // The hint may be destroyed when it closes. The guarded pointer then turns null, and the
        // wait below accepts both a deleted and a hidden dialog.
        QPointer<UpdateHintDialog> hint = offerUpdate(&page_, check);
        ASSERT_TRUE(hint);
        EXPECT_FALSE(hint->isCompulsory());
        EXPECT_EQ(hint->titleText(), i18n("settings.upgrades.hintTitle"));
        EXPECT_EQ(hint->contentText(), i18n("settings.upgrades.updateAvailable") + QStringLiteral(":3.1.0"));
        QTest::mouseClick(hint->updateNowButton(), Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([&] { return !hint || !hint->isVisible(); })) << "an optional hint closes";
        if (c.opened) {
            ASSERT_TRUE(pumpUntil([&] { return feed_.opened().size() > before; }));
            EXPECT_EQ(feed_.opened().last(), QUrl(c.address));
        } else {
            // The logged refusal marks the end of the attempt. Only after it does an unchanged
            // list of opened addresses prove that nothing was opened.
            ASSERT_FALSE(logs.lines(1).isEmpty());
            EXPECT_TRUE(logs.lines().first().contains(
                QStringLiteral("Trigger update failed: Refused to open the download address")));
            EXPECT_EQ(feed_.opened().size(), before);
        }
    }
    EXPECT_EQ(feed_.feedRequests(), 0u) << "the offered address needs no second look at the feed";
}

// The click goes through the window system, where modality applies, as a
// user's click does.
class UpdateHintClickTest : public UpdateHintTest {
protected:
    void SetUp() override
    {
        // The base fixture sets up the settings and the language first. The page then gets a
        // button that counts its presses and a text field, which show whether clicks and keys
        // reach the window below the hint.
        UpdateHintTest::SetUp();
        below_ = new QPushButton(QStringLiteral("below"), &page_);
        below_->setGeometry(10, 10, 80, 30);
        QObject::connect(below_, &QPushButton::clicked, [this] { ++pressedBelow_; });
        field_ = new QLineEdit(&page_);
        field_->setGeometry(10, 50, 120, 30);
        page_.resize(640, 480);
        page_.show();
        // Clicks are sent to the native window and positions are mapped to the screen, so the
        // window has to be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page_));
    }
    UpdateHintDialog* open(bool compulsory)
    {
        UpdateHintDialog* hint = showUpdateHint(&page_, QStringLiteral("3.1.0"), compulsory, QString(), QString());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(hint));
        // The tests aim at the middle of the button. If the hint covered that point, a click there
        // would count as one inside it and the checks would say nothing about clicks beside it.
        EXPECT_FALSE(hint->frameGeometry().contains(below_->mapToGlobal(below_->rect().center())))
            << "the click lands beside the hint";
        return hint;
    }
    static void click(QWidget* widget, QPoint at)
    {
        QWidget* window = widget->window();
        // The native window takes coordinates of the whole window, so the point is mapped first.
        // The centre (39, 14) of the button at (10, 10) becomes (49, 24).
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
        QApplication::processEvents();
    }
    void clickBeside() { click(below_, below_->rect().center()); }

    QPushButton* below_ = nullptr;
    QLineEdit* field_ = nullptr;
    int pressedBelow_ = 0;
};

TEST_F(UpdateHintClickTest, AnOptionalHintClosesOnAClickBesideItButNotOnOneInsideIt)
{
    // The focus is set before the hint opens, so that its return to this field after the dismissal
    // can be checked.
    field_->setFocus();
    QPointer<UpdateHintDialog> hint = open(false);
    click(hint->findChild<QLabel*>(), QPoint(2, 2));
    EXPECT_TRUE(hint && hint->isVisible()) << "a click on the hint itself keeps it";
    QTest::keyClick(page_.windowHandle(), Qt::Key_A);
    EXPECT_TRUE(field_->text().isEmpty()) << "keys meant for the window below go nowhere";

    clickBeside();
    EXPECT_TRUE(!hint || !hint->isVisible()) << "a click beside it closes it";
    // The click that closes the hint is used up by it, so the count stays at 0. The next click at
    // the same place finds no hint and raises it to 1.
    EXPECT_EQ(pressedBelow_, 0) << "the dismissing click reaches nothing below";
    EXPECT_EQ(page_.focusWidget(), field_) << "the window's focus is back where it was";
    clickBeside();
    EXPECT_EQ(pressedBelow_, 1) << "once the hint is gone the window takes clicks again";
}

TEST_F(UpdateHintClickTest, ACompulsoryHintStaysWhenClickedBeside)
{
    QPointer<UpdateHintDialog> hint = open(true);
    clickBeside();
    // The second click shows that the first one neither closed the hint nor unblocked the window
    // behind it.
    clickBeside();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(pressedBelow_, 0) << "the window below stays blocked";
}

TEST_F(UpdateHintTest, TheHintTakesTheAppsTheme)
{
    // As in the app: the theme's host lies inside the window the hint is over.
    for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
        QWidget window;
        auto* host = new ThemedFrame(&window);
        host->setApplicationHost(true);
        host->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        // The hint is asked for over the host but becomes a child of the host's window. That
        // window lies outside the host, so the host's palette cannot reach the hint through its
        // parent and has to be given to it.
        QPointer<UpdateHintDialog> hint = showUpdateHint(host, QStringLiteral("3.1.0"), false, QString(), QString());
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->parentWidget(), &window);
        EXPECT_EQ(hint->palette().color(QPalette::Window), host->palette().color(QPalette::Window));
        EXPECT_EQ(hint->palette().color(QPalette::WindowText), host->palette().color(QPalette::WindowText));
        // The hint goes while its parent window still exists, and the host gives up its
        // application role before the window deletes it, so the second brightness starts afresh.
        delete hint;
        host->setApplicationHost(false);
    }
}
