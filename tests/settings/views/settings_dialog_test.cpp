/*
 * Drives the settings dialog through its real widgets: a test opens it with openDialog(), clicks
 * entries, switches and buttons, and then checks both what is shown and what lies behind it, such
 * as the stored record, the cubit's state, the files on disk or the requests at the loopback
 * server. Time is a fake clock moved by settle(), while work that ends on its own, like file,
 * store and network access, is awaited with pumpUntil(). Where the order of events matters, a test
 * holds one side back, by a gated store or a gated server reply, and lets it go at a chosen point.
 */
#include "settings/views/settings_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/popover/anchored_popover.h"
#include "records/json_read.h"
#include "records/one_shot.h"
#include "kit/menu/icon_text_button.h"
#include "kit/menu/text_action_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "settings/views/appearance_settings_page.h"
#include "settings/views/files_settings_page.h"
#include "settings/views/notification_settings_page.h"
#include "settings/views/settings_dropdown_button.h"
#include "settings/views/settings_image_cache_section.h"
#include "settings/views/settings_menu.h"
#include "settings/views/settings_row.h"
#include "settings/views/upgrades_settings_page.h"
#include "settings/views/user_settings_page.h"
#include "settings_view_env.h"
#include "support/reply_gate.h"
#include "shell/dialogs/update_hint_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <atomic>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::runTask;

