/*
 * Chooses the data folder on each call: the stored folder if it still exists, otherwise the
 * environment's own.
 */
#include "core/launch/data_path_config.h"

#include "core/storage/key_value_store.h"

#include <QDir>

namespace mofan {

DataPathConfig::DataPathConfig(std::shared_ptr<KeyValueStore> store, Environment environment)
    : store_(std::move(store)), environment_(environment)
{
}

QCoro::Task<QString> DataPathConfig::dataPath()
{
    const QString key = QString::fromLatin1(kPathLocationKey);
    const auto stored = co_await store_->read(key);
    // A failed read and an empty entry are treated alike, and neither removes anything from the
    // store.
    if (stored.isLeft() || stored.value().isEmpty())
        co_return environmentDataDirectory(environment_);
    if (!QDir(stored.value()).exists()) {
        co_await store_->remove(key);
        co_return environmentDataDirectory(environment_);
    }
    co_return stored.value();
}

} // namespace mofan
