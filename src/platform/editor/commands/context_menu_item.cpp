/*
 * Builds the menu items around one shared set of hooks, which each action holds, so the hooks live
 * as long as any item does.
 */
#include "platform/editor/commands/context_menu_item.h"

#include "platform/editor/commands/clipboard_commands.h"
#include "platform/editor/commands/editor_command_hooks.h"

namespace mofan {

ContextMenuGroups standardContextMenuGroups(std::shared_ptr<const EditorCommandHooks> hooks)
{
    // The actions dereference hooks unchecked, so null becomes an empty set here.
    if (!hooks)
        hooks = std::make_shared<const EditorCommandHooks>();
    return {{
        {[] { return QStringLiteral("Copy"); }, [hooks](EditorState& s) { copySelection(s, *hooks); }},
        {[] { return QStringLiteral("Paste"); }, [hooks](EditorState& s) { pasteClipboard(s, *hooks); }},
        {[] { return QStringLiteral("Cut"); }, [hooks](EditorState& s) { cutSelection(s, *hooks); }},
    }};
}

} // namespace mofan