namespace {

// Adds access to the stored appearance record and the steps for picking a theme mode. The helpers
// look the page up anew by page<>() instead of keeping a pointer, because a page dies when the
// dialog switches to another.
class SettingsDialogTest : public test::SettingsViewEnv {
protected:
    // The appearance record as stored, "<missing>" before any save.
    QString storedAppearance()
    {
        // runTask() pumps until the read has ended. A read that gives no value becomes a text that
        // no saved record can equal, so a test can tell "nothing was saved" from "something was".
        auto read = runTask(store_->read(QStringLiteral("settings.appearance")));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    QString storedThemeMode()
    {
        // Without a parsed record or without a themeMode in it the result is a null QString, which
        // equals no mode name such as "Dark".
        const auto json = parseJson(storedAppearance().toUtf8());
        return json && json->contains("themeMode") ? QString::fromStdString(json->at("themeMode").get<std::string>())
                                                    : QString();
    }
    void writeFile(const QString& path, qint64 bytes)
    {
        // QFile::open() creates a file but no folders, so the parent of a path like "sub/b.png"
        // has to exist first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Filler bytes are enough, since the tests look at sizes and at whether the file exists.
        file.write(QByteArray(bytes, 'x'));
    }
    // Needs the appearance page to be the current one. A failing ASSERT leaves only this helper
    // and not the calling test, which then goes on and fails at its own checks.
    void chooseMode(ThemeMode mode)
    {
        auto* appearance = page<AppearanceSettingsPage>();
        ASSERT_TRUE(appearance);
        appearance->dropdown()->open();
        // Moves the fake clock by 300 ms, so that the popover has had its time to open before the
        // option in it is looked up and clicked.
        settle(300);
        // Options are found by object name, "themeMode." followed by the enum name, so this lookup
        // depends on neither their order nor their label.
        auto* option = appearance->dropdown()->popover()->panel()->findChild<IconTextButton*>(
            QStringLiteral("themeMode.") + enumName(mode));
        ASSERT_TRUE(option);
        QTest::mouseClick(option, Qt::LeftButton);
        settle(300);
    }
    void waitForStoredWrites()
    {
        // Saves run in the background: a read queued behind them sees them.
        settle();
        (void)storedAppearance();
        // Whatever was posted to the event loop while the read ran is handled before the caller
        // looks at the widgets.
        settle();
    }
};

// The preferences whose reads wait until the test lets them through.
class GatedStore : public PreferencesKeyValueStore {
public:
    // Only reads are held; writes and removals go straight to the base class. The key is taken by
    // value because the coroutine is suspended at the gate, and a reference could be dangling by
    // the time it resumes.
    QCoro::Task<Result<QString>> read(QString key) override
    {
        co_await gate;
        co_return co_await PreferencesKeyValueStore::read(key);
    }
    // Every read stays suspended until a test calls complete() on it.
    OneShot<> gate;
};

} // namespace

TEST_F(SettingsDialogTest, OpensOnAppearanceAndTheMenuSwitchesPagesClosingTheOldPagesHolders)
{
    openDialog();
    auto* menu = dialog_->menu();
    EXPECT_EQ(menu->pages(), (QList<SettingsPage>{SettingsPage::appearance, SettingsPage::files, SettingsPage::user,
                                                  SettingsPage::upgrade, SettingsPage::notifications,
                                                  SettingsPage::shortcuts}));
    // The expected texts are translation keys, so rewording a translation does not break these
    // checks, but renaming a key does.
    EXPECT_EQ(dialog_->title()->text(), "settings.title");
    EXPECT_EQ(menu->label(SettingsPage::upgrade), "settings.menu.upgrades");
    EXPECT_TRUE(page<AppearanceSettingsPage>());
    EXPECT_TRUE(menu->isHighlighted(SettingsPage::appearance));
    EXPECT_FALSE(menu->isHighlighted(SettingsPage::files));

    QTest::mouseClick(menu->entry(SettingsPage::files), Qt::LeftButton);
    settle();
    auto* files = page<FilesSettingsPage>();
    ASSERT_TRUE(files);
    EXPECT_TRUE(menu->isHighlighted(SettingsPage::files));
    EXPECT_FALSE(menu->isHighlighted(SettingsPage::appearance));
    // Holding the cubit by shared_ptr keeps it alive after its page has been deleted, so that
    // isClosed() can still be asked at the end of the test.
    const std::shared_ptr<SettingsImageCacheCubit> cache = files->cache()->cubit();

    // The current page again changes nothing.
    QTest::mouseClick(menu->entry(SettingsPage::files), Qt::LeftButton);
    settle();
    // The same pointer and a cubit that is still open show together that the page was kept and not
    // built a second time.
    EXPECT_EQ(page<FilesSettingsPage>(), files);
    EXPECT_FALSE(cache->isClosed());

    struct Case {
        SettingsPage page;
        const char* shown;
    };
    // The first case leaves the files page, which closes its cubit, and the last one returns to
    // the page the dialog opened on. Class names are compared because qobject_cast would also
    // accept a subclass; metaObject() gives them with their namespace.
    const Case cases[] = {
        {SettingsPage::user, "mofan::UserSettingsPage"},
        {SettingsPage::upgrade, "mofan::UpgradesSettingsPage"},
        {SettingsPage::notifications, "mofan::NotificationSettingsPage"},
        {SettingsPage::shortcuts, "mofan::ShortcutsSettingsPage"},
        {SettingsPage::appearance, "mofan::AppearanceSettingsPage"},
    };
    for (const Case& c : cases) {
        dialog_->showPage(c.page);
        settle();
        EXPECT_STREQ(dialog_->page()->metaObject()->className(), c.shown) << enumName(c.page).toStdString();
    }
    EXPECT_TRUE(cache->isClosed()) << "a replaced page closes what it made";
}

TEST_F(SettingsDialogTest, ChoosingTheCurrentModeSavesNothingAndResetSavesSystemEvenWhenSet)
{
    // With no record in the store, any record found later must come from a click in this test.
    runTask(store_->remove(QStringLiteral("settings.appearance")));
    openDialog();
    auto* appearance = page<AppearanceSettingsPage>();
    ASSERT_TRUE(appearance);
    EXPECT_EQ(appearance->row()->title()->text(), "settings.appearance.themeMode.label");
    EXPECT_EQ(appearance->row()->description()->text(),
              "settings.files.change settings.appearance.themeMode.label : Ctrl+Shift+L");
    EXPECT_EQ(appearance->dropdown()->button()->label()->text(), "settings.appearance.themeMode.system");

    chooseMode(ThemeMode::system);
    waitForStoredWrites();
    EXPECT_EQ(storedAppearance(), "<missing>") << "the mode already set";
    // The popover closes after a choice even when the choice changed nothing.
    EXPECT_FALSE(page<AppearanceSettingsPage>()->dropdown()->popover()->isOpen());

    chooseMode(ThemeMode::dark);
    waitForStoredWrites();
    EXPECT_EQ(appearance_->state().themeMode, ThemeMode::dark);
    EXPECT_EQ(storedThemeMode(), "Dark");
    EXPECT_EQ(page<AppearanceSettingsPage>()->dropdown()->button()->label()->text(),
              "settings.appearance.themeMode.dark");

    // The first pass resets from dark, the second while system is already set. The record is
    // removed before each pass, so "System" can only have been written by that pass's click. This
    // is where reset differs from the drop-down, which saves nothing for the current mode.
    for (int i = 0; i < 2; ++i) {
        runTask(store_->remove(QStringLiteral("settings.appearance")));
        auto* reset = page<AppearanceSettingsPage>()->row()->resetButton();
        ASSERT_TRUE(reset);
        EXPECT_EQ(reset->tooltip()->message(), "settings.appearance.resetSetting");
        QTest::mouseClick(reset->button(), Qt::LeftButton);
        waitForStoredWrites();
        EXPECT_EQ(appearance_->state().themeMode, ThemeMode::system);
        EXPECT_EQ(storedThemeMode(), "System") << "reset number " << i + 1;
    }
}

TEST_F(SettingsDialogTest, FilesPageCopiesThePathOpensTheFolderAndClearsTheCacheOnceMeasured)
{
    // Together 1024 + 512 = 1536 bytes, which is 1.5 times 1024 and shows as "1.50 KB" below. The
    // second file lies in a subfolder, so the sum also proves that the measure goes into
    // subfolders.
    writeFile(QDir(cacheFolder()).filePath("a.png"), 1024);
    writeFile(QDir(cacheFolder()).filePath("sub/b.png"), 512);
    openDialog();
    dialog_->showPage(SettingsPage::files);
    settle();
    auto* files = page<FilesSettingsPage>();
    ASSERT_TRUE(files);
    // The path comes from an asynchronous call, so the location row is waiting at first and its
    // text means nothing until then.
    ASSERT_TRUE(test::pumpUntil([&] { return !files->location()->isWaiting(); }));
    EXPECT_EQ(files->location()->pathText()->text(), data_.path());

    QTest::mouseClick(files->location()->pathView(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), data_.path());
    EXPECT_EQ(visibleToasts(), QStringList{"settings.files.pathCopiedSnackbar"});
    // The opener given in pageOptions() only records the URL in opened_, so no file manager starts
    // during the test.
    files->location()->openFolder();
    EXPECT_EQ(*opened_, QList<QUrl>{QUrl::fromLocalFile(data_.path())});

    // Measured a second after the section opened; clearing before does nothing.
    SettingsImageCacheSection* cache = files->cache();
    EXPECT_TRUE(cache->spinner()->isVisible());
    QTest::mouseClick(cache->clearButton(), Qt::LeftButton);
    // Stops one millisecond short of the first measure. The state must still be the initial one
    // and a.png must still be there, which proves that the early click on the clear button had no
    // effect; settle(1) then reaches the delay exactly.
    settle(SettingsImageCacheCubit::kFirstMeasureDelayMs - 1);
    EXPECT_TRUE(cache->cubit()->state().is<SettingsImageCacheStateInitial>());
    EXPECT_TRUE(QFile::exists(QDir(cacheFolder()).filePath("a.png")));
    settle(1);
    // The clock only starts the measure. Its result arrives through the event loop at a time of
    // its own, hence the wait.
    ASSERT_TRUE(test::pumpUntil([&] { return cache->sizeText()->isVisible(); }));
    EXPECT_EQ(cache->sizeText()->text(), "1.50 KB");
    EXPECT_FALSE(cache->spinner()->isVisible());

    QTest::mouseClick(cache->clearButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return cache->sizeText()->text() == "0B"; }));
    EXPECT_TRUE(QDir(cacheFolder()).exists()) << "the folder itself stays";
    // isEmpty() counts folders as entries too, so "sub" has to be gone along with the files.
    EXPECT_TRUE(QDir(cacheFolder()).isEmpty());
}

