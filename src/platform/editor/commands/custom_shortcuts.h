#pragma once
// The user's own key bindings applied to a command list. The entries come
// from the shortcuts file, which the settings read; here they are plain
// values: a command's key and the binding text chosen for it.
#include "platform/editor/commands/command_shortcut.h"

#include <vector>

namespace mofan {

struct CustomShortcut {
    QString key;
    QString command;
};

// For each entry in order: the first command in list order whose key is the
// entry's and whose binding text in use differs from the entry's gets that
// text. An empty text and a key without command change nothing.
void applyCustomShortcuts(const std::vector<CustomShortcut>& entries, std::vector<CommandShortcut>& commands);

} // namespace mofan
