#pragma once
// The key and context-menu configuration of the article editor: the code
// block's keys first, the page's slash command, copy, paste and cut with
// formatting, the editor's standard shortcuts and the find commands.
#include "platform/editor/commands/character_shortcut.h"
#include "platform/editor/commands/command_shortcut.h"
#include "platform/editor/commands/context_menu_item.h"

#include <memory>
#include <vector>

namespace mofan {

struct EditorCommandHooks;

// What the page's own commands do beyond the editor: filled by the parts of
// the page that own them (clipboard with formatting, find panel, slash menu).
// A command whose hook is empty answers ignored, so the standard command of
// the same key runs instead.
struct DocumentEditorHooks {
    // Puts the selection on the clipboard as plain text, HTML and in-app JSON.
    std::function<void(EditorState&)> copyWithFormatting;
    // Starts reading the clipboard and pasting its richest form; not awaited.
    std::function<void(EditorState&)> pasteWithFormatting;
    // Opens the find panel, with the replace row when `replace`.
    std::function<void(EditorState&, bool replace)> showFindDialog;
    // Opens the page's slash menu at the caret (the "/" is typed already).
    std::function<void(EditorState&)> showSlashMenu;
};

// 34 rules: the code block's six, the slash command, then the standard ones
// without their own slash command.
std::vector<CharacterShortcut> documentEditorCharacterShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                                std::shared_ptr<const DocumentEditorHooks> page);
// 72 commands: rebindableCommands() followed by the two find commands.
std::vector<CommandShortcut> documentEditorCommandShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                            std::shared_ptr<const DocumentEditorHooks> page,
                                                            KeyPlatform platform = currentKeyPlatform());
// The commands the user can rebind, freshly made: the code block's five, the
// three with formatting and the standard ones.
std::vector<CommandShortcut> rebindableCommands(std::shared_ptr<const EditorCommandHooks> hooks,
                                                std::shared_ptr<const DocumentEditorHooks> page,
                                                KeyPlatform platform = currentKeyPlatform());
// One group: copy, paste and cut, running the page's commands with formatting.
// With `hooks`, a command with formatting that lets the key pass (nothing
// selected, no clipboard hook) is followed by the standard command of the
// same key, as a key press would be.
ContextMenuGroups documentEditorContextMenu(std::shared_ptr<const DocumentEditorHooks> page,
                                            std::shared_ptr<const EditorCommandHooks> hooks = nullptr);

} // namespace mofan
