#pragma once
// The settings dialog's own pages: appearance, files, user, upgrade,
// notifications and shortcuts, each known by its SettingsPage name.
#include "core/launch/launch_app_fn.h"
#include "core/user/user_info.h"
#include "records/ref.h"
#include "settings/state/settings_image_cache_cubit.h"
#include "settings/views/settings_icon_picker.h"
#include "settings/views/settings_location_section.h"
#include "settings/views/upgrades_settings_page.h"
#include "shell/composition/settings_contribution.h"

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class DataPathConfig;
class EditorCommandShortcuts;
class NotificationSettingsCubit;
class SettingsUserBloc;

// What the pages are made with.
struct SettingsPagesOptions {
    std::shared_ptr<NotificationSettingsCubit> notifications;
    std::shared_ptr<DataPathConfig> dataPaths;
    // A new user-page state holder for the user.
    std::function<std::shared_ptr<SettingsUserBloc>(const Ref<UserInfo>&)> makeUserBloc;
    // Starts the app anew after a change of the profile.
    LaunchAppFn relaunch;
    std::function<QCoro::Task<>()> clearStoredUser;
    // The upgrades page's check (the app updater's in the app).
    UpgradesSettingsPage::CheckForUpdates checkForUpdates {};
    // Left empty, the app's own are used.
    SettingsImageCacheCubit::FolderFn cacheFolder {};
    SettingsLocationSection::OpenUrl openUrl {};
    SettingsIconPicker::NamesFn iconNames {};
    // The editor's shared commands, for the shortcuts page (no page without).
    std::shared_ptr<EditorCommandShortcuts> editorShortcuts;
};

// The pages; each takes what `resolve` gives at the moment it is built.
std::vector<SettingsPageContribution> settingsDialogPages(std::function<SettingsPagesOptions()> resolve);

} // namespace mofan
