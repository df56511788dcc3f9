#include "editor/commands/editor_command_shortcuts.h"

#include "editor/commands/code_block_shortcuts.h"
#include "editor/commands/document_editor_shortcuts.h"

namespace mofan {

EditorCommandShortcuts::EditorCommandShortcuts(KeyPlatform platform)
    : commands_(rebindableCommands(nullptr, nullptr, platform)),
      codeBlockCount_(codeBlockCommandShortcuts(nullptr, platform).size())
{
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

void EditorCommandShortcuts::rebind(std::size_t index, const QString& command)
{
    if (index >= commands_.size() || command.isEmpty())
        return;
    commands_[index].updateCommand(command);
    changes_.emit(true);
}

void EditorCommandShortcuts::apply(const std::vector<CustomShortcut>& entries)
{
    applyCustomShortcuts(entries, commands_);
    changes_.emit(true);
}

Subscription EditorCommandShortcuts::listen(std::function<void()> onChange)
{
    return changes_.listen([onChange = std::move(onChange)](const bool&) {
        if (onChange)
            onChange();
    });
}

void EditorCommandShortcuts::applyTo(std::vector<CommandShortcut>& editorCommands) const
{
    const std::size_t count = std::min(commands_.size(), editorCommands.size());
    for (std::size_t i = 0; i < count; ++i) {
        CommandShortcut& target = editorCommands[i];
        if (target.key() == commands_[i].key() && target.currentCommand() != commands_[i].currentCommand())
            target.updateCommand(commands_[i].currentCommand());
    }
}

} // namespace mofan
