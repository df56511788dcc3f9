#pragma once
// The editor's context menu: groups of items, each a label and an action.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class EditorState;
struct EditorCommandHooks;

struct ContextMenuItem {
    // The label, asked for each time the menu opens (it follows the language).
    std::function<QString()> name;
    std::function<void(EditorState&)> onPressed;
};

using ContextMenuGroups = std::vector<std::vector<ContextMenuItem>>;

// One group: copy, paste, cut, running the standard commands.
ContextMenuGroups standardContextMenuGroups(std::shared_ptr<const EditorCommandHooks> hooks);

} // namespace mofan
