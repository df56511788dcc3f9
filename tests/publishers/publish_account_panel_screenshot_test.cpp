// Renders the account panel with the platforms' own forms (two platforms,
// one record whose checks failed, the avatars from the loopback server), its
// states without accounts, without records and while the records load, and
// the account dialog, in light and dark, to PNG files for a person to look at
// (MOFAN_SCREENSHOT_DIR).
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/images/general_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "publishers/publish_form_table.h"
#include "publishing/views/account_select_dialog.h"
#include "publishing/views/publish_account_panel_env.h"
#include "publishing/views/publish_account_panel_parts.h"
#include "support/fake_app_clock.h"
#include "support/images.h"
#include "support/screenshots.h"

#include <QDir>
#include <QTest>

namespace mofan {
namespace {

using test::panelAccount;
using test::panelDocument;
using test::panelRecord;
using test::panelStateWith;

// Starts from the plain test account and overwrites just the two fields that the panel draws. The
// name comes in as UTF-8 bytes because the callers pass Chinese literals.
PlatformEntity shownAccount(const std::string& id, const std::string& platform, const char* name, QString avatar)
{
    PlatformEntity account = panelAccount(id, platform);
    account.platformUsername = QString::fromUtf8(name);
    account.platformAvatar = std::move(avatar);
    return account;
}

// Bases are built in the order listed and before the members, so the fake clock and the loopback
// server exist before the frame and the bloc, and outlive them. The parameter is the brightness,
// so each test runs once in light and once in dark.
class AccountPanelScreenshots : public test::FakeAppClock,
                                public ::testing::Test,
                                protected test::ApiEnv,
                                public testing::WithParamInterface<Brightness> {
protected:
    // The replies are registered before any panel exists, because a panel starts asking for
    // avatars and settings once it is built.
    AccountPanelScreenshots()
    {
        signIn(Json{{"uuid", test::kPanelUserId}, {"token", "tok-1"}, {"username", "u"}});
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        const std::pair<const char*, QColor> avatars[] = {
            {"/a/z1.png", QColor(0xf5, 0xa6, 0x23)}, {"/a/z2.png", QColor(0x4a, 0x90, 0xd9)},
            {"/a/z3.png", QColor(0x7e, 0xd3, 0x21)}, {"/a/t1.png", QColor(0xd0, 0x02, 0x1b)}};
        for (const auto& [path, colour] : avatars)
            server_.reply("GET", path, test::Reply::text(test::pngOf(colour, QSize(96, 96)).toStdString(), 200, "image/png"));
        server_.replyJson("GET", "/api/v1/get-zhihu-config",
                          ok(Json{{"disclaimers", Json{{"no", "无需声明"}, {"ai_creation", "AI 辅助创作"}}},
                                  {"apis", Json::object()}}));
        // The Toutiao settings are refused. The pictures don't depend on them, since the form
        // opened here is the Zhihu one.
        server_.replyJson("GET", "/api/v1/get-toutiao-config", refused("no"));
        frame_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame_.resize(900, 900);
        test::showActive(&frame_);
    }
    ~AccountPanelScreenshots() override
    {
        // The panel is a child of the frame, which is destroyed after the bloc member. Deleting it
        // by hand lets it go while the bloc is still open; the events between the steps let queued
        // work finish first. Deleting a null pointer does nothing, so a test that built no panel
        // ends here too.
        delete panel_;
        test::processPendingEvents();
        bloc_->close();
        test::processPendingEvents();
    }

    // For "z1" this gives the server's base address followed by /a/z1.png, one of the paths
    // registered in the constructor. An id without such a path would keep openPanel waiting for a
    // picture that never loads.
    QString avatar(const char* id) const { return server_.baseUrl() + "/a/" + id + ".png"; }

    void openPanel()
    {
        const PlatformEntity z1 = shownAccount("z1", "zhihu", "林间小记", avatar("z1"));
        const PlatformEntity z2 = shownAccount("z2", "zhihu", "西湖边的猫", avatar("z2"));
        const PlatformEntity z3 = shownAccount("z3", "zhihu", "山水之间", avatar("z3"));
        const PlatformEntity t1 = shownAccount("t1", "toutiao", "头条旅行家", avatar("t1"));
        // The account z3 gets no record, so the dialog has an account left to switch on.
        PublishIIState state = panelStateWith(PublishIIState{}, {panelRecord("zhihu", "r1", z1), panelRecord("zhihu", "r2", z2),
                                                                panelRecord("toutiao", "r3", t1)});
        state.platforms = {z1, z2, z3, t1};
        state.openPlatform = "zhihu";
        // Counted from zero, 1 is r2, the Zhihu record that is given errors below, so the failed
        // record is the one standing open.
        state.openIndexPerPlatform.insert("zhihu", 1);
        state.validateErrors.insert("r2", {{"title", "标题长度需在 2 到 100 字之间"}, {"bindTopics", "请至少绑定一个话题"}});
        state.selectView = panelDocument("doc1");
        // The state goes out before the panel is made, so the panel is built on the finished
        // state.
        bloc_->emit(state);

        PublishAccountPanelServices services;
        services.settings = registry_->get<KeyValueStore>();
        services.forms = platformPublishForms();
        panel_ = new PublishAccountPanel(panelDocument("doc1"), bloc_, services, &frame_);
        panel_->setGeometry(16, 16, 400, 860);
        panel_->show();
        // Avatars and form arrive through the event loop. Grabbing earlier would save placeholders
        // or an empty form area.
        ASSERT_TRUE(test::pumpUntil([&] {
            for (PublishAccountAvatar* shown : panel_->avatars())
                if (shown->picture()->phase() != GeneralImage::Phase::loaded)
                    return false;
            return panel_->form() != nullptr;
        }));
        test::processPendingEvents();
    }

    void save(const char* name)
    {
        // Pending layout and paint events have to run first, or the grab would show the state
        // before the last change.
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // The brightness is part of the file name, as in publish-account-panel-dark.png, so the
        // two runs don't overwrite each other. Nothing compares the pixels; the test fails here
        // only when the file can't be written.
        EXPECT_TRUE(frame_.grab().toImage().save(
            QDir(test::screenshotDir()).filePath(QString::fromLatin1(name) + "-" + mode + ".png")));
    }

    ThemedFrame frame_;
    std::shared_ptr<PublishIIBloc> bloc_ = initPublishIIBloc();
    QPointer<PublishAccountPanel> panel_;
};

TEST_P(AccountPanelScreenshots, ThePanelWithAFailedRecordAndTheAccountDialog)
{
    openPanel();
    // The panel's 400 by 860 plus a margin of 16 on each side gives 432 by 892.
    frame_.resize(432, 892);
    save("publish-account-panel");

    frame_.resize(900, 640);
    // The frame is now 640 high, so the panel shrinks to 608 to keep its margins: 16 + 608 + 16.
    panel_->setGeometry(16, 16, 400, 608);
    QTest::mouseClick(panel_->addButton(), Qt::LeftButton);
    AccountSelectDialog* dialog = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto found = frame_.findChildren<AccountSelectDialog*>();
        dialog = found.isEmpty() ? nullptr : found.front();
        return dialog != nullptr;
    }));
    // z1 has a record and z3 has none, so the picture shows a change in both directions.
    dialog->setAccountSelected("z1", false);
    dialog->setAccountSelected("z3", true);
    ASSERT_TRUE(test::pumpUntil([&] {
        for (GeneralImage* picture : dialog->findChildren<GeneralImage*>())
            if (picture->phase() != GeneralImage::Phase::loaded)
                return false;
        return true;
    }));
    // The fake clock stands still unless it is advanced, so without this step the barrier would be
    // caught at the start of its fade.
    fakeClock->advance(400); // the barrier's fade
    save("account-select-dialog");
}

