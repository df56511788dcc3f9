/*
 * Loads and saves the emoji picker's data in a key-value store and holds the list logic for
 * counting and searching. Each built-in category is read from its stored JSON object, or rebuilt
 * from its table and written back when that fails. The usage list is a JSON array kept under one
 * key; its order, highest count first, is set when a pick is counted and then becomes the order of
 * the recent group. The coroutines take the store as a shared pointer by value, so it stays alive
 * across their suspensions.
 */
#include "editor/emoji/emoji_store.h"

#include "core/storage/key_value_store.h"
#include "records/json.h"
#include "records/json_parse.h"

#include <algorithm>

namespace mofan {

namespace {

// One value that is not a string rejects the whole text, so the caller never gets a partial
// category. An empty object is valid and gives an empty list, which is not the same as nullopt:
// the built-in table is then not used.
std::optional<QList<EmojiEntry>> readStoredCategory(const QString& text)
{
    const std::optional<Json> json = parseJson(text.toUtf8());
    if (!json || !json->is_object())
        return std::nullopt;
    QList<EmojiEntry> entries;
    entries.reserve(static_cast<qsizetype>(json->size()));
    for (const auto& [name, emoji] : json->items()) {
        if (!emoji.is_string())
            return std::nullopt;
        entries.append(EmojiEntry{QString::fromStdString(name), QString::fromStdString(emoji.get<std::string>())});
    }
    return entries;
}

// All or nothing as well: a single item that fromJson refuses discards every count.
std::optional<QList<EmojiUsage>> readStoredUsage(const QString& text)
{
    const std::optional<Json> json = parseJson(text.toUtf8());
    if (!json || !json->is_array())
        return std::nullopt;
    QList<EmojiUsage> usage;
    for (const Json& item : *json) {
        auto entry = EmojiUsage::fromJson(item);
        if (!entry)
            return std::nullopt;
        usage.append(std::move(*entry));
    }
    return usage;
}

} // namespace

QCoro::Task<QList<EmojiEntry>> loadCategoryEmojis(std::shared_ptr<KeyValueStore> store,
                                                  std::span<const EmojiTableRow> table, QString key)
{
    const Result<QString> stored = co_await store->read(key);
    if (stored.isRight()) {
        if (auto entries = readStoredCategory(stored.value()))
            co_return QList<EmojiEntry>(*entries);
    }
    // Nothing stored yet, or nothing readable: the built-in table, stored so
    // that later openings read it from the store.
    QList<EmojiEntry> entries;
    entries.reserve(static_cast<qsizetype>(table.size()));
    Json json = Json::object();
    for (const EmojiTableRow& row : table) {
        // Names act as keys here, so they must be unique within a table: a repeated name would
        // keep only its last emoji in the store, while the list below would hold both rows.
        json[row.name] = row.emoji;
        entries.append(EmojiEntry{QString::fromUtf8(row.name), QString::fromUtf8(row.emoji)});
    }
    // With the replace handler, invalid UTF-8 is written as a replacement character instead of
    // making dump throw.
    const QString text = QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
    co_await store->write(key, text);
    co_return QList<EmojiEntry>(entries);
}

QCoro::Task<QList<EmojiUsage>> loadEmojiUsage(std::shared_ptr<KeyValueStore> store)
{
    const Result<QString> stored = co_await store->read(QString::fromLatin1(kEmojiUsageKey));
    if (stored.isLeft())
        co_return QList<EmojiUsage>();
    // A failed read and unreadable text both end as an empty list, so callers cannot tell them
    // from a first use.
    const std::optional<QList<EmojiUsage>> usage = readStoredUsage(stored.value());
    co_return usage ? QList<EmojiUsage>(*usage) : QList<EmojiUsage>();
}

QCoro::Task<EmojiPickerContent> loadEmojiGroups(std::shared_ptr<KeyValueStore> store)
{
    QList<EmojiGroup> groups;
    const QList<EmojiUsage> usage = co_await loadEmojiUsage(store);
    EmojiGroup recent;
    recent.category = EmojiCategory::RECENT;
    recent.emoji = emojiUsageEntries(usage);
    // The recent group is added first, even when it is empty.
    groups.append(recent);
    for (const EmojiCategory category : kBuiltInEmojiCategories) {
        const QList<EmojiEntry> entries =
            co_await loadCategoryEmojis(store, builtInEmojiTable(category), emojiCategoryKey(category));
        EmojiGroup group;
        group.category = category;
        group.emoji = entries;
        groups.append(group);
    }
    EmojiPickerContent content;
    content.usage = usage;
    content.groups = groups;
    co_return content;
}

QList<EmojiUsage> countEmojiUse(QList<EmojiUsage> usage, const EmojiEntry& entry, int limit)
{
    // Entries match by the emoji itself; the name is ignored, and a match keeps its stored name.
    const auto found =
        std::ranges::find_if(usage, [&](const EmojiUsage& item) { return item.emoji.emoji == entry.emoji; });
    if (found != usage.end())
        ++found->counter;
    else
        usage.append(EmojiUsage{entry, 1});
    // The sort must be stable so that ties keep their order: with counts 3, 2, 2, picking the last
    // gives 3, 2, 3 and then 3, 3, 2, with the older 3 still in front.
    std::ranges::stable_sort(usage, [](const EmojiUsage& a, const EmojiUsage& b) { return a.counter > b.counter; });
    // Cutting after the sort drops the lowest counts. A limit of zero or less empties the list.
    if (usage.size() > limit)
        usage.resize(std::max(0, limit));
    return usage;
}

QString emojiUsageText(const QList<EmojiUsage>& usage)
{
    Json json = Json::array();
    for (const EmojiUsage& item : usage)
        json.push_back(item.toJson());
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QCoro::Task<void> storeEmojiUsage(std::shared_ptr<KeyValueStore> store, QList<EmojiUsage> usage)
{
    const QString text = emojiUsageText(usage);
    co_await store->write(QString::fromLatin1(kEmojiUsageKey), text);
}

QCoro::Task<QList<EmojiUsage>> recordEmojiUse(std::shared_ptr<KeyValueStore> store, EmojiEntry entry, int limit)
{
    // Counts on top of the stored list, not one held by the caller, and returns the list it has
    // just written.
    const QList<EmojiUsage> stored = co_await loadEmojiUsage(store);
    const QList<EmojiUsage> usage = countEmojiUse(stored, entry, limit);
    co_await storeEmojiUsage(store, usage);
    co_return QList<EmojiUsage>(usage);
}

QList<EmojiEntry> emojiUsageEntries(const QList<EmojiUsage>& usage)
{
    QList<EmojiEntry> entries;
    entries.reserve(usage.size());
    for (const EmojiUsage& item : usage)
        entries.append(item.emoji);
    return entries;
}

QList<EmojiEntry> searchEmojis(const QList<EmojiGroup>& groups, const QString& text)
{
    QList<EmojiEntry> found;
    const QString needle = text.toLower();
    // Every name contains the empty string, so without this check an empty search would return all
    // entries.
    if (needle.isEmpty())
        return found;
    for (const EmojiGroup& group : groups) {
        for (const EmojiEntry& entry : group.emoji) {
            // Matches any part of the name, ignoring case. Hits keep group order, and an entry
            // held by two groups is listed twice.
            if (entry.name.toLower().contains(needle))
                found.append(entry);
        }
    }
    return found;
}

} // namespace mofan
