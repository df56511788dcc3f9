/*
 * Removes a selection by building one transaction from the blocks it covers, taking the front and
 * back nodes as those that hold its ends. A range inside one block is a plain text deletion.
 * Otherwise the first block loses its tail, the blocks between are deleted or emptied, and the
 * last block either joins the first or just loses the text before the selection's end.
 */
#include "platform/editor/commands/delete_selection.h"

#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>
#include <unordered_set>

namespace mofan {

namespace {

bool isTableStructure(const Node& node)
{
    return node.type() == u"table" || node.type() == u"table/cell";
}

// The closest enclosing cell (the node itself included), or null.
const Node* enclosingCell(const Node& node)
{
    for (const Node* n = &node; n; n = n->parent()) {
        if (n->type() == u"table/cell")
            return n;
    }
    return nullptr;
}

} // namespace

bool deleteSelection(EditorState& state, const Selection& selection)
{
    const Selection range = selection.normalized();
    if (range.isCollapsed())
        return false;
    const auto nodes = state.document().nodesInSelection(range);
    if (nodes.empty())
        return false;
    Node& first = *nodes.front();
    Node& last = *nodes.back();
    const int start = std::clamp(range.start.offset, 0, textLength(first));
    Transaction transaction;

    if (&first == &last) {
        // The lower bound start keeps the length from going negative.
        const int end = std::clamp(range.end.offset, start, textLength(first));
        transaction.deleteText(first, start, end - start);
        transaction.setAfterSelection(Selection::collapsed({first.path(), start}));
        state.apply(std::move(transaction));
        return true;
    }

    transaction.deleteText(first, start, textLength(first) - start);

    // Deleting a node takes its subtree along, so descendants of a node in this set need no
    // operation of their own.
    std::unordered_set<const Node*> deleted;
    const auto insideDeleted = [&deleted](const Node& node) {
        for (const Node* n = node.parent(); n; n = n->parent()) {
            if (deleted.contains(n))
                return true;
        }
        return false;
    };
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
        const Node& node = *nodes[i];
        if (insideDeleted(node))
            continue;
        // Blocks that hold the end, tables, cells and blocks inside cells stay;
        // their text goes.
        if (node.isAncestorOf(last) || isTableStructure(node) || enclosingCell(node)) {
            transaction.deleteText(node, 0, textLength(node));
            continue;
        }
        transaction.deleteNode(node);
        deleted.insert(&node);
    }

    const int end = std::clamp(range.end.offset, 0, textLength(last));
    // Outside tables both cells are null and compare equal, so plain text blocks merge; blocks in
    // different cells, or one inside and one outside, do not.
    const bool merge = first.hasDelta() && last.hasDelta() && !isTableStructure(last)
        && enclosingCell(first) == enclosingCell(last);
    if (merge) {
        // The rest of the last block joins the first one; its children follow
        // the first block's children.
        Delta rest = last.delta()->slice(end);
        // With "Hello world" cut at 6 and "foo bar" ending at 4, the first block holds "Hello ",
        // the change keeps those 6 characters and appends "bar", giving "Hello bar".
        Delta change;
        change.retain(start);
        for (const auto& op : rest.operations())
            change.push(op);
        transaction.updateText(first, change);
        // Copies are inserted because deleting the last block removes the original children with
        // it.
        Node::Children children;
        for (const auto& child : last.children())
            children.push_back(child->copy());
        Path append = first.path();
        append.push_back(first.childCount());
        transaction.insertNodes(append, std::move(children));
        transaction.deleteNode(last);
    } else {
        transaction.deleteText(last, 0, end);
    }
    transaction.setAfterSelection(Selection::collapsed({first.path(), start}));
    state.apply(std::move(transaction));
    return true;
}

} // namespace mofan
