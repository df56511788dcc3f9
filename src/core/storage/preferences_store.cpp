/*
 * Keeps one in-memory JSON object per preferences file and writes the whole object back on each
 * change. Opening resolves the path, looks it up in a registry shared by the process and, on a
 * miss, parses the file into a new store. Reads are answered from memory alone, so a change made
 * to the file from outside after loading goes unseen. The registry's lock covers opening only, not
 * the use of a store.
 */
#include "core/storage/preferences_store.h"

#include "core/config/app_settings.h"
#include "core/config/private_files.h"
#include "records/json_read.h"
#include "records/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <mutex>

namespace mofan {

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<PreferencesStore>> stores;
};

Registry& registry()
{
    static Registry r;
    return r;
}

Json load(const QString& filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return Json::object();
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesError("cannot read the preferences file " + toUtf8(filePath));
    const QByteArray text = file.readAll();
    // An empty or blank file counts as an empty store; parsed as JSON it would throw below.
    if (text.trimmed().isEmpty())
        return Json::object();
    auto parsed = parseJson(text);
    if (!parsed || !parsed->is_object())
        throw PreferencesError("the preferences file " + toUtf8(filePath) + " holds no JSON object");
    return std::move(*parsed);
}

} // namespace

std::shared_ptr<PreferencesStore> PreferencesStore::open(const QString& filePath)
{
    // The absolute path is the registry key, so a relative and an absolute spelling of one file
    // share a store.
    const QString key = QFileInfo(filePath).absoluteFilePath();
    auto& r = registry();
    // Held through the load as well, so two threads opening the same file cannot each build a
    // store.
    std::lock_guard lock(r.mutex);
    if (auto found = r.stores.value(key))
        return found;
    auto store = std::make_shared<PreferencesStore>(key, load(key));
    // A file an earlier version left open to others becomes the user's alone.
    if (QFile::exists(key)) {
        makePrivateFolder(QFileInfo(key).absolutePath());
        makePrivateFile(key);
    }
    r.stores.insert(key, store);
    return store;
}

QString PreferencesStore::defaultFilePath()
{
    return QDir(AppSettings::instance().supportFolder()).filePath(QStringLiteral("shared_preferences.json"));
}

PreferencesStore::PreferencesStore(QString filePath, Json values)
    : filePath_(std::move(filePath)), values_(std::move(values))
{
}

std::optional<QString> PreferencesStore::value(const QString& key) const
{
    const auto it = values_.find(toUtf8(key));
    if (it == values_.end() || !it->is_string())
        return std::nullopt;
    return fromUtf8(it->get_ref<const std::string&>());
}

void PreferencesStore::setValue(const QString& key, const QString& value)
{
    // Changed on a copy that replaces values_ only after save returns, so a throw on the way
    // leaves the values in memory as they were.
    Json next = values_;
    next[toUtf8(key)] = toUtf8(value);
    save(next);
    values_ = std::move(next);
}

void PreferencesStore::remove(const QString& key)
{
    if (!values_.contains(toUtf8(key)))
        return;
    Json next = values_;
    next.erase(toUtf8(key));
    save(next);
    values_ = std::move(next);
}

void PreferencesStore::save(const Json& values) const
{
    makePrivateFolder(QFileInfo(filePath_).absolutePath());
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        throw PreferencesError("cannot write the preferences file " + toUtf8(filePath_));
    const QByteArray text = jsonToUtf8(values);
    // A short write counts as a failure. Leaving without a commit makes QSaveFile drop its
    // temporary file, so the old preferences stay in place.
    if (file.write(text) != text.size() || !file.commit())
        throw PreferencesError("cannot write the preferences file " + toUtf8(filePath_));
    makePrivateFile(filePath_);
}

} // namespace mofan