TEST_F(SettingsDialogTest, AMissingImageCacheFolderCountsAsEmpty)
{
    // The fixture's constructor creates this folder, so the missing case has to be made by hand
    // before the dialog opens.
    QDir(cacheFolder()).removeRecursively();
    openDialog();
    dialog_->showPage(SettingsPage::files);
    settle(SettingsImageCacheCubit::kFirstMeasureDelayMs);
    auto* cache = page<FilesSettingsPage>()->cache();
    ASSERT_TRUE(test::pumpUntil([&] { return cache->sizeText()->isVisible(); }));
    EXPECT_EQ(cache->sizeText()->text(), "0B");
    // Clearing a folder that does not exist must leave the size at "0B" as well.
    QTest::mouseClick(cache->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(cache->sizeText()->text(), "0B");
}

TEST_F(SettingsDialogTest, NotificationSwitchIsOnByDefaultAndAFlipIsStored)
{
    openDialog();
    dialog_->showPage(SettingsPage::notifications);
    settle();
    auto* notifications = page<NotificationSettingsPage>();
    ASSERT_TRUE(notifications);
    // The switch follows the stored flag, which is read in the background; ready() completes once
    // that read is done.
    ASSERT_TRUE(test::pumpUntil([&] { return notifications_->ready().isCompleted(); }));
    EXPECT_EQ(notifications->row()->title()->text(), "settings.notifications.enableNotifications.label");
    EXPECT_FALSE(notifications->row()->resetButton());
    EXPECT_TRUE(notifications->toggle()->isOn());

    QTest::mouseClick(notifications->toggle(), Qt::LeftButton);
    // The save runs in the background, so the store is read again and again until the record
    // appears. Comparing the whole JSON text pins the field name and the format along with the
    // value.
    ASSERT_TRUE(test::pumpUntil([&] {
        auto read = runTask(store_->read(QStringLiteral("settings.notifications")));
        return read.isRight() && read.value() == R"({"notificationsEnabled":false})";
    }));
    EXPECT_FALSE(notifications->toggle()->isOn());
    EXPECT_FALSE(notifications_->state().isNotificationsEnabled);
}

TEST_F(SettingsDialogTest, UpgradesPageShowsTheVersionAsBetaAndWhatACheckFound)
{
    settings_->setAppVersion(QStringLiteral("1.4.2"));
    openDialog();
    dialog_->showPage(SettingsPage::upgrade);
    settle();
    auto* upgrades = page<UpgradesSettingsPage>();
    ASSERT_TRUE(upgrades);
    EXPECT_EQ(upgrades->version()->text(), "settings.upgrades.clientVersion 1.4.2-beta");
    EXPECT_EQ(UpgradesSettingsPage::versionLine(QString()), "settings.upgrades.clientVersion: Error");
    EXPECT_FALSE(upgrades->logo()->pixmap().isNull());
    EXPECT_TRUE(upgrades->checkResult()->text().isEmpty()) << "nothing before a check";

    // The feed check compares against the version the update stage reports, so "the same" is built
    // from that one and not from the 1.4.2 set above, which is only for display here.
    const std::string installed = test::UpdateFeedStage::installedVersion().toStdString();
    struct Case {
        const char* name;
        std::optional<std::string> version; // none: the feed fails
        QString line;
        bool offered;
    };
    // All cases run on one page, and each expects a line unlike the one before it, so the wait for
    // the text cannot be met by the previous result. The offered case comes first: the later ones,
    // which expect no hint, also prove that its dialog has gone.
    const Case cases[] = {
        {"newer", "999.0.0", i18n("settings.upgrades.updateAvailable") + QStringLiteral(":999.0.0"), true},
        {"the same", installed, i18n("settings.upgrades.upToDate"), false},
        {"failed", std::nullopt, QStringLiteral("Trigger update failed: The update feed answered HTTP 500"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.version)
            updateFeed_.serve({{*c.version, "https://dl.example.com/mofan-" + *c.version + ".exe"}});
        else
            updateFeed_.serveReply(test::Reply::empty(500));
        // The server's count is not reset between cases. Taking it before the click makes the wait
        // below stand for this case's own request.
        const std::size_t before = updateFeed_.feedRequests();
        QTest::mouseClick(upgrades->checkButton(), Qt::LeftButton);
        ASSERT_TRUE(server_.waitForRequestsTo(test::UpdateFeedStage::kPath, before + 1));
        ASSERT_TRUE(test::pumpUntil([&] { return upgrades->checkResult()->text() == c.line; }))
            << upgrades->checkResult()->text().toStdString();
        QList<UpdateHintDialog*> hints;
        // The hint is a window of its own, so it is searched among the top-level widgets; hidden
        // ones are skipped.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* hint = qobject_cast<UpdateHintDialog*>(w); hint && hint->isVisible())
                hints << hint;
        if (!c.offered) {
            EXPECT_TRUE(hints.isEmpty());
            continue;
        }
        // The newer version is offered; "update now" opens its download.
        ASSERT_EQ(hints.size(), 1);
        EXPECT_EQ(hints.first()->contentText(), c.line);
        QTest::mouseClick(hints.first()->updateNowButton(), Qt::LeftButton);
        // The stage records the URL to be opened, and the list holds just the download of the
        // version offered.
        ASSERT_TRUE(test::pumpUntil([&] { return !updateFeed_.opened().isEmpty(); }));
        EXPECT_EQ(updateFeed_.opened(), QList<QUrl>{QUrl(QStringLiteral("https://dl.example.com/mofan-999.0.0.exe"))});
        settle();
    }
}

TEST_F(SettingsDialogTest, OfTwoChecksInARowOnlyTheLatersOutcomeIsShown)
{
    // The first check's feed is slow and fails; the second finds the installed version.
    const std::string installed = test::UpdateFeedStage::installedVersion().toStdString();
    const std::string upToDate = test::appcastText({{installed, "https://dl.example.com/mofan.exe"}});
    // The handler keeps copies of these pointers, because server_ belongs to the fixture and
    // outlives the locals of this test. The counter is atomic because requests are handled off the
    // test's thread and two of them overlap here.
    auto gate = std::make_shared<test::ReplyGate>();
    auto asked = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", test::UpdateFeedStage::kPath, [gate, asked, upToDate](const test::RecordedRequest&) {
        // Requests are numbered as they arrive: number 1 blocks in the handler until the gate
        // opens and then gets the 500, while number 2 is answered at once.
        if (++*asked == 1) {
            gate->wait();
            return test::Reply::empty(500);
        }
        return test::Reply::text(upToDate, 200, "application/rss+xml; charset=utf-8");
    });
    auto ended = std::make_shared<int>(0);
    // Counts the checks whose outcome the page has been handed.
    struct UpgradeCheckEnded {
        explicit UpgradeCheckEnded(std::shared_ptr<int> count) : count_(std::move(count)) {}
        // Counting in the destructor covers every way a check can end, an exception included.
        ~UpgradeCheckEnded() { ++*count_; }
        std::shared_ptr<int> count_;
    };
    UpgradesSettingsPage::CheckForUpdates check = [ended]() -> QCoro::Task<UpdateCheck> {
        // This local holds its own copy of the pointer in the coroutine frame, so the count does
        // not rely on the lambda's capture once the task is suspended.
        const UpgradeCheckEnded counted(ended);
        co_return co_await triggerUpdateCheck();
    };
    UpgradesSettingsPage upgrades(check);
    upgrades.show();
    QTest::mouseClick(upgrades.checkButton(), Qt::LeftButton);
    // The first request must have arrived before the second click. Otherwise the second check
    // could be request number 1 and be the one that is held and fails.
    ASSERT_TRUE(server_.waitForRequestsTo(test::UpdateFeedStage::kPath, 1));
    QTest::mouseClick(upgrades.checkButton(), Qt::LeftButton);
    const QString shown = i18n("settings.upgrades.upToDate");
    ASSERT_TRUE(test::pumpUntil([&] { return upgrades.checkResult()->text() == shown; }));
    // Only now does the first check fail, after the second one's result is already on screen.
    gate->open();
    ASSERT_TRUE(test::pumpUntil([&] { return *ended == 2; }));
    // The count reaches 2 while the check's locals are destroyed, which comes before the awaiting
    // page is resumed, so pending events are run before the text is checked.
    processPendingEvents();
    EXPECT_EQ(upgrades.checkResult()->text(), shown) << "the earlier failure is not shown over it";
}

