#pragma once
// KeyValueStore over the process-wide PreferencesStore.
#include "core/storage/key_value_store.h"

#include <memory>

namespace mofan {

class PreferencesStore;

class PreferencesKeyValueStore : public KeyValueStore {
public:
    // The store in the given file; by default the app's preferences file.
    explicit PreferencesKeyValueStore(QString filePath = {});

    QCoro::Task<Result<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    // Obtains the preferences store once per instance.
    PreferencesStore& ensureLoaded();

    QString filePath_;
    std::shared_ptr<PreferencesStore> store_;
};

} // namespace mofan
