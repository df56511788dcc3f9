/*
 * Copies selected content out of the document and pastes clipboard content in, reaching the
 * clipboard and the HTML conversion through the hooks. Copying builds a trimmed document from the
 * selection for the HTML form and writes plain text beside it; cutting copies first and then
 * deletes. Pasting turns HTML or lines of text into detached blocks, and pasteBlocks fits them in
 * at the caret. It deletes a selected range first, so the caret's node is looked up after that.
 */
#include "platform/editor/commands/clipboard_commands.h"

#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/state/editor_state.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <unordered_set>

namespace mofan {

namespace {

void keepText(Node& node, int start, int end)
{
    if (const auto text = node.delta())
        node.setDelta(text->slice(start, end));
}

// The caret's place inside pasted blocks: the index of the block holding it
// and the path below that block, with the offset.
struct PastedCaret {
    int block = 0;
    Path below;
    int offset = 0;
};

// Has to run before the blocks are moved into a transaction, while a node's path still starts at
// its own block. Without text in the last block the result is that block itself at offset 0.
PastedCaret endOf(const Node::Children& blocks)
{
    const int last = static_cast<int>(blocks.size()) - 1;
    Node* text = lastTextNodeWithin(*blocks.back());
    if (!text)
        return {last, {}, 0};
    return {last, text->path(), textLength(*text)};
}

// The change that inserts `text` at `offset`.
Delta insertionAt(int offset, const Delta& text)
{
    Delta change;
    change.retain(offset);
    for (const auto& op : text.operations())
        change.push(op);
    return change;
}

// For a first path {3} and a caret in block 1 below {0}, this gives {4,0}.
Position placed(const Path& firstPath, const PastedCaret& caret)
{
    Path path = firstPath;
    path.back() += caret.block;
    path.insert(path.end(), caret.below.begin(), caret.below.end());
    return {path, caret.offset};
}

} // namespace

Document documentFromSelection(const Document& document, const Selection& selection)
{
    const Selection range = selection.normalized();
    Document copy;
    const auto nodes = document.nodesInSelection(range);
    if (nodes.empty())
        return copy;
    const std::unordered_set<const Node*> selected(nodes.begin(), nodes.end());
    const Node* first = nodes.front();
    const Node* last = nodes.back();
    Node* lastCopy = nullptr;
    for (const Node* node : nodes) {
        // The parent's copy already holds this node. A selected block whose parent is not selected
        // becomes a top-level block of the copy.
        if (selected.contains(node->parent()))
            continue;
        auto block = node->copy();
        // When one block is both first and last, both cuts are made here in one slice, while the
        // offsets still fit the text.
        if (node == first)
            keepText(*block, range.start.offset, node == last ? range.end.offset : INT_MAX);
        if (node == last || node->isAncestorOf(*last)) {
            // The way from this block down to the last one: for a block {1} and a last block
            // {1,0,2} it is {0,2}, which finds the same place in the copy.
            const Path lastPath = last->path();
            const Path below(lastPath.begin() + static_cast<std::ptrdiff_t>(node->path().size()), lastPath.end());
            lastCopy = block->descendant(below);
        }
        copy.root().appendChild(std::move(block));
    }
    if (lastCopy) {
        if (last != first)
            keepText(*lastCopy, 0, range.end.offset);
        // What follows the last selected block inside the copies was not selected.
        while (lastCopy->childCount() > 0)
            lastCopy->takeChild(lastCopy->childCount() - 1);
        // Climbs from the last block to its top-level copy and removes the later siblings at each
        // level.
        for (Node* node = lastCopy; node->parent() && node->parent() != &copy.root(); node = node->parent()) {
            Node* parent = node->parent();
            while (parent->childCount() > node->index() + 1)
                parent->takeChild(parent->childCount() - 1);
        }
    }
    return copy;
}

bool pasteBlocks(EditorState& state, Node::Children blocks)
{
    if (blocks.empty() || !state.selection())
        return false;
    if (!state.selection()->isCollapsed())
        deleteSelection(state, *state.selection());
    if (!state.selection())
        return false;
    const Position caret = state.selection()->normalized().start;
    Node* node = state.getNodeAtPath(caret.path);
    if (!node)
        return false;
    const Path path = node->path();
    Transaction transaction;

    if (!node->hasDelta()) {
        const PastedCaret end = endOf(blocks);
        transaction.insertNodes(pathNext(path), std::move(blocks));
        transaction.setAfterSelection(Selection::collapsed(placed(pathNext(path), end)));
        state.apply(std::move(transaction));
        return true;
    }

    const int length = textLength(*node);
    const int offset = std::clamp(caret.offset, 0, length);
    const auto joins = [](const Node& block) { return block.hasDelta() && block.childCount() == 0; };

    // A lone text block goes in as text and its type is not used: "XY" at offset 2 of "abcd" gives
    // "abXYcd" with the caret at 4.
    if (blocks.size() == 1 && joins(*blocks.front())) {
        const auto pasted = blocks.front()->delta();
        transaction.updateText(*node, insertionAt(offset, *pasted));
        transaction.setAfterSelection(Selection::collapsed({path, offset + pasted->length()}));
        state.apply(std::move(transaction));
        return true;
    }

    // The empty paragraph is replaced, so the first pasted block keeps its type instead of joining
    // it.
    if (length == 0 && node->type() == u"paragraph" && node->childCount() == 0) {
        const PastedCaret end = endOf(blocks);
        transaction.insertNodes(path, std::move(blocks));
        transaction.deleteNode(*node);
        transaction.setAfterSelection(Selection::collapsed(placed(path, end)));
        state.apply(std::move(transaction));
        return true;
    }

    // The caret's text splits: the first pasted text joins what stood before
    // the caret, what stood after it joins the last pasted text.
    const Delta tail = node->delta()->slice(offset);
    // The tail goes first, so the insertion at `offset` below adds to the end of what is left.
    transaction.deleteText(*node, offset, length - offset);
    std::optional<Position> after;
    if (joins(*blocks.front())) {
        const auto pasted = blocks.front()->delta();
        transaction.updateText(*node, insertionAt(offset, *pasted));
        if (blocks.size() == 1)
            after = Position{path, offset + pasted->length()};
        blocks.erase(blocks.begin());
    }
    if (!blocks.empty()) {
        // Measured before the tail is added, so the caret ends up between the pasted text and the
        // tail. Pasting "X" and "Y" at offset 2 of "abcd" gives "abX" and "Ycd" with the caret at
        // 1 in the second.
        PastedCaret end = endOf(blocks);
        Node& last = *blocks.back();
        // A last block that has children or no text does not take the tail, which then gets a
        // paragraph of its own.
        if (joins(last)) {
            Delta text = *last.delta();
            for (const auto& op : tail.operations())
                text.push(op);
            last.setDelta(text);
        } else if (!tail.isEmpty()) {
            blocks.push_back(Node::paragraph(tail));
        }
        after = placed(pathNext(path), end);
        transaction.insertNodes(pathNext(path), std::move(blocks));
    } else if (!tail.isEmpty()) {
        transaction.insertNode(pathNext(path), Node::paragraph(tail));
    }
    transaction.setAfterSelection(Selection::collapsed(after.value_or(Position{path, offset})));
    state.apply(std::move(transaction));
    return true;
}

bool pastePlainText(EditorState& state, const QString& text)
{
    if (text.isEmpty())
        return false;
    // \r\n comes first, so that pair counts as one break. Empty lines are kept: "a\r\nb\n" gives
    // "a", "b" and an empty paragraph.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    Node::Children paragraphs;
    for (const QString& line : text.split(lineBreak))
        paragraphs.push_back(Node::paragraph(Delta().insert(line)));
    return pasteBlocks(state, std::move(paragraphs));
}

ShortcutResult copySelection(EditorState& state, const EditorCommandHooks& hooks)
{
    if (!state.selection() || state.selection()->isCollapsed() || !hooks.writeClipboard)
        return ShortcutResult::ignored;
    const Selection selection = *state.selection();
    const QString html = hooks.encodeHtml ? hooks.encodeHtml(documentFromSelection(state.document(), selection)) : QString();
    hooks.writeClipboard(state.document().plainTextInSelection(selection), html);
    return ShortcutResult::handled;
}

ShortcutResult cutSelection(EditorState& state, const EditorCommandHooks& hooks)
{
    // `ignored` covers a missing or collapsed selection, so past this point there is a range to
    // delete, and its content has been handed to the clipboard hook.
    if (copySelection(state, hooks) == ShortcutResult::ignored)
        return ShortcutResult::ignored;
    deleteSelection(state, *state.selection());
    return ShortcutResult::handled;
}

ShortcutResult pasteClipboard(EditorState& state, const EditorCommandHooks& hooks)
{
    if (!state.selection())
        return ShortcutResult::ignored;
    const QString html = hooks.readClipboardHtml ? hooks.readClipboardHtml() : QString();
    if (!html.isEmpty() && hooks.decodeHtml) {
        // Falls through to plain text when decoding fails or yields no blocks.
        if (auto document = hooks.decodeHtml(html); document && document->root().childCount() > 0) {
            Node::Children blocks;
            while (document->root().childCount() > 0)
                blocks.push_back(document->root().takeChild(0));
            pasteBlocks(state, std::move(blocks));
            return ShortcutResult::handled;
        }
    }
    return pasteClipboardAsPlainText(state, hooks);
}

ShortcutResult pasteClipboardAsPlainText(EditorState& state, const EditorCommandHooks& hooks)
{
    if (!state.selection())
        return ShortcutResult::ignored;
    if (hooks.readClipboardText)
        pastePlainText(state, hooks.readClipboardText());
    // Handled even when the text was empty or there is no hook to read it.
    return ShortcutResult::handled;
}

} // namespace mofan
