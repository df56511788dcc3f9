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

// Whether "/" at the selection opens the slash menu: the block at its start
// and each of its ancestors below the page are paragraphs, headings, to-dos,
// list items or quotes (never a table cell, a callout or a code block).
bool slashMenuAllowed(const EditorState& state);

// "/" is typed, then the slash menu opens through `openMenu`. Without a menu
// to open, or where the menu is not allowed, the character is left to
// ordinary typing.
CharacterShortcut slashCommandShortcut(std::function<void(EditorState&)> openMenu);

} // namespace mofan
