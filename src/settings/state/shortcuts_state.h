#pragma once
// The shortcuts page's state: the commands by key, what the page is doing and
// the error text of a failure ("" otherwise).
#include "records/enum.h"
#include "records/record.h"
#include "settings/models/command_shortcut_row.h"

#include <QList>

namespace mofan {

enum class ShortcutsStatus { initial, updating, success, failure };
MOFAN_ENUM(ShortcutsStatus, initial, updating, success, failure)

struct ShortcutsState {
    QList<CommandShortcutRow> commandShortcutEvents;
    ShortcutsStatus status = ShortcutsStatus::initial;
    QString error;
};
MOFAN_RECORD(ShortcutsState, commandShortcutEvents, status, error)

} // namespace mofan
