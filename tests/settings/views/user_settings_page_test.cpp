/*
 * Runs the user page of the settings dialog against a fake server and covers choosing an avatar
 * icon, signing out and a refused update. openUserPage starts each scenario with the server and
 * the local profile agreeing on the current icon. Clicks then pass through the icon picker or the
 * confirm dialog and show up as update requests, toasts and the fixture's launch and sign-out
 * counters. Requests and the relaunch delay take time, so the tests wait before they read these
 * results.
 */
#include "settings/views/user_settings_page.h"

#include "kit/dialogs/confirm_dialog.h"
#include "kit/buttons/general_button.h"
#include "kit/images/user_avatar.h"
#include "kit/menu/text_action_button.h"
#include "settings/views/settings_avatar_button.h"
#include "settings/views/settings_user_name_field.h"
#include "settings_view_env.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

class UserSettingsPageTest : public test::SettingsViewEnv {
protected:
    UserSettingsPage* openUserPage(const QString& icon)
    {
        // The reply carries the same icon as the local profile set below, so the load that the
        // page starts does not change the current icon in the middle of a test.
        server_.replyJson("GET", "/api/v1/get-user",
                          ok(Json{{"uuid", "u-1"}, {"username", "墨帆作者"}, {"icon_url", icon.toStdString()}}));
        UserInfo user = *profile_;
        user.iconUrl = icon;
        profile_ = makeRef<UserInfo>(user);
        SettingsPagesOptions pages = pageOptions();
        // A fixed list makes the cells predictable. The lambda captures nothing, so the coroutine
        // does not depend on the lambda object staying alive.
        pages.iconNames = []() -> QCoro::Task<QStringList> { co_return QStringList{"cat", "star"}; };
        dialog_ = new SettingsDialog(dialogOptions(std::move(pages)));
        frame_.layout()->addWidget(dialog_);
        test::showActive(&frame_);
        dialog_->showPage(SettingsPage::user);
        settle();
        auto* page = this->page<UserSettingsPage>();
        EXPECT_TRUE(page);
        // The profile the page loads at once.
        EXPECT_TRUE(server_.waitForRequestsTo("/api/v1/get-user", 1));
        return page;
    }
    SettingsIconPicker* openPicker(UserSettingsPage* page)
    {
        page->avatarButton()->click();
        settle(400);
        SettingsIconPicker* picker = page->iconPicker();
        EXPECT_TRUE(picker);
        // The tests read and click cells right after this returns, so the icon names must have
        // arrived.
        EXPECT_TRUE(test::pumpUntil([picker] { return !picker->isLoading(); }));
        return picker;
    }
    std::vector<Json> sentUpdates() const
    {
        std::vector<Json> out;
        for (const auto& request : server_.requestsTo("/api/v1/update-user"))
            out.push_back(request.json());
        return out;
    }
};

} // namespace

TEST_F(UserSettingsPageTest, PickingAnIconSendsItUnlessItIsTheCurrentOneAndTheFirstCellAlwaysRemovesIt)
{
    struct Case {
        const char* name;
        QString current;
        QString picked;
        std::optional<std::string> sent; // icon_url sent, none when nothing goes out
    };
    // Two cases pick the value already set, with opposite results: "cat" on "cat" sends nothing,
    // but "" on "" still sends an empty icon_url. That is why sent is optional, keeping "no
    // request" apart from "an empty icon".
    const Case cases[] = {
        {"the icon already set", "cat", "cat", std::nullopt},
        {"another icon", "cat", "star", "star"},
        {"no icon, removed again", "", "", ""},
        {"removing the icon", "star", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old dialog goes first, so it cannot add requests or launches after the counters are
        // cleared.
        delete dialog_;
        dialog_ = nullptr;
        server_.clearRequests();
        *launches_ = 0;
        // findChildren returns its own list, so deleting toasts during the loop does not disturb
        // the iteration.
        for (auto* t : frame_.findChildren<Toast*>())
            delete t;
        UserSettingsPage* page = openUserPage(c.current);
        SettingsIconPicker* picker = openPicker(page);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->cellNames(), (QStringList{"", "cat", "star"}));
        EXPECT_TRUE(picker->isHighlighted(c.current));

        QTest::mouseClick(picker->cell(c.picked), Qt::LeftButton);
        settle(400);
        EXPECT_FALSE(page->iconPicker()) << "the picker closes in every case";
        if (c.sent) {
            ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
            ASSERT_TRUE(test::pumpUntil([&] { return !visibleToasts().isEmpty(); }));
            // The update carries the user name too, although only the icon changed.
            EXPECT_EQ(sentUpdates().back(), Json({{"username", "墨帆作者"}, {"icon_url", *c.sent}}));
            EXPECT_EQ(visibleToasts(), QStringList{"settings.user.updateSuccess"});
            // The relaunch follows a successful update after this delay, so the counter is read
            // only once it has passed.
            settle(SettingsUserNameField::kRelaunchDelayMs);
            EXPECT_EQ(*launches_, 1);
        } else {
            // Waits just as long when nothing should happen, so a late relaunch would still be
            // counted.
            settle(SettingsUserNameField::kRelaunchDelayMs);
            EXPECT_TRUE(sentUpdates().empty());
            EXPECT_EQ(*launches_, 0);
        }
    }
}

TEST_F(UserSettingsPageTest, SignOutAsksFirstThenEmptiesTheStoredUserAndHandsOver)
{
    UserSettingsPage* page = openUserPage("cat");
    EXPECT_EQ(page->signOutButton()->label()->text(), "settings.menu.logout");
    EXPECT_EQ(page->nameField()->field()->text(), "墨帆作者");

    page->signOutButton()->click();
    settle(400);
    auto* prompt = frame_.findChild<ConfirmDialog*>();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->messageLabel()->text(), "settings.menu.logoutPrompt");
    QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
    settle(400);
    EXPECT_EQ(*signedOut_, 0);
    EXPECT_NE(storedUserText(), "<missing>");
    EXPECT_TRUE(page->isVisible()) << "the dialog stays open";

    page->signOutButton()->click();
    settle(400);
    // Looked up again because the first prompt was closed by Cancel.
    prompt = frame_.findChild<ConfirmDialog*>();
    ASSERT_TRUE(prompt);
    QTest::mouseClick(prompt->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return *signedOut_ == 1; }));
    // Read as soon as the sign-out is counted, so the stored user must be emptied by the time of
    // the handover.
    const QString stored = storedUserText();
    EXPECT_TRUE(stored == "<missing>" || stored.isEmpty()) << stored.toStdString();
}

TEST_F(UserSettingsPageTest, ARefusedIconChangeShowsTheErrorAndRestartsNothing)
{
    server_.replyJson("POST", "/api/v1/update-user", refused("头像不可用"));
    UserSettingsPage* page = openUserPage("cat");
    SettingsIconPicker* picker = openPicker(page);
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker->cell("star"), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    ASSERT_TRUE(test::pumpUntil([&] { return !visibleToasts().isEmpty(); }));
    EXPECT_EQ(visibleToasts(), QStringList{"头像不可用"});
    // Twice the delay leaves ample time for a relaunch that should not come.
    settle(2 * SettingsUserNameField::kRelaunchDelayMs);
    EXPECT_EQ(*launches_, 0);
}
