#pragma once
// One binding the user chose for an editor command: the command's key and the
// binding text ("ctrl+shift+l"). Equal when both fields are; the hash combines
// the two fields' hashes with XOR, so an entry and its swapped twin (key and
// command exchanged) hash alike without being equal.
#include "records/json.h"
#include "records/record.h"

#include <QString>

#include <cstddef>

namespace mofan {

struct ShortcutEntry {
    QString key;
    QString command;

    // "key" must be a text (JsonReadError otherwise); "command" is "" when
    // absent or null.
    static ShortcutEntry fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ShortcutEntry& other) const;
    std::size_t hashCode() const;
};
MOFAN_PRINTED(ShortcutEntry, key, command)

} // namespace mofan
