#pragma once
// Finding a remembered choice again among the entries now offered (virtual
// humans, domains, sub-domains, tracks): a stored id that none has any more
// falls back to the first entry.
#include <QList>
#include <QString>

#include <optional>

namespace mofan {

// The entry with `id`, else the first; none when there are no entries.
template <class Entry>
std::optional<Entry> entryWithIdOrFirst(const QList<Entry>& entries, const QString& id)
{
    if (entries.isEmpty())
        return std::nullopt;
    for (const Entry& entry : entries) {
        if (entry.id == id)
            return entry;
    }
    return entries.first();
}

// The entry with `id`; none when no entry has it.
template <class Entry>
std::optional<Entry> entryWithId(const QList<Entry>& entries, const QString& id)
{
    for (const Entry& entry : entries) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

} // namespace mofan
