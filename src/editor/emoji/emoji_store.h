#pragma once
// The picker's data in the key-value store: each built-in category under its
// key as a JSON object {name: emoji} (copied there once, then always read
// from there), and the usage list under "recent", highest count first.
#include "editor/emoji/emoji_models.h"
#include "editor/emoji/emoji_tables.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class KeyValueStore;

// The category stored under `key`; the built-in `table` (stored under the key
// first) when the key holds nothing or nothing readable.
QCoro::Task<QList<EmojiEntry>> loadCategoryEmojis(std::shared_ptr<KeyValueStore> store,
                                                  std::span<const EmojiTableRow> table, QString key);
// The stored usage list; empty when there is none or it cannot be read.
QCoro::Task<QList<EmojiUsage>> loadEmojiUsage(std::shared_ptr<KeyValueStore> store);
// What the picker loads: the usage list, and the nine groups (RECENT with
// the usage list's entries, then the eight categories in tab order).
struct EmojiPickerContent {
    QList<EmojiUsage> usage;
    QList<EmojiGroup> groups;
};
QCoro::Task<EmojiPickerContent> loadEmojiGroups(std::shared_ptr<KeyValueStore> store);

// The usage list after one pick of `entry`: the first entry with the same
// emoji counts one more (its name stays), else the pick joins at the end with
// 1; then sorted by count, highest first (equal counts keep their order), and
// cut to `limit`.
QList<EmojiUsage> countEmojiUse(QList<EmojiUsage> usage, const EmojiEntry& entry, int limit = kEmojiRecentsLimit);
// Writes the list under "recent".
QCoro::Task<void> storeEmojiUsage(std::shared_ptr<KeyValueStore> store, QList<EmojiUsage> usage);
// Counts one pick against the stored list and stores it; returns the new list.
QCoro::Task<QList<EmojiUsage>> recordEmojiUse(std::shared_ptr<KeyValueStore> store, EmojiEntry entry,
                                              int limit = kEmojiRecentsLimit);

QString emojiUsageText(const QList<EmojiUsage>& usage);
QList<EmojiEntry> emojiUsageEntries(const QList<EmojiUsage>& usage);

// Every entry of the groups, in order, whose name contains `text` (both
// lower-cased, nothing trimmed); nothing for an empty text. An entry of two
// groups is listed twice.
QList<EmojiEntry> searchEmojis(const QList<EmojiGroup>& groups, const QString& text);

} // namespace mofan
