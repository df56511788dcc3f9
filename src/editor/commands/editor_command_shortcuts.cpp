/*
 * Keeps a list of commands whose handlers are never run here: only their keys and bindings count.
 * A change goes into that list, is broadcast to the listeners, and reaches an editor when applyTo
 * copies the bindings onto the editor's own commands. Keys link the two lists, so they need not
 * have the same length or order.
 */
#include "editor/commands/editor_command_shortcuts.h"

#include "editor/commands/code_block_shortcuts.h"
#include "editor/commands/document_editor_shortcuts.h"

#include <algorithm>

namespace mofan {

// Null hooks are enough because nothing here runs a command. The count works as a boundary only
// while rebindableCommands puts the code block's commands first.
EditorCommandShortcuts::EditorCommandShortcuts(KeyPlatform platform)
    : commands_(rebindableCommands(nullptr, nullptr, platform)),
      codeBlockCount_(codeBlockCommandShortcuts(nullptr, platform).size())
{
    // Taken before any rebind can happen, so these stay the built-in bindings.
    defaults_ = bindings();
}

std::vector<CustomShortcut> EditorCommandShortcuts::bindings() const
{
    std::vector<CustomShortcut> out;
    out.reserve(commands_.size());
    for (const CommandShortcut& command : commands_)
        out.push_back({command.key(), command.currentCommand()});
    return out;
}

// An index past the end or an empty binding changes nothing and announces nothing.
void EditorCommandShortcuts::rebind(std::size_t index, const QString& command)
{
    if (index >= commands_.size() || command.isEmpty())
        return;
    commands_[index].updateCommand(command);
    changes_.emit(true);
}

// The announcement follows even when the entries changed no binding.
void EditorCommandShortcuts::apply(const std::vector<CustomShortcut>& entries)
{
    applyCustomShortcuts(entries, commands_);
    changes_.emit(true);
}

// The broadcast value is dropped, and an empty callback is accepted and skipped.
Subscription EditorCommandShortcuts::listen(std::function<void()> onChange)
{
    return changes_.listen([onChange = std::move(onChange)](const bool&) {
        if (onChange)
            onChange();
    });
}

// A command whose key is not in this list, such as a find command, keeps its own binding.
void EditorCommandShortcuts::applyTo(std::vector<CommandShortcut>& editorCommands) const
{
    for (CommandShortcut& target : editorCommands) {
        // The first command of a key holds its binding (copy, paste and cut
        // are listed twice, with and without formatting).
        const auto source = std::find_if(commands_.begin(), commands_.end(),
                                         [&](const CommandShortcut& c) { return c.key() == target.key(); });
        // Rebinding the formatted copy therefore moves the standard copy in the editor's list as
        // well; the binding of the second entry here is not looked at.
        if (source != commands_.end() && target.currentCommand() != source->currentCommand())
            target.updateCommand(source->currentCommand());
    }
}

} // namespace mofan
