/*
 * Keeps the notification flag, shows it through emitted states and stores each change. The load
 * fills the settings and then completes the ready signal; toggles wait for that signal, so they
 * flip the stored value and not the default.
 */
#include "settings/state/notification_settings_cubit.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"

namespace mofan {

NotificationSettingsCubit::NotificationSettingsCubit(std::shared_ptr<KeyValueStore> store)
    : Cubit(NotificationSettingsState{}), store_(std::move(store))
{
}

std::shared_ptr<NotificationSettingsCubit> NotificationSettingsCubit::create(std::shared_ptr<KeyValueStore> store)
{
    auto cubit = std::make_shared<NotificationSettingsCubit>(std::move(store));
    // Started after make_shared, so a shared owner already exists when the load asks to be kept
    // alive.
    runDetached(cubit->load());
    return cubit;
}

QCoro::Task<> NotificationSettingsCubit::load()
{
    auto self = keepAlive();
    // The read falls back to the defaults on any stored text, so readiness
    // always completes.
    settings_ = co_await loadNotificationSettings(store_);
    if (!isClosed())
        emit(NotificationSettingsState{settings_.notificationsEnabled});
    // Completes even when the cubit is closed, so that waiting toggles wake and leave through
    // their own check.
    ready_.complete();
}

QCoro::Task<> NotificationSettingsCubit::toggleNotifications()
{
    auto self = keepAlive();
    co_await ready_;
    if (isClosed())
        co_return;
    settings_.notificationsEnabled = !settings_.notificationsEnabled;
    emit(NotificationSettingsState{settings_.notificationsEnabled});
    // Fixed before the wait, so another toggle during the save does not change what this one
    // writes.
    const NotificationSettings toSave = settings_;
    const Result<bool> saved = co_await saveNotificationSettings(store_, toSave);
    if (saved.isLeft())
        logError(QStringLiteral("Failed to save the notification settings"), saved.failure().msg);
}

} // namespace mofan
