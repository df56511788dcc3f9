/*
 * Sets the whole stage up in the constructor, so a test only has to open the dialog. Control runs
 * from openDialog() through dialogOptions() to pageOptions(), which turn the members into
 * callbacks and shared state for the dialog; a test that wants a different part swaps the member
 * or the option before the dialog is built. What the pages do to the outside world ends in shared
 * counters and lists that the test reads. Time moves only by settle(), which also runs the events
 * that have become due.
 */
#pragma once
// The settings views' stage: the loopback API with a signed-in user and the
// update feed, a fake clock, a themed window, the app-wide appearance and notification settings
// on a store of the test's own, a data folder and an image cache folder in a
// temporary folder, and a dialog built from them.
#include "core/account/user_repository.h"
#include "core/launch/data_path_config.h"
#include "core/storage/preferences_key_value_store.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "settings/state/notification_settings_cubit.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/state/settings_user_bloc.h"
#include "settings/views/settings_dialog.h"
#include "settings/views/settings_pages.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/update_feed_stage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace mofan::test {

// The data folder is a fixed folder.
class FixedDataPath : public DataPathConfig {
public:
    // The first argument of the base is null, which is enough here because dataPath() answers from
    // path_ alone.
    explicit FixedDataPath(QString path) : DataPathConfig(nullptr, Environment::unitTest), path_(std::move(path)) {}
    QCoro::Task<QString> dataPath() override { co_return path_; }

private:
    QString path_;
};

// ApiEnv is a base class, so server_ exists before the members below are made and updateFeed_ can
// be built on it.
class SettingsViewEnv : public WithFakeClock, protected ApiEnv {
protected:
    SettingsViewEnv()
    {
        // The same user appears three times, as the signed-in one, as the server's answer and as
        // the profile below. They have to agree, or a fetched profile would change the name under
        // a test.
        Json user{{"uuid", "u-1"}, {"username", "墨帆作者"}, {"icon_url", ""}, {"token", "t-1"}};
        signIn(user);
        server_.replyJson("GET", "/api/v1/get-user", ok(user));
        server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
        UserInfo profile;
        profile.uuid = QStringLiteral("u-1");
        profile.username = QStringLiteral("墨帆作者");
        profile_ = makeRef<UserInfo>(profile);
        appearance_ = AppearanceSettingsCubit::create(BuiltInTheme::defaultTheme(), AppearanceSettings{}, store_,
                                                      localization_);
        // Starts reading its stored flag in the background; ready() tells when that is done.
        notifications_ = NotificationSettingsCubit::create(store_);
        QDir(data_.path()).mkpath(QStringLiteral("cache"));
        frame_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        frame_.resize(SettingsDialog::kWidth + 40, SettingsDialog::kHeight + 40);
        // A layout made with a parent widget installs itself there. openDialog() relies on it,
        // since frame_.layout() would otherwise be null.
        new QVBoxLayout(&frame_);
    }
    ~SettingsViewEnv() override
    {
        // The dialog goes first because its pages use the two cubits. Events posted by the closing
        // are run while the members still exist.
        delete dialog_;
        appearance_->close();
        notifications_->close();
        processPendingEvents();
    }

    QString cacheFolder() const { return QDir(data_.path()).filePath(QStringLiteral("cache")); }

    // What the dialog's pages are made with: the test's folders, the app
    // updater's check, a fixed link opener, and counters.
    SettingsPagesOptions pageOptions()
    {
        SettingsPagesOptions options;
        options.notifications = notifications_;
        options.dataPaths = std::make_shared<FixedDataPath>(data_.path());
        options.editorShortcuts = std::make_shared<EditorCommandShortcuts>(KeyPlatform::windowsLinux);
        options.makeUserBloc = [](const Ref<UserInfo>& user) { return std::make_shared<SettingsUserBloc>(user, std::make_shared<UserRepository>()); };
        // Copied to a local so that the lambda shares the counter instead of capturing this; a
        // late call then still has a valid counter.
        auto launches = launches_;
        options.relaunch = [launches]() -> QCoro::Task<> {
            ++*launches;
            co_return;
        };
        options.clearStoredUser = [] { return UserRepository().clearStoredUser(); };
        const QString cache = cacheFolder();
        options.cacheFolder = [cache]() -> QCoro::Task<QString> { co_return cache; };
        auto opened = opened_;
        // Returns true to report the link as opened, while the URL is only noted down.
        options.openUrl = [opened](const QUrl& url) {
            opened->append(url);
            return true;
        };
        options.checkForUpdates = [] { return triggerUpdateCheck(); };
        return options;
    }

    SettingsDialog::Options dialogOptions(SettingsPagesOptions pages)
    {
        SettingsDialog::Options options;
        options.userProfile = profile_;
        options.bloc = std::make_shared<SettingsDialogBloc>(profile_);
        options.appearance = appearance_;
        auto signedOut = signedOut_;
        options.onSignedOut = [signedOut] { ++*signedOut; };
        // The options are captured by value, because the factory is called whenever a page is
        // needed, long after the argument is gone.
        options.pages = settingsDialogPages([pages] { return pages; });
        return options;
    }
    SettingsDialog::Options dialogOptions() { return dialogOptions(pageOptions()); }

    // The layout makes frame_ the dialog's parent. Meant for one call per test, since dialog_
    // remembers only the latest.
    SettingsDialog* openDialog()
    {
        dialog_ = new SettingsDialog(dialogOptions());
        frame_.layout()->addWidget(dialog_);
        showActive(&frame_);
        processPendingEvents();
        return dialog_;
    }

    // Null when no dialog is open or another page is showing, so a test uses it both to reach a
    // page and to check which one is current. The pointer holds only until the dialog replaces the
    // page.
    template <class Page>
    Page* page() const
    {
        return dialog_ ? qobject_cast<Page*>(dialog_->page()) : nullptr;
    }

    QStringList visibleToasts() const
    {
        // Toasts that are hidden but not yet deleted are left out.
        QStringList out;
        for (auto* t : frame_.findChildren<Toast*>())
            if (t->isVisible())
                out << t->message();
        return out;
    }

    void settle(qint64 ms = 0)
    {
        // The clock moves first, so that timers falling due are handled by the event pass after
        // it.
        advance(ms);
        processPendingEvents();
    }

    // Declared first and therefore destroyed last, so the folder is removed only after everything
    // that may use it.
    QTemporaryDir data_;
    std::shared_ptr<KeyValueStore> store_ = std::make_shared<PreferencesKeyValueStore>();
    Localization localization_;
    Ref<UserInfo> profile_;
    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    std::shared_ptr<NotificationSettingsCubit> notifications_;
    // The app updater reads the feed on the loopback server.
    UpdateFeedStage updateFeed_ {server_};
    ThemedFrame frame_;
    // Belongs to frame_ once it is in the layout, but the destructor deletes it earlier to keep
    // the order right.
    SettingsDialog* dialog_ = nullptr;
    std::shared_ptr<int> launches_ = std::make_shared<int>(0);
    std::shared_ptr<int> signedOut_ = std::make_shared<int>(0);
    std::shared_ptr<QList<QUrl>> opened_ = std::make_shared<QList<QUrl>>();
};

} // namespace mofan::test
