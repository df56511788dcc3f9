#pragma once
// The content of "shortcuts.json": {"commandShortcuts": [entry, ...]}.
#include "settings/models/shortcut_entry.h"

#include <QByteArray>
#include <QList>

namespace mofan {

struct ShortcutsFile {
    QList<ShortcutEntry> commandShortcuts;

    // Throws JsonReadError when "commandShortcuts" is missing or not a list,
    // or an entry has no text "key".
    static ShortcutsFile fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ShortcutsFile, commandShortcuts)

// The entries of the file's text; an empty text gives none. Throws
// JsonReadError when the text is not a JSON object of the form above.
QList<ShortcutEntry> parseShortcutsFile(const QByteArray& text);

} // namespace mofan
