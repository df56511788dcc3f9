#pragma once
// The preferences store behind KeyValueStore: a flat map of texts kept in one
// JSON file, one instance per file and process, loaded on first use. A load
// that fails is not remembered, so the next use tries again. Every change is
// written to disk at once (atomically, through a temporary file).
#include "records/json.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace mofan {

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferencesStore {
public:
    // The process-wide store kept in the file. Throws PreferencesError when an
    // existing file cannot be read or holds no JSON object.
    static std::shared_ptr<PreferencesStore> open(const QString& filePath);

    // The file of the app's store, in the app's support folder.
    static QString defaultFilePath();

    // The text under the key; nothing when the key is missing or holds no text.
    std::optional<QString> value(const QString& key) const;
    // Throw PreferencesError when the file cannot be written; the store is then unchanged.
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);

    const QString& filePath() const { return filePath_; }

    explicit PreferencesStore(QString filePath, Json values);

private:
    void save(const Json& values) const;

    QString filePath_;
    Json values_;
};

} // namespace mofan
