#pragma once
// The settings dialog: its title, the menu of pages on the left and the page
// chosen on the right. It always opens on the appearance page. Each page
// makes its own state holders when it is shown and closes them when another
// page replaces it; the notification settings belong to the launcher run.
#include "core/launch/launch_app_fn.h"
#include "core/user/user_info.h"
#include "records/broadcast.h"
#include "records/ref.h"
#include "settings/models/settings_page.h"
#include "settings/state/settings_image_cache_cubit.h"
#include "settings/views/settings_icon_picker.h"
#include "settings/views/settings_location_section.h"
#include "settings/views/upgrades_settings_page.h"

#include <QFrame>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class AppearanceSettingsCubit;
class DataPathConfig;
class EditorCommandShortcuts;
class GeneralText;
class NotificationSettingsCubit;
class SettingsDialogBloc;
class SettingsMenu;
class SettingsUserBloc;

class SettingsDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 520;

    struct Options {
        Ref<UserInfo> userProfile;
        // Sent initial by the dialog; closed with it.
        std::shared_ptr<SettingsDialogBloc> bloc;
        std::shared_ptr<AppearanceSettingsCubit> appearance;
        std::shared_ptr<NotificationSettingsCubit> notifications;
        std::shared_ptr<DataPathConfig> dataPaths;
        // A new user-page state holder for the user.
        std::function<std::shared_ptr<SettingsUserBloc>(const Ref<UserInfo>&)> makeUserBloc;
        // Starts the app anew after a change of the profile.
        LaunchAppFn relaunch;
        // Closes the dialog and starts the app anew.
        std::function<void()> onSignedOut;
        std::function<QCoro::Task<>()> clearStoredUser;
        // Left empty, the app's own are used.
        SettingsImageCacheCubit::FolderFn cacheFolder {};
        SettingsLocationSection::OpenUrl openUrl {};
        UpgradesSettingsPage::CheckForUpdates checkForUpdates {};
        SettingsIconPicker::NamesFn iconNames {};
        // The editor's shared commands, for the shortcuts page.
        std::shared_ptr<EditorCommandShortcuts> editorShortcuts;
    };

    explicit SettingsDialog(Options options, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    SettingsMenu* menu() const { return menu_; }
    GeneralText* title() const { return title_; }
    // The page shown now (null for a page the dialog does not know).
    QWidget* page() const { return page_; }
    SettingsPage currentPage() const { return shownPage_; }
    void showPage(SettingsPage page);
    // Replaces onSignedOut (for an owner that needs the dialog first).
    void setSignedOut(std::function<void()> onSignedOut) { options_.onSignedOut = std::move(onSignedOut); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render(SettingsPage page);
    QWidget* buildPage(SettingsPage page);

    Options options_;
    Subscription subscription_;
    GeneralText* title_ = nullptr;
    SettingsMenu* menu_ = nullptr;
    QVBoxLayout* pageArea_ = nullptr;
    QWidget* page_ = nullptr;
    SettingsPage shownPage_ = SettingsPage::appearance;
};

} // namespace mofan
