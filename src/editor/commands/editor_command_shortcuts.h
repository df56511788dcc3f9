#pragma once
// The one list of commands the user can rebind, shared by every editor: the
// code block's five, the three with formatting and the standard ones, in that
// order, with the built-in bindings kept aside when the list is made. A new
// binding set here is announced, and an editor takes it into its own list
// with applyTo.
#include "platform/editor/commands/command_shortcut.h"
#include "platform/editor/commands/custom_shortcuts.h"
#include "records/broadcast.h"

#include <vector>

namespace mofan {

class EditorCommandShortcuts {
public:
    explicit EditorCommandShortcuts(KeyPlatform platform = currentKeyPlatform());

    const std::vector<CommandShortcut>& commands() const { return commands_; }
    // Each command's key and built-in binding, in list order.
    const std::vector<CustomShortcut>& defaults() const { return defaults_; }
    // Whether the command at `index` acts in code blocks (its own conflict group).
    bool isCodeBlockCommand(std::size_t index) const { return index < codeBlockCount_; }
    // Each command's key and binding in use, in list order.
    std::vector<CustomShortcut> bindings() const;

    // Gives the command at `index` a new binding and announces it.
    void rebind(std::size_t index, const QString& command);
    // applyCustomShortcuts over this list, then the announcement.
    void apply(const std::vector<CustomShortcut>& entries);

    // Called after every change of a binding.
    [[nodiscard]] Subscription listen(std::function<void()> onChange);

    // Copies the bindings in use onto an editor's list: each of its commands
    // takes the binding of the first command here with the same key.
    void applyTo(std::vector<CommandShortcut>& editorCommands) const;

private:
    std::vector<CommandShortcut> commands_;
    std::vector<CustomShortcut> defaults_;
    std::size_t codeBlockCount_ = 0;
    Broadcast<bool> changes_;
};

} // namespace mofan
