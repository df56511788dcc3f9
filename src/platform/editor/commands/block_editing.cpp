/*
 * Changes the block tree around the selection. The functions find nodes and paths in the state,
 * queue copies to insert and originals to delete, set the selection to leave behind and apply the
 * transaction last. Deletion in both directions goes through deleteAtCaret, which removes text
 * inside a block and hands over to joinAtBlockStart or joinAtBlockEnd at its edges. Backspace and
 * leaveList pass nested blocks on to outdentSelectedBlocks. After-selections use paths as they
 * stand once the change is made.
 */
#include "platform/editor/commands/block_editing.h"

#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

// Blocks directly inside a cell count as top-level: the nesting checks below stop at this type, so
// outdenting cannot carry a block out of its table.
const QString tableCellType = QStringLiteral("table/cell");

// The caret after deleting a selected range; nothing without a selection.
std::optional<Position> caretAfterDeletingRange(EditorState& state)
{
    if (!state.selection())
        return std::nullopt;
    if (!state.selection()->isCollapsed())
        deleteSelection(state, *state.selection());
    if (!state.selection())
        return std::nullopt;
    return state.selection()->normalized().start;
}

// Copies children [from, to). Blocks move as copies because the originals stay in the tree until
// the transaction deletes them.
Node::Children copiesOf(const Node& parent, int from, int to)
{
    Node::Children copies;
    for (int i = from; i < to; ++i)
        copies.push_back(parent.childAt(i)->copy());
    return copies;
}

Path childPath(const Path& parent, int index)
{
    Path path = parent;
    path.push_back(index);
    return path;
}

// A position inside children [first, last] of `parent` moved to
// children [newFirst, ...] of `newParent`; other positions stay.
Position remapped(const Position& position, const Path& parent, int first, int last, const Path& newParent, int newFirst)
{
    // Example from outdenting: with parent {2}, first 1, last 2, newParent {} and newFirst 3, the
    // path {2,2,0} has index 2 at level 1, which becomes 3 + 2 - 1 = 4; the rest {0} is kept,
    // giving {4,0}.
    const std::size_t level = parent.size();
    if (position.path.size() <= level || !std::equal(parent.begin(), parent.end(), position.path.begin()))
        return position;
    const int index = position.path[level];
    if (index < first || index > last)
        return position;
    Path path = childPath(newParent, newFirst + index - first);
    path.insert(path.end(), position.path.begin() + static_cast<std::ptrdiff_t>(level) + 1, position.path.end());
    return {path, position.offset};
}

struct SiblingRange {
    Node* parent = nullptr;
    int first = 0;
    int last = 0;
};

// The blocks of the selection's first level: the start block and its
// siblings up to the one holding the end.
std::optional<SiblingRange> selectedSiblings(const EditorState& state)
{
    if (!state.selection())
        return std::nullopt;
    const Selection range = state.selection()->normalized();
    Node* start = state.getNodeAtPath(range.start.path);
    if (!start || !start->parent())
        return std::nullopt;
    SiblingRange siblings{start->parent(), start->index(), start->index()};
    const Path parentPath = siblings.parent->path();
    const Path& end = range.end.path;
    // An end deeper in a sibling counts as that sibling: start {1} and end {3,0} give first 1,
    // last 3. When the end lies outside the parent, as with start {1,0} and end {2}, just the
    // start block is taken.
    if (end.size() > parentPath.size() && std::equal(parentPath.begin(), parentPath.end(), end.begin()))
        siblings.last = std::max(siblings.first, end[parentPath.size()]);
    return siblings;
}

// Callers come here after selectedSiblings found a selection, which the dereference below relies
// on. Start and end are mapped separately, so a backward selection stays backward.
void moveSelection(Transaction& transaction, const EditorState& state, const Path& parent, int first, int last,
                   const Path& newParent, int newFirst)
{
    const Selection& selection = *state.selection();
    transaction.setAfterSelection(Selection{remapped(selection.start, parent, first, last, newParent, newFirst),
                                            remapped(selection.end, parent, first, last, newParent, newFirst)});
}

