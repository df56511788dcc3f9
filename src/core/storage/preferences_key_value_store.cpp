/*
 * Serves the key-value interface from a PreferencesStore that is opened on first use and then held
 * by this object; the coroutines await nothing, so each does its work without suspending.
 */
#include "core/storage/preferences_key_value_store.h"

#include "core/storage/preferences_store.h"

namespace mofan {

PreferencesKeyValueStore::PreferencesKeyValueStore(QString filePath) : filePath_(std::move(filePath)) {}

PreferencesStore& PreferencesKeyValueStore::ensureLoaded()
{
    // The constructor only stores the path; an empty one is resolved to the default file here, at
    // the first read, write or remove.
    if (!store_)
        store_ = PreferencesStore::open(filePath_.isEmpty() ? PreferencesStore::defaultFilePath() : filePath_);
    return *store_;
}

QCoro::Task<Result<QString>> PreferencesKeyValueStore::read(QString key)
{
    if (auto value = ensureLoaded().value(key))
        co_return Result<QString>::right(*value);
    co_return Result<QString>::left(ApiFailure(QString()));
}

QCoro::Task<void> PreferencesKeyValueStore::write(QString key, QString value)
{
    ensureLoaded().setValue(key, value);
    co_return;
}

QCoro::Task<void> PreferencesKeyValueStore::remove(QString key)
{
    ensureLoaded().remove(key);
    co_return;
}

} // namespace mofan
