#pragma once
// One binding the user chose for an editor command: the command's key and the
// binding text ("ctrl+shift+l").
#include "records/json.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct ShortcutEntry {
    QString key;
    QString command;

    // "key" must be a text (JsonReadError otherwise); "command" is "" when
    // absent or null.
    static ShortcutEntry fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ShortcutEntry, key, command)

} // namespace mofan
