/*
 * Converts the shortcuts file between its JSON form and a list of entries, keeping their order.
 * The text's outer object is checked first, then the list, then each entry; a single bad entry
 * throws, so no partial list comes back.
 */
#include "settings/models/shortcuts_file.h"

#include "records/json_read.h"

namespace mofan {

ShortcutsFile ShortcutsFile::fromJson(const Json& json)
{
    ShortcutsFile file;
    for (const Json& entry : requireList(json, "commandShortcuts"))
        file.commandShortcuts.append(ShortcutEntry::fromJson(entry));
    return file;
}

Json ShortcutsFile::toJson() const
{
    Json entries = Json::array();
    for (const ShortcutEntry& entry : commandShortcuts)
        entries.push_back(entry.toJson());
    Json json = Json::object();
    json["commandShortcuts"] = std::move(entries);
    return json;
}

QList<ShortcutEntry> parseShortcutsFile(const QByteArray& text)
{
    // A newly created shortcuts file holds zero bytes, which is not valid JSON, so it must be let
    // through before the parse.
    if (text.isEmpty())
        return {};
    const std::optional<Json> json = parseJson(text);
    if (!json || !json->is_object())
        throw JsonReadError("shortcuts.json", "is not a JSON object");
    return ShortcutsFile::fromJson(*json).commandShortcuts;
}

} // namespace mofan
