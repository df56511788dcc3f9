#pragma once
// Reading and writing the appearance record under "settings.appearance".
#include <QCoro/QCoroTask>
#include <memory>

#include "core/result/result.h"
#include "shell/appearance/appearance_settings.h"

namespace mofan {

class KeyValueStore;

// The stored record; a missing key gives the defaults, and so does a record
// that cannot be read (the failure is logged with logError).
QCoro::Task<AppearanceSettings> loadAppearanceSettings(std::shared_ptr<KeyValueStore> store);

// Writes the record's JSON text. Gives true, or an Internal failure with the
// error text when the write throws. The record is copied before the first
// await, so a save writes the record as it was when it started.
QCoro::Task<Result<bool>> saveAppearanceSettings(std::shared_ptr<KeyValueStore> store, AppearanceSettings settings);

} // namespace mofan