// Appends the text of `source` to `target`, then removes `source`; its
// children take its place when it is a child of `target`, else join
// `target`'s children (or follow `target` when it holds none).
void joinText(EditorState& state, Node& target, Node& source)
{
    // Taken before the change, as it is both where the appended text begins and where the caret
    // goes. Joining "cd" to "ab" retains 2, pushes "cd" and leaves the caret at 2, between b and
    // c.
    const int targetLength = textLength(target);
    Transaction transaction;
    Delta change;
    change.retain(targetLength);
    if (const auto text = source.delta()) {
        for (const auto& op : text->operations())
            change.push(op);
    }
    transaction.updateText(target, change);
    Node::Children children = copiesOf(source, 0, source.childCount());
    if (!children.empty()) {
        Path at;
        // Happens when Delete at the end of a parent's text pulls in its first child: the
        // grandchildren move up into the child's slot, ahead of its siblings.
        if (source.parent() == &target)
            at = source.path();
        else if (holdsNestedBlocks(target.type()))
            at = childPath(target.path(), target.childCount());
        else
            at = pathNext(target.path());
        transaction.insertNodes(at, std::move(children));
    }
    transaction.deleteNode(source);
    transaction.setAfterSelection(Selection::collapsed({target.path(), targetLength}));
    state.apply(std::move(transaction));
}

// The caret lands on `from` for both directions, since the text before it does not move.
void deleteTextAndPlaceCaret(EditorState& state, Node& node, int from, int to)
{
    Transaction transaction;
    transaction.deleteText(node, from, to - from);
    transaction.setAfterSelection(Selection::collapsed({node.path(), from}));
    state.apply(std::move(transaction), {.kind = EditKind::deleting});
}

void deleteBlockKeepingCaret(EditorState& state, const Node& block, const Position& caret)
{
    Transaction transaction;
    transaction.deleteNode(block);
    Position after = caret;
    // The caret's block follows the deleted one among the same siblings.
    const Path blockPath = block.path();
    // Deleting {3} moves a caret block at {4} up to {3}; a caret block before the deleted one
    // keeps its path, as on Delete.
    if (isSiblingPath(blockPath, caret.path) && blockPath.back() < caret.path.back())
        after.path = pathPrevious(caret.path);
    transaction.setAfterSelection(Selection::collapsed(after));
    state.apply(std::move(transaction));
}

// Backspace at the start of a text block.
void joinAtBlockStart(EditorState& state, Node& node)
{
    Node* parent = node.parent();
    // A nested block first moves out one level per call; joining begins once it is top-level or
    // directly in a cell. Outdenting works from the selection, so the caret has to be in `node`.
    if (parent && parent->parent() && parent->type() != tableCellType) {
        outdentSelectedBlocks(state);
        return;
    }
    Node* previous = previousInDocumentOrder(node);
    // Nothing before the caret within its document or container (a cell).
    if (!previous || previous->isAncestorOf(node))
        return;
    if (enclosingTableCell(*previous) != enclosingTableCell(node)) {
        // Into the table before, without joining across the cell's edge.
        if (enclosingTableCell(node) == nullptr) {
            // The caret just moves to the end of the nearest text before; nothing is deleted, so
            // the text stays in its cell.
            if (Node* last = previousTextNode(node))
                state.setSelection(Selection::collapsed({last->path(), textLength(*last)}));
        }
        return;
    }
    if (!previous->hasDelta())
        deleteBlockKeepingCaret(state, *previous, {node.path(), 0});
    else
        joinText(state, *previous, node);
}

// Delete at the end of a text block.
void joinAtBlockEnd(EditorState& state, Node& node)
{
    Node* next = node.nextInDocumentOrder();
    if (!next || enclosingTableCell(*next) != enclosingTableCell(node))
        return;
    if (next->hasDelta())
        joinText(state, node, *next);
    else if (next->childCount() == 0) // a divider or an image goes; a table stays
        deleteBlockKeepingCaret(state, *next, {node.path(), textLength(node)});
}

