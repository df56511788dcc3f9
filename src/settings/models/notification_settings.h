#pragma once
// Whether the app may show notifications: one flag, stored as
// {"notificationsEnabled": ...} under "settings.notifications".
#include <QCoro/QCoroTask>
#include <memory>

#include "core/result/result.h"
#include "records/json.h"
#include "records/record.h"

namespace mofan {

class KeyValueStore;

struct NotificationSettings {
    bool notificationsEnabled = true;

    static constexpr const char* kStorageKey = "settings.notifications";

    Json toJson() const;
    // Throws JsonReadError when the flag is missing or not a truth value.
    static NotificationSettings fromJson(const Json& json);
};
MOFAN_RECORD(NotificationSettings, notificationsEnabled)

// The stored record; a missing key, or a text that is not the record, gives
// notifications enabled (an unreadable one is logged).
QCoro::Task<NotificationSettings> loadNotificationSettings(std::shared_ptr<KeyValueStore> store);

// Writes the record's JSON text; gives true, or a failure when the write throws.
QCoro::Task<Result<bool>> saveNotificationSettings(std::shared_ptr<KeyValueStore> store,
                                                   NotificationSettings settings);

} // namespace mofan
