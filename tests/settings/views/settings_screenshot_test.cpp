// Renders every page of the settings dialog to PNG files for a person to look
// at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder),
// light and dark, with the translations of the app.
#include "core/config/asset_path.h"
#include "settings/views/appearance_settings_page.h"
#include "settings/views/files_settings_page.h"
#include "settings/views/settings_dropdown_button.h"
#include "settings/views/settings_image_cache_section.h"
#include "settings/views/upgrades_settings_page.h"
#include "settings/views/user_settings_page.h"
#include "settings/views/shortcut_edit_dialog.h"
#include "settings/views/shortcuts_settings_page.h"
#include "kit/menu/text_action_button.h"

#include <QTest>
#include "settings/views/settings_avatar_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/text/general_text.h"
#include "settings_view_env.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QFile>

using namespace mofan;

namespace {

// Runs each test once per Brightness. The base class builds its usual stage first, and this
// constructor then puts the translations, the theme and the cached file on top of it.
class SettingsScreenshots : public test::SettingsViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    SettingsScreenshots()
    {
        // This is the app-wide instance, which is separate from the localization_ member of the
        // base class and outlives a single test.
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        test::runTask(Localization::instance().initialize(store_));
        Localization::instance().setLocale(AppLocale::zhCN());
        // Replaces the light theme that the base constructor has set with the one of this run.
        frame_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        settings_->setAppVersion(QStringLiteral("1.0.3"));
        // The base constructor has already created the cache folder, without which open() would
        // fail. The size, 3 * 1048576 + 5000 = 3150728 bytes, is a little over 3 MB. The file is
        // closed, and so written out, when it goes out of scope.
        QFile file(QDir(cacheFolder()).filePath("a.png"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3 * 1024 * 1024 + 5000, 'x'));
    }
    ~SettingsScreenshots() override
    {
        // The dialog goes before the folder its files page shows. Setting the pointer to null
        // matters because the base destructor deletes dialog_ too, and deleting null does nothing.
        delete dialog_;
        dialog_ = nullptr;
        QDir(shownDataFolder()).removeRecursively();
    }
    // The data folder the files page shows: under the working folder and
    // emptied first, so its path is the same on every run (a temporary
    // folder's name is not).
    static QString shownDataFolder() { return QDir::current().absoluteFilePath(QStringLiteral("settings-screenshot-data")); }
    // Does what openDialog() of the base class does, but with a data path of its own. The cache
    // folder stays the one in the temporary folder, where the constructor has put the file to be
    // measured.
    SettingsDialog* openDialogOnShownFolder()
    {
        // Removed before it is created, so that files left by a run that broke off do not show up.
        QDir(shownDataFolder()).removeRecursively();
        QDir().mkpath(shownDataFolder());
        SettingsPagesOptions pages = pageOptions();
        pages.dataPaths = std::make_shared<test::FixedDataPath>(shownDataFolder());
        dialog_ = new SettingsDialog(dialogOptions(pages));
        frame_.layout()->addWidget(dialog_);
        test::showActive(&frame_);
        test::processPendingEvents();
        return dialog_;
    }
    // Part of each file name, so that the light and the dark run do not overwrite each other's
    // pictures.
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Delivers pending layout and update events first, so that the picture shows the final
        // state. The name "files" in a dark run gives "settings-files-dark.png". A picture that
        // cannot be saved is reported by EXPECT, and the remaining ones are still made.
        QCoreApplication::sendPostedEvents();
        const QImage shot = frame_.grab().toImage();
        EXPECT_TRUE(shot.save(QDir(test::screenshotDir()).filePath("settings-" + name + "-" + mode() + ".png")));
    }
};

} // namespace

TEST_P(SettingsScreenshots, EveryPage)
{
    openDialogOnShownFolder();
    settle(300);
    page<AppearanceSettingsPage>()->dropdown()->open();
    settle(300);
    save("appearance");
    // Closed again before the page changes, so that the open list is in this one picture only.
    page<AppearanceSettingsPage>()->dropdown()->close();
    settle(300);

    dialog_->showPage(SettingsPage::files);
    // Reaches the moment of the first measure; the path and the size then arrive in their own time
    // and are awaited, so that neither is missing from the picture.
    settle(SettingsImageCacheCubit::kFirstMeasureDelayMs);
    auto* files = page<FilesSettingsPage>();
    ASSERT_TRUE(test::pumpUntil([&] { return !files->location()->isWaiting() && files->cache()->sizeText()->isVisible(); }));
    test::pointerEnters(files->location()->pathView());
    settle();
    save("files");

    dialog_->showPage(SettingsPage::user);
    settle();
    test::pointerEnters(page<UserSettingsPage>()->avatarButton()->face());
    settle(400);
    save("user");
    page<UserSettingsPage>()->openIconPicker();
    // The picker over the avatar takes the pointer from it.
    test::pointerLeaves(page<UserSettingsPage>()->avatarButton()->face());
    settle(400);
    // The icons load in the background, and a picture taken too early would show the picker still
    // loading.
    ASSERT_TRUE(test::pumpUntil([&] { return !page<UserSettingsPage>()->iconPicker()->isLoading(); }));
    settle(400);
    save("user-icon-picker");
    // The picker is modal, so it is closed before the dialog moves on to the next page.
    closeModalDialog(page<UserSettingsPage>()->iconPicker());
    settle(400);

    dialog_->showPage(SettingsPage::upgrade);
    settle();
    save("upgrades");
    // A check that found a newer version: the line under the button and the
    // hint that offers it.
    updateFeed_.serve({{"1.10.0", "https://dl.example.com/mofan-1.10.0.exe"}});
    QTest::mouseClick(page<UpgradesSettingsPage>()->checkButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return !page<UpgradesSettingsPage>()->checkResult()->text().isEmpty(); }));
    settle(400);
    save("upgrades-newer");
    // The hint is a window of its own and not part of frame_, so save() would miss it and it is
    // grabbed separately.
    UpdateHintDialog* hint = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<UpdateHintDialog*>(w); shown && shown->isVisible())
            hint = shown;
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->grab().toImage().save(QDir(test::screenshotDir()).filePath("update-hint-" + mode() + ".png")));
    // Closes the hint without taking the offer, so that it is gone before the next page.
    hint->reject();
    settle(400);

    dialog_->showPage(SettingsPage::notifications);
    settle();
    save("notifications");

    dialog_->showPage(SettingsPage::shortcuts);
    settle();
    auto* shortcuts = page<ShortcutsSettingsPage>();
    ASSERT_TRUE(test::pumpUntil([&] { return !shortcuts->isWaiting(); }));
    settle();
    save("shortcuts");
    shortcuts->bindingButton("toggle bold")->click();
    settle(400);
    // Unlike the update hint, this dialog is found among the children of frame_, so save() catches
    // it.
    auto* edit = frame_.findChild<ShortcutEditDialog*>();
    ASSERT_TRUE(edit);
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    save("shortcuts-conflict");
}

// The function gives the runs readable names, ending in "/light" and "/dark" instead of an index.
INSTANTIATE_TEST_SUITE_P(Modes, SettingsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });
