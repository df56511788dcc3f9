/*
 * Rebinds listed commands by key, writing at most one command for an entry.
 */
#include "platform/editor/commands/custom_shortcuts.h"

namespace mofan {

void applyCustomShortcuts(const std::vector<CustomShortcut>& entries, std::vector<CommandShortcut>& commands)
{
    for (const CustomShortcut& entry : entries) {
        if (entry.command.isEmpty())
            continue;
        for (CommandShortcut& command : commands) {
            // With two commands under one key, a repeated entry passes the first, which already
            // has the text, and reaches the second.
            if (command.key() == entry.key && command.currentCommand() != entry.command) {
                command.updateCommand(entry.command);
                break;
            }
        }
    }
}

} // namespace mofan
