#pragma once
// Where the application data folder is. A key-value entry may name another
// folder (nothing in the app writes it); without it, or when that folder no
// longer exists, the environment's data folder is used and a stale entry is
// removed.
#include "core/config/environment.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class KeyValueStore;

class DataPathConfig {
public:
    // The application package name followed by ".path_location".
    static constexpr const char* kPathLocationKey = "tidewell.path_location";

    DataPathConfig(std::shared_ptr<KeyValueStore> store, Environment environment);
    virtual ~DataPathConfig() = default;

    virtual QCoro::Task<QString> dataPath();

protected:
    std::shared_ptr<KeyValueStore> store_;
    Environment environment_;
};

} // namespace mofan