TEST_P(AccountPanelScreenshots, TheStatesWithoutAccountsAndWithoutRecords)
{
    PublishIIState state;
    // No path is registered for d1, so the avatar of z1 is borrowed.
    state.platforms = {shownAccount("d1", "douyin", "抖音号", avatar("z1"))};
    state.selectView = panelDocument("doc1");
    bloc_->emit(state);
    panel_ = new PublishAccountPanel(panelDocument("doc1"), bloc_, PublishAccountPanelServices{}, &frame_);
    panel_->setGeometry(16, 16, 400, 600);
    panel_->show();
    frame_.resize(432, 632);
    save("publish-account-panel-no-account");

    // The same panel stays open and follows the bloc: the state gains a Zhihu account but still no
    // record.
    state.platforms.append(shownAccount("z1", "zhihu", "林间小记", avatar("z1")));
    bloc_->emit(state);
    save("publish-account-panel-no-records");

    // The records of the document chosen before, while doc1's are on their way.
    state = panelStateWith(state, {panelRecord("zhihu", "r0", shownAccount("z1", "zhihu", "林间小记", avatar("z1")))});
    // The panel was built for doc1 while the state now names doc0. This mismatch is what stands
    // for loading; no request is held back.
    state.selectView = panelDocument("doc0");
    bloc_->emit(state);
    save("publish-account-panel-loading");
}

INSTANTIATE_TEST_SUITE_P(Modes, AccountPanelScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
