/*
 * Builds the article editor's key lists and its context menu by joining smaller lists, where
 * position sets who sees a key first and an ignored answer leaves it to a later entry. The lambdas
 * share ownership of the page's hooks, and a hook is looked up when its key is pressed rather than
 * when the list is built. The rebindable list is made apart from the find commands, so the list of
 * user bindings can be built from it too. The context menu repeats the fall-through by hand,
 * pairing commands by key.
 */
#include "editor/commands/document_editor_shortcuts.h"

#include "editor/commands/code_block_shortcuts.h"
#include "kit/i18n/localization.h"
#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/standard_character_shortcuts.h"
#include "platform/editor/commands/standard_command_shortcuts.h"
#include "platform/editor/state/editor_state.h"

namespace mofan {

namespace {

// The lambdas below read *page and page->... without a null test, so each public builder passes
// its pointer through here first.
std::shared_ptr<const DocumentEditorHooks> orEmpty(std::shared_ptr<const DocumentEditorHooks> page)
{
    return page ? std::move(page) : std::make_shared<const DocumentEditorHooks>();
}

// False both without a selection and for a bare caret.
bool hasRange(const EditorState& state)
{
    return state.selection() && !state.selection()->isCollapsed();
}

// With only a caret it answers ignored, which lets the standard copy of the same key decide what
// to do.
ShortcutResult copyWithFormatting(EditorState& state, const DocumentEditorHooks& page)
{
    if (!page.copyWithFormatting || !hasRange(state))
        return ShortcutResult::ignored;
    page.copyWithFormatting(state);
    return ShortcutResult::handled;
}

// A caret is enough here, unlike for copying: only a missing selection or hook lets the key pass.
ShortcutResult pasteWithFormatting(EditorState& state, const DocumentEditorHooks& page)
{
    if (!page.pasteWithFormatting || !state.selection())
        return ShortcutResult::ignored;
    page.pasteWithFormatting(state);
    return ShortcutResult::handled;
}

// Once the hook is there this answers handled even for a bare caret, so the standard cut does not
// run after it.
ShortcutResult cutWithFormatting(EditorState& state, const DocumentEditorHooks& page)
{
    if (!page.copyWithFormatting)
        return ShortcutResult::ignored;
    if (hasRange(state)) {
        // Copying comes before deleting, since the hook takes the content from the state, which no
        // longer holds it after the deletion.
        page.copyWithFormatting(state);
        deleteSelection(state, *state.selection());
    }
    return ShortcutResult::handled;
}

// The key is the same text as the standard command's, because the context menu and
// EditorCommandShortcuts::applyTo pair commands by key; only the description tells the two apart.
// The handler keeps its own share of the hooks, so they live as long as the command.
CommandShortcut withFormatting(const char* key, const char* command, const char* macOs,
                               ShortcutResult (*run)(EditorState&, const DocumentEditorHooks&),
                               std::shared_ptr<const DocumentEditorHooks> page, KeyPlatform platform)
{
    const QString name = QString::fromUtf8(key);
    return {name, [name] { return name + QStringLiteral(" (with formatting)"); }, QString::fromUtf8(command),
            [run, page](EditorState& state) { return run(state, *page); }, QString::fromUtf8(macOs), platform};
}

// Copy, paste and cut with formatting, in this order.
std::vector<CommandShortcut> formattingCommands(const std::shared_ptr<const DocumentEditorHooks>& page,
                                                KeyPlatform platform)
{
    // documentEditorContextMenu takes its labels by position from this list, so a change of order
    // or length here needs the same change there.
    return {
        withFormatting("copy the selected content", "ctrl+c", "cmd+c", copyWithFormatting, page, platform),
        withFormatting("paste the content", "ctrl+v", "cmd+v", pasteWithFormatting, page, platform),
        withFormatting("cut the selected content", "ctrl+x", "cmd+x", cutWithFormatting, page, platform),
    };
}

} // namespace

std::vector<CharacterShortcut> documentEditorCharacterShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                                std::shared_ptr<const DocumentEditorHooks> page)
{
    page = orEmpty(std::move(page));
    std::vector<CharacterShortcut> list = codeBlockCharacterShortcuts();
    // This rule takes the place of the standard one with slashMenuShortcutKey, which the loop
    // below leaves out; keeping both would put two slash commands in the list.
    list.push_back(slashCommandShortcut([page](EditorState& state) {
        if (page->showSlashMenu)
            page->showSlashMenu(state);
    }));
    for (auto& shortcut : standardCharacterShortcuts(std::move(hooks))) {
        if (shortcut.key != QLatin1String(slashMenuShortcutKey))
            list.push_back(std::move(shortcut));
    }
    return list;
}