// Deletes from the caret to `target`'s boundary in `direction`; at the edge
// of the block it joins with the neighbouring text instead.
bool deleteAtCaret(EditorState& state, int direction, int (*target)(const QString& text, int offset))
{
    if (!state.selection())
        return false;
    if (!state.selection()->isCollapsed())
        return deleteSelection(state, *state.selection());
    const Position caret = state.selection()->end;
    Node* node = state.getNodeAtPath(caret.path);
    if (!node)
        return false;
    if (!node->hasDelta()) {
        if (direction > 0)
            return false;
        // A block without text that holds the caret (a selected image) goes.
        Node* previous = previousTextNode(*node);
        Transaction transaction;
        transaction.deleteNode(*node);
        transaction.setAfterSelection(previous ? std::optional(Selection::collapsed({previous->path(), textLength(*previous)}))
                                               : std::nullopt);
        state.apply(std::move(transaction));
        return true;
    }
    const QString text = node->plainText();
    const int length = static_cast<int>(text.size());
    const int offset = std::clamp(caret.offset, 0, length);
    // The two edges are taken first, so `target` runs only with text on its side of the caret. Its
    // answer is clamped to that side: at offset 5, a backward target of 7 becomes 5 and nothing is
    // deleted.
    if (direction < 0 && offset == 0)
        joinAtBlockStart(state, *node);
    else if (direction > 0 && offset == length)
        joinAtBlockEnd(state, *node);
    else if (direction < 0)
        deleteTextAndPlaceCaret(state, *node, std::clamp(target(text, offset), 0, offset), offset);
    else
        deleteTextAndPlaceCaret(state, *node, offset, std::clamp(target(text, offset), offset, length));
    // True also when the joins found nothing to do, for instance Backspace at the start of the
    // document.
    return true;
}

} // namespace

bool holdsNestedBlocks(const QString& type)
{
    return type == u"paragraph" || isListType(type);
}

bool isListType(const QString& type)
{
    return type == u"bulleted_list" || type == u"numbered_list" || type == u"todo_list";
}

std::unique_ptr<Node> convertedBlock(const Node& node, const QString& type, const Json& changes)
{
    Json attributes = node.attributes();
    if (changes.is_object()) {
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it->is_null())
                attributes.erase(it.key());
            else
                attributes[it.key()] = it.value();
        }
    }
    Node::Children children;
    if (holdsNestedBlocks(type))
        children = copiesOf(node, 0, node.childCount());
    auto converted = Node::create(type, std::move(attributes), std::move(children));
    // Node::create is given type, attributes and children, so the extra info has to be carried
    // over separately.
    converted->extraInfo() = node.extraInfo();
    return converted;
}

// Queues the steps without applying them; the caller sets the selection and applies the
// transaction. The converted block takes the path of `node`, so a caret there can keep its path,
// as leaveList relies on.
void replaceBlockType(Transaction& transaction, const Node& node, const QString& type, const Json& changes)
{
    const Path path = node.path();
    transaction.insertNode(path, convertedBlock(node, type, changes));
    if (!holdsNestedBlocks(type))
        transaction.insertNodes(pathNext(path), copiesOf(node, 0, node.childCount()));
    transaction.deleteNode(node);
}

bool splitBlockAtCaret(EditorState& state, const QString& newType, const Json& newAttributes)
{
    const auto caret = caretAfterDeletingRange(state);
    if (!caret)
        return false;
    Node* node = state.getNodeAtPath(caret->path);
    if (!node || !node->hasDelta())
        return false;
    const int length = textLength(*node);
    const int offset = std::clamp(caret->offset, 0, length);
    const Path path = node->path();
    // "delta" first, as stored blocks have it.
    Json attributes = Json::object();
    // With "abcd" and the caret at 2, the new block gets "cd" and deleteText below removes 2
    // characters from offset 2. At the end of the text the slice is empty and nothing is removed.
    attributes["delta"] = offset == 0 ? Json::array() : node->delta()->slice(offset).toJson();
    if (newAttributes.is_object())
        attributes.update(newAttributes);
    Transaction transaction;

    // The old block keeps its text and children and moves down one place, where the caret follows
    // it. An empty block does not come here: it gets the new block after it.
    if (offset == 0 && length > 0) {
        transaction.insertNode(path, Node::create(newType, std::move(attributes)));
        transaction.setAfterSelection(Selection::collapsed({pathNext(path), 0}));
        state.apply(std::move(transaction));
        return true;
    }

    Node::Children children;
    // The children come after the text in document order, so they go with the part behind the
    // caret. If the new type cannot hold them, they stay under the old block.
    if (holdsNestedBlocks(newType) && node->childCount() > 0) {
        children = copiesOf(*node, 0, node->childCount());
        transaction.deleteNodesAtPath(childPath(path, 0), node->childCount());
    }
    transaction.deleteText(*node, offset, length - offset);
    transaction.insertNode(pathNext(path), Node::create(newType, std::move(attributes), std::move(children)));
    transaction.setAfterSelection(Selection::collapsed({pathNext(path), 0}));
    state.apply(std::move(transaction));
    return true;
}

