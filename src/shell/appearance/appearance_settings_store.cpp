/*
 * Carries the appearance record between memory and the key-value store as JSON text, in two
 * coroutines. Loading falls back to a default record when the text is absent or unusable, and
 * saving turns an exception into a failure result.
 */
#include "shell/appearance/appearance_settings_store.h"

#include <exception>

#include "core/logging/log.h"
#include "core/storage/key_value_store.h"
#include "records/json_read.h"

namespace mofan {

QCoro::Task<AppearanceSettings> loadAppearanceSettings(std::shared_ptr<KeyValueStore> store)
{
    const Result<QString> text = co_await store->read(QString::fromLatin1(AppearanceSettings::storageKey));
    // A left result gives the defaults without a log entry, unlike text that is present but
    // unreadable.
    if (text.isLeft())
        co_return AppearanceSettings{};
    try {
        const auto json = parseJson(text.value().toUtf8());
        // Thrown so that malformed text takes the same logged path as a record fromJson rejects.
        if (!json)
            throw std::invalid_argument("settings.appearance is not valid JSON");
        co_return AppearanceSettings::fromJson(*json);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Failed to read the appearance settings, using the defaults"),
                 QString::fromUtf8(e.what()));
    }
    co_return AppearanceSettings{};
}

QCoro::Task<Result<bool>> saveAppearanceSettings(std::shared_ptr<KeyValueStore> store, AppearanceSettings settings)
{
    try {
        // The conversion to JSON is inside the try as well, so its exceptions also become a
        // failure result.
        co_await store->write(QString::fromLatin1(AppearanceSettings::storageKey), jsonToText(settings.toJson()));
    } catch (const std::exception& e) {
        co_return Result<bool>::left(ApiFailure(QString::fromUtf8(e.what())));
    }
    co_return Result<bool>::right(true);
}

} // namespace mofan