std::vector<CommandShortcut> rebindableCommands(std::shared_ptr<const EditorCommandHooks> hooks,
                                                std::shared_ptr<const DocumentEditorHooks> page, KeyPlatform platform)
{
    page = orEmpty(std::move(page));
    std::vector<CommandShortcut> list = codeBlockCommandShortcuts(hooks, platform);
    // These stand before the standard commands with the same keys; behind them, a standard copy
    // that handled the key would keep the formatted one from running.
    for (auto& command : formattingCommands(page, platform))
        list.push_back(std::move(command));
    for (auto& command : standardCommandShortcuts(std::move(hooks), platform))
        list.push_back(std::move(command));
    return list;
}

// The page is made non-null here as well, because the find callback below reads it directly.
std::vector<CommandShortcut> documentEditorCommandShortcuts(std::shared_ptr<const EditorCommandHooks> hooks,
                                                            std::shared_ptr<const DocumentEditorHooks> page,
                                                            KeyPlatform platform)
{
    page = orEmpty(std::move(page));
    std::vector<CommandShortcut> list = rebindableCommands(std::move(hooks), page, platform);
    // The result tells whether a dialog was opened, so false stands for a page without a find
    // panel.
    const auto show = [page](EditorState& state, bool replace) {
        if (!page->showFindDialog)
            return false;
        page->showFindDialog(state, replace);
        return true;
    };
    for (auto& command : findCommandShortcuts(show, platform))
        list.push_back(std::move(command));
    return list;
}

ContextMenuGroups documentEditorContextMenu(std::shared_ptr<const DocumentEditorHooks> page,
                                            std::shared_ptr<const EditorCommandHooks> hooks)
{
    const auto commands = formattingCommands(orEmpty(std::move(page)), currentKeyPlatform());
    // Stays empty without hooks, and then no item gets a fallback.
    std::vector<CommandShortcut> standard;
    if (hooks)
        standard = standardCommandShortcuts(hooks, currentKeyPlatform());
    // Same order as formattingCommands: index 0 is copy, 1 is paste and 2 is cut.
    const char* const labels[] = {"document.plugins.contextMenu.copy", "document.plugins.contextMenu.paste",
                                  "document.plugins.contextMenu.cut"};
    std::vector<ContextMenuItem> group;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const char* label = labels[i];
        std::optional<CommandShortcut> fallback;
        for (const CommandShortcut& command : standard) {
            if (command.key() == commands[i].key()) {
                fallback = command;
                break;
            }
        }
        // Only the pointer to the literal is captured, which stays valid after the array is gone,
        // and the text is looked up at each call, so it follows the language in use then.
        group.push_back({[label] { return i18n(label); },
                         [command = commands[i], fallback](EditorState& state) {
                             // Copy with just a caret, for example, is ignored by the formatted
                             // command and then handed to the standard copy. The item holds copies
                             // of both commands, as the two lists end with this function.
                             if (command.handle(state) == ShortcutResult::ignored && fallback)
                                 fallback->handle(state);
                         }});
    }
    return {group};
}

} // namespace mofan