TEST_F(SettingsDialogTest, TwoFlipsBeforeTheStoredFlagIsReadApplyInOrder)
{
    const QString key = QString::fromLatin1(NotificationSettings::kStorageKey);
    // Stored as off, the opposite of the default, so that the order of the read and the flips
    // shows in the result.
    runTask(store_->write(key, R"({"notificationsEnabled":false})"));
    auto gated = std::make_shared<GatedStore>();
    // The fixture's cubit is replaced before openDialog(), because pageOptions() hands over
    // whatever notifications_ holds at that moment. The fixture's destructor later closes the new
    // one.
    notifications_->close();
    notifications_ = NotificationSettingsCubit::create(gated);
    ASSERT_FALSE(notifications_->ready().isCompleted());
    std::vector<bool> shown;
    auto subscription =
        notifications_->listen([&](const NotificationSettingsState& s) { shown.push_back(s.isNotificationsEnabled); });
    openDialog();
    dialog_->showPage(SettingsPage::notifications);
    // The local variable hides the member template of the same name, hence this->.
    auto* page = this->page<NotificationSettingsPage>();
    ASSERT_TRUE(page);
    // Both before the stored flag has been read.
    page->toggle()->click();
    page->toggle()->click();
    settle();
    EXPECT_TRUE(shown.empty()) << "nothing before the read";
    // Lets the read finish, after which the waiting flips apply to the stored value: off, then on,
    // then off. Had they been applied to the default first, the listener would have seen on and
    // off the other way round and the stored value last.
    gated->gate.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return notifications_->ready().isCompleted(); }));
    // off (stored), on, off again; each flip written after the one before.
    ASSERT_TRUE(test::pumpUntil([&] {
        auto read = runTask(store_->read(key));
        return read.isRight() && read.value() == R"({"notificationsEnabled":false})" && !page->toggle()->isOn();
    }));
    settle();
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(runTask(store_->read(key)).value(), R"({"notificationsEnabled":false})");
}
