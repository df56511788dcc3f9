#pragma once
// The editor's standard character shortcuts, in the order they are tried:
// Enter in lists, headings and other text, the slash menu and the
// markdown-style typing rules.
#include "platform/editor/commands/character_shortcut.h"

#include <memory>
#include <vector>

namespace mofan {

struct EditorCommandHooks;

inline constexpr const char* slashMenuShortcutKey = "show the slash menu";

std::vector<CharacterShortcut> standardCharacterShortcuts(std::shared_ptr<const EditorCommandHooks> hooks);

// "/" is typed, then the slash menu opens through `openMenu`. Without a menu
// to open the character is left to ordinary typing.
CharacterShortcut slashCommandShortcut(std::function<void(EditorState&)> openMenu);

} // namespace mofan
