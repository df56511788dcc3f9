/*
 * Offers every SettingsPage value as a contribution made of its name and a builder. Listing the
 * pages creates no widget: a builder calls resolve() when it is run and passes the result to
 * buildSettingsPage(), which picks the widget class. A builder can return null, so its caller has
 * to cope with a page that is not there.
 */
#include "settings/views/settings_pages.h"

#include "settings/models/settings_page.h"
#include "settings/services/shortcuts_store.h"
#include "settings/state/shortcuts_cubit.h"
#include "settings/views/appearance_settings_page.h"
#include "settings/views/files_settings_page.h"
#include "settings/views/notification_settings_page.h"
#include "settings/views/shortcuts_settings_page.h"
#include "settings/views/user_settings_page.h"

namespace mofan {

namespace {

// No parent is passed to the new page, so the caller has to take ownership of it.
QWidget* buildSettingsPage(SettingsPage page, const SettingsPagesOptions& options, const SettingsPageContext& context)
{
    switch (page) {
    case SettingsPage::appearance:
        return new AppearanceSettingsPage(context.appearance);
    case SettingsPage::files:
        return new FilesSettingsPage({.paths = options.dataPaths,
                                      .cacheFolder = options.cacheFolder,
                                      .openUrl = options.openUrl});
    case SettingsPage::user:
        // Without a makeUserBloc function the page is given a null bloc.
        return new UserSettingsPage({.profile = context.profile,
                                     .bloc = options.makeUserBloc ? options.makeUserBloc(context.profile) : nullptr,
                                     .relaunch = options.relaunch,
                                     .onSignedOut = context.signedOut,
                                     .clearStoredUser = options.clearStoredUser,
                                     .iconNames = options.iconNames});
    case SettingsPage::notifications:
        return new NotificationSettingsPage(options.notifications);
    case SettingsPage::shortcuts:
        if (!options.editorShortcuts)
            return nullptr;
        // Each build makes a fresh store and cubit, while the data paths and the editor's commands
        // are shared.
        return new ShortcutsSettingsPage(
            ShortcutsCubit::create(std::make_shared<ShortcutsStore>(options.dataPaths), options.editorShortcuts));
    case SettingsPage::upgrade:
        return new UpgradesSettingsPage(options.checkForUpdates);
    }
    // Reached when the value matches none of the cases above.
    return nullptr;
}

} // namespace

std::vector<SettingsPageContribution> settingsDialogPages(std::function<SettingsPagesOptions()> resolve)
{
    std::vector<SettingsPageContribution> pages;
    for (const SettingsPage page : enumValues<SettingsPage>())
        pages.push_back({enumName(page), [page, resolve](const SettingsPageContext& context) {
                             // resolve() runs on every build, so a page opened later sees the
                             // options of that moment, not those from when the list was made.
                             return buildSettingsPage(page, resolve(), context);
                         }});
    return pages;
}

} // namespace mofan
