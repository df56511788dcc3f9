#pragma once
// Key handling of one editor: key combinations go to the command shortcuts,
// typed text to the character shortcuts, then into the document. Nothing is
// handled while the editor is not editable or a menu has suspended the
// keyboard.
#include "platform/editor/commands/character_shortcut.h"
#include "platform/editor/commands/command_shortcut.h"

#include <vector>

namespace mofan {

class EditorKeyboard {
public:
    EditorKeyboard(EditorState& state, std::vector<CharacterShortcut> characterShortcuts,
                   std::vector<CommandShortcut> commandShortcuts);

    // The commands whose bindings match are tried in list order; the first
    // answer other than ignored ends the search and is returned.
    ShortcutResult handleKeyPress(const KeyBinding& pressed);
    // A single character (" \n" counts as "\n") goes to the character
    // shortcuts with that character in list order; when none consumes it, or
    // the text is longer, the text is typed at the selection. Returns whether
    // the text was consumed or typed.
    bool handleTextInput(const QString& text);
    // A key press with the text it produces ("\r" for Enter): the commands
    // first, then, while they ignore it, the text as typed input.
    bool handleKey(const KeyBinding& pressed, const QString& text);

    std::vector<CharacterShortcut>& characterShortcuts() { return characterShortcuts_; }
    std::vector<CommandShortcut>& commandShortcuts() { return commandShortcuts_; }

private:
    bool active() const;

    EditorState& state_;
    std::vector<CharacterShortcut> characterShortcuts_;
    std::vector<CommandShortcut> commandShortcuts_;
};

} // namespace mofan
