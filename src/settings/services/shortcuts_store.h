#pragma once
// Keeps the user's key bindings in "shortcuts.json" under the folder
// "shortcuts" of the data folder. Making a store starts finding that file and
// creating it, empty, with its folder when missing; readers wait until that is
// done. When the file cannot be set up the store is ready without one and
// reads give no entries, so editors keep their built-in bindings.
#include "records/one_shot.h"
#include "settings/models/shortcut_entry.h"

#include <QList>
#include <QString>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace mofan {

class DataPathConfig;

class ShortcutsStore {
public:
    static constexpr const char* kFolder = "shortcuts";
    static constexpr const char* kFileName = "shortcuts.json";

    explicit ShortcutsStore(std::shared_ptr<DataPathConfig> paths);

    // Waits for the file, then gives its entries (none for an empty file).
    // Throws when the file cannot be read or is not a shortcuts file.
    QCoro::Task<QList<ShortcutEntry>> loadCustomShortcuts();

    // Replaces the file with these entries; the old content stays whole if
    // the write fails (which throws).
    QCoro::Task<> save(QList<ShortcutEntry> entries);

    const OneShot<>& ready() const { return shared_->ready; }
    // Set once the store is ready, unless the file could not be set up.
    const std::optional<QString>& file() const { return shared_->file; }

private:
    // Shared with the start-up work, which may outlive the store.
    struct Shared {
        std::optional<QString> file;
        OneShot<> ready;
    };
    static QCoro::Task<> resolve(std::shared_ptr<Shared> shared, std::shared_ptr<DataPathConfig> paths);

    std::shared_ptr<Shared> shared_;
};

} // namespace mofan
