#pragma once
// One command as the shortcuts page lists it: its key, its binding in use,
// whether it acts in code blocks (its conflict group) and its place in the
// editor's list of commands.
#include "records/record.h"

#include <QString>

namespace mofan {

struct CommandShortcutRow {
    QString key;
    QString command;
    bool codeBlock = false;
    int index = 0;
};
MOFAN_RECORD(CommandShortcutRow, key, command, codeBlock, index)

} // namespace mofan
