#pragma once
// The keys of code blocks: while the caret is in a code block they act as in
// a plain text editor. Every rule answers false (ignored) outside a code
// block, so the key goes on to the editor's other rules.
#include "platform/editor/commands/character_shortcut.h"
#include "platform/editor/commands/command_shortcut.h"

#include <memory>
#include <vector>

namespace mofan {

struct EditorCommandHooks;

inline constexpr const char* codeBlockCharacterKey = "press enter in code block";

// Enter inserts "\n"; " ", "/", "_", "*" and "~" are typed as plain text, so
// markdown rules and the slash menu never trigger in code.
std::vector<CharacterShortcut> codeBlockCharacterShortcuts();
// Shift+Enter, paste, select all, Tab and Shift+Tab, in that order.
std::vector<CommandShortcut> codeBlockCommandShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                       KeyPlatform platform = currentKeyPlatform());

} // namespace mofan
