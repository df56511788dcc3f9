#pragma once
// Holds whether notifications are enabled. It reads the stored flag as soon as
// it is made; a toggle waits for that read, so flips made before it ended are
// applied, in order, to the stored value rather than lost.
#include <QCoro/QCoroTask>
#include <memory>

#include "core/state/cubit.h"
#include "records/one_shot.h"
#include "records/record.h"
#include "settings/models/notification_settings.h"

namespace mofan {

class KeyValueStore;

struct NotificationSettingsState {
    bool isNotificationsEnabled = true;
};
MOFAN_RECORD(NotificationSettingsState, isNotificationsEnabled)

class NotificationSettingsCubit : public Cubit<NotificationSettingsState> {
public:
    // Made, with the stored flag being read at once.
    static std::shared_ptr<NotificationSettingsCubit> create(std::shared_ptr<KeyValueStore> store);

    explicit NotificationSettingsCubit(std::shared_ptr<KeyValueStore> store);

    // Flips the flag, shows it, then stores it; a failed save is logged and
    // the shown flag stays.
    QCoro::Task<> toggleNotifications();

    // Completes once the stored flag has been read (whatever it held).
    const OneShot<>& ready() const { return ready_; }
    const NotificationSettings& settings() const { return settings_; }

private:
    QCoro::Task<> load();

    std::shared_ptr<KeyValueStore> store_;
    NotificationSettings settings_;
    OneShot<> ready_;
};

} // namespace mofan
