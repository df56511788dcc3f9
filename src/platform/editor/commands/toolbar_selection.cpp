/*
 * Answers whether a toolbar item applies to the current selection by comparing the types of the
 * selected blocks with a list from the caller. The three tests only read the editor state, and
 * each gives false when there is no selection.
 */
#include "platform/editor/commands/toolbar_selection.h"

#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

QStringList defaultToolbarTextTypes()
{
    return {QStringLiteral("paragraph"), QStringLiteral("numbered_list"), QStringLiteral("bulleted_list"),
            QStringLiteral("quote"), QStringLiteral("todo_list"), QStringLiteral("heading")};
}

bool singleTextBlockSelected(const EditorState& state, const QStringList& types)
{
    const auto& selection = state.selection();
    if (!selection || !selection->isSingleBlock())
        return false;
    const Node* node = state.getNodeAtPath(selection->start.path);
    return node && node->hasDelta() && types.contains(node->type());
}

bool allTextBlocksSelected(const EditorState& state, const QStringList& types)
{
    if (!state.selection())
        return false;
    const auto nodes = state.document().nodesInSelection(*state.selection());
    // True as well when no node comes back for the selection, since all_of holds for an empty
    // range.
    return std::ranges::all_of(nodes, [&](const Node* node) { return node->hasDelta() && types.contains(node->type()); });
}

bool anyTextBlockSelected(const EditorState& state, const QStringList& types)
{
    if (!state.selection())
        return false;
    const auto nodes = state.document().nodesInSelection(*state.selection());
    // No text is required here: a block without a delta counts when its type is listed.
    return std::ranges::any_of(nodes, [&](const Node* node) { return types.contains(node->type()); });
}

} // namespace mofan
