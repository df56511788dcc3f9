/*
 * Turns the notification flag into JSON and back, and moves it between that form and the key-value
 * store. Loading goes from stored text to parsed JSON to the record, and a left read result, bad
 * JSON or a bad flag each end in the default record. Saving runs the other way and hands a thrown
 * error back as a left result.
 */
#include "settings/models/notification_settings.h"

#include "core/logging/log.h"
#include "core/storage/key_value_store.h"
#include "records/json_read.h"

#include <exception>

namespace mofan {

Json NotificationSettings::toJson() const
{
    Json json = Json::object();
    json["notificationsEnabled"] = notificationsEnabled;
    return json;
}

NotificationSettings NotificationSettings::fromJson(const Json& json)
{
    NotificationSettings settings;
    settings.notificationsEnabled = requireBool(json, "notificationsEnabled");
    return settings;
}

QCoro::Task<NotificationSettings> loadNotificationSettings(std::shared_ptr<KeyValueStore> store)
{
    const Result<QString> text = co_await store->read(QString::fromLatin1(NotificationSettings::kStorageKey));
    // A left result gives the defaults without a log line, unlike a text that was read but makes
    // no sense.
    if (text.isLeft())
        co_return NotificationSettings{};
    try {
        const auto json = parseJson(text.value().toUtf8());
        // The parser reports bad text as an empty result, so throwing here sends it to the same
        // handler as a missing flag.
        if (!json)
            throw std::invalid_argument("settings.notifications is not valid JSON");
        co_return NotificationSettings::fromJson(*json);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Failed to read the notification settings, using the defaults"),
                 QString::fromUtf8(e.what()));
    }
    co_return NotificationSettings{};
}

QCoro::Task<Result<bool>> saveNotificationSettings(std::shared_ptr<KeyValueStore> store,
                                                   NotificationSettings settings)
{
    try {
        co_await store->write(QString::fromLatin1(NotificationSettings::kStorageKey), jsonToText(settings.toJson()));
    } catch (const std::exception& e) {
        co_return Result<bool>::left(ApiFailure(QString::fromUtf8(e.what())));
    }
    co_return Result<bool>::right(true);
}

} // namespace mofan
