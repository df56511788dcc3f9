/*
 * Converts a shortcut entry to and from a JSON object, and compares and hashes it over the same
 * two fields, so equal entries have equal hashes.
 */
#include "settings/models/shortcut_entry.h"

#include "records/json_read.h"

namespace mofan {

ShortcutEntry ShortcutEntry::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("commandShortcuts", "holds an entry that is not an object");
    ShortcutEntry entry;
    entry.key = requireText(json, "key");
    entry.command = readText(json, "command");
    return entry;
}

bool ShortcutEntry::operator==(const ShortcutEntry& other) const
{
    return key == other.key && command == other.command;
}

std::size_t ShortcutEntry::hashCode() const
{
    // The same text in both fields cancels to 0, whatever the text is.
    return hashValue(key) ^ hashValue(command);
}

Json ShortcutEntry::toJson() const
{
    Json json = Json::object();
    json["key"] = jsonText(key);
    json["command"] = jsonText(command);
    return json;
}

} // namespace mofan
