/*
 * Puts ready-made blocks into the document at a collapsed caret in a text block.
 * insertBlocksAtCaret picks the place, works out where the caret goes among the new blocks and
 * applies one transaction; the table command builds its block and goes through it.
 * emptyBlockLikeCaret just builds a block and leaves the document alone.
 */
#include "platform/editor/commands/block_insertion.h"

#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"

namespace mofan {

namespace {

Node* caretBlock(const EditorState& state)
{
    const auto& selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return nullptr;
    Node* node = state.getNodeAtPath(selection->end.path);
    return node && node->hasDelta() ? node : nullptr;
}

} // namespace

bool insertBlocksAtCaret(EditorState& state, Node::Children blocks, const Path& caret, EmptyCaretBlock empty)
{
    Node* current = caretBlock(state);
    // Only the first index of `caret` is checked; the rest has to lead to a node in that block.
    if (!current || blocks.empty() || caret.empty() || caret.front() < 0
        || caret.front() >= static_cast<int>(blocks.size()))
        return false;
    const bool atItsPlace = current->plainText().isEmpty();
    const bool replace = atItsPlace && empty == EmptyCaretBlock::replaced;
    const Path path = atItsPlace ? current->path() : pathNext(current->path());
    // With `path` {4}, the caret {1,2} becomes {5,2}: the first index counts on from the insertion
    // place.
    Path target = path;
    target.back() += caret.front();
    target.insert(target.end(), caret.begin() + 1, caret.end());
    Transaction transaction;
    transaction.insertNodes(path, std::move(blocks));
    if (replace)
        transaction.deleteNode(*current);
    transaction.setAfterSelection(Selection::collapsed({target, 0}));
    state.apply(std::move(transaction));
    return true;
}

bool insertTableAtCaret(EditorState& state, int columns, int rows)
{
    Node::Children blocks;
    blocks.push_back(TableNode::empty(columns, rows));
    // The first cell's paragraph.
    return insertBlocksAtCaret(state, std::move(blocks), {0, 0, 0});
}

std::unique_ptr<Node> emptyBlockLikeCaret(const EditorState& state, const QString& type, Json attributes)
{
    if (const Node* current = caretBlock(state)) {
        const Json direction = current->attribute("textDirection");
        if (direction.is_string())
            attributes["textDirection"] = direction;
    }
    // Set last, so a "delta" in `attributes` is replaced and the block is empty.
    attributes["delta"] = Json::array();
    return Node::create(type, std::move(attributes));
}

} // namespace mofan