// Outdenting goes by the selection, not by `item`, so the caret has to be in `item`.
void leaveList(EditorState& state, const Node& item)
{
    const Node* parent = item.parent();
    if (parent && parent->parent() && parent->type() != tableCellType) {
        outdentSelectedBlocks(state);
        return;
    }
    Transaction transaction;
    // The null values make convertedBlock erase these attributes from the paragraph.
    replaceBlockType(transaction, item, QStringLiteral("paragraph"), Json{{"checked", nullptr}, {"number", nullptr}});
    transaction.setAfterSelection(Selection::collapsed({item.path(), 0}));
    state.apply(std::move(transaction));
}

bool deleteBackward(EditorState& state)
{
    return deleteBackwardTo(state, previousCharacterOffset);
}

bool deleteForward(EditorState& state)
{
    return deleteForwardTo(state, nextCharacterOffset);
}

// `target` gets the block's plain text and the caret's offset and returns the offset to delete
// back to; it is not called at the block's start or for a selected range.
bool deleteBackwardTo(EditorState& state, int (*target)(const QString& text, int offset))
{
    return deleteAtCaret(state, -1, target);
}

bool deleteForwardTo(EditorState& state, int (*target)(const QString& text, int offset))
{
    return deleteAtCaret(state, 1, target);
}

bool indentSelectedBlocks(EditorState& state)
{
    const auto siblings = selectedSiblings(state);
    if (!siblings || siblings->first == 0)
        return false;
    const Node& parent = *siblings->parent;
    const Node& target = *parent.childAt(siblings->first - 1);
    if (!holdsNestedBlocks(target.type()))
        return false;
    // One selected block of another type stops the whole move before anything is queued.
    for (int i = siblings->first; i <= siblings->last; ++i) {
        if (!holdsNestedBlocks(parent.childAt(i)->type()))
            return false;
    }
    const Path parentPath = parent.path();
    const Path targetPath = target.path();
    const int count = siblings->last - siblings->first + 1;
    Transaction transaction;
    // For blocks {1} and {2} and a target {0} with 3 children, the copies go in at {0,3}, two
    // blocks are deleted from {1} on, and the selection paths become {0,3} and {0,4}.
    transaction.insertNodes(childPath(targetPath, target.childCount()),
                            copiesOf(parent, siblings->first, siblings->last + 1));
    transaction.deleteNodesAtPath(childPath(parentPath, siblings->first), count);
    moveSelection(transaction, state, parentPath, siblings->first, siblings->last, targetPath, target.childCount());
    state.apply(std::move(transaction));
    return true;
}

bool outdentSelectedBlocks(EditorState& state)
{
    const auto siblings = selectedSiblings(state);
    if (!siblings)
        return false;
    const Node& parent = *siblings->parent;
    if (!parent.parent() || parent.type() == tableCellType)
        return false;
    const Path parentPath = parent.path();
    Node::Children moved = copiesOf(parent, siblings->first, siblings->last + 1);
    // The blocks after the moved ones stay after them: they become the last
    // moved block's children.
    const bool takeFollowing = holdsNestedBlocks(moved.back()->type());
    int deleted = siblings->last - siblings->first + 1;
    // Outdenting {1,1} in a parent of 4 children: the 2 following ones join the copy, behind its
    // own children, so 4 - 1 = 3 are deleted from {1,1} on and the copy lands at {2}. If the last
    // moved type cannot hold them, they stay in the parent.
    if (takeFollowing) {
        for (auto& child : copiesOf(parent, siblings->last + 1, parent.childCount()))
            moved.back()->appendChild(std::move(child));
        deleted = parent.childCount() - siblings->first;
    }
    Transaction transaction;
    transaction.insertNodes(pathNext(parentPath), std::move(moved));
    transaction.deleteNodesAtPath(childPath(parentPath, siblings->first), deleted);
    Path newParent = pathParent(parentPath);
    moveSelection(transaction, state, parentPath, siblings->first, siblings->last, newParent, parentPath.back() + 1);
    state.apply(std::move(transaction));
    return true;
}

} // namespace mofan
