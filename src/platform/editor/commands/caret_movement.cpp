/*
 * Works out a new position for a caret move and sets it as the selection, without changing the
 * document's content. Horizontal moves go through step; vertical ones ask the view's hook or a
 * neighbouring text block and fall back to step's block edge. These and the document-edge move end
 * in moveTo, which either collapses the selection or moves its end, while selectAllContent sets
 * the selection itself with its own reason. A move counts as done even if the position stays the
 * same.
 */
#include "platform/editor/commands/caret_movement.h"

#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

Position step(const EditorState& state, const Position& from, int direction, CaretStep kind)
{
    Node* node = state.getNodeAtPath(from.path);
    if (!node || !node->hasDelta())
        return from;
    const QString text = node->plainText();
    const int length = static_cast<int>(text.size());
    const int offset = std::clamp(from.offset, 0, length);
    // A block-edge step stays in its block, also when the caret is already at the edge.
    if (kind == CaretStep::blockEdge)
        return {from.path, direction < 0 ? 0 : length};
    if (direction < 0 && offset > 0)
        return {from.path, kind == CaretStep::word ? previousWordOffset(text, offset) : previousCharacterOffset(text, offset)};
    if (direction > 0 && offset < length)
        return {from.path, kind == CaretStep::word ? nextWordOffset(text, offset) : nextCharacterOffset(text, offset)};
    if (direction < 0) {
        if (Node* previous = previousTextNode(*node))
            return {previous->path(), textLength(*previous)};
    } else if (Node* next = nextTextNode(*node)) {
        return {next->path(), 0};
    }
    // No text block lies further that way, so the caret stays put.
    return {from.path, offset};
}

void moveTo(EditorState& state, const Position& focus, bool extend)
{
    // `start` is kept even when it lies after `focus`, so an extended selection can run backward.
    if (extend)
        state.setSelection(Selection{state.selection()->start, focus});
    else
        state.setSelection(Selection::collapsed(focus));
}

} // namespace

bool moveCaretHorizontally(EditorState& state, int direction, CaretStep kind, bool extend)
{
    if (!state.selection())
        return false;
    const Selection selection = *state.selection();
    if (extend) {
        moveTo(state, step(state, selection.end, direction, kind), true);
        return true;
    }
    const Selection range = selection.normalized();
    const Position edge = direction < 0 ? range.start : range.end;
    // A character step collapses a range to its edge without moving on: for offsets 2 to 5, left
    // gives 2 and right gives 5. Word and block-edge steps go on from that edge.
    if (!range.isCollapsed() && kind == CaretStep::character)
        moveTo(state, edge, false);
    else
        moveTo(state, step(state, edge, direction, kind), false);
    return true;
}

bool moveCaretVertically(EditorState& state, const EditorCommandHooks& hooks, int direction, bool extend)
{
    if (!state.selection())
        return false;
    const Selection range = state.selection()->normalized();
    const Position from = extend ? state.selection()->end : (direction < 0 ? range.start : range.end);
    std::optional<Position> target;
    if (hooks.positionOnAdjacentLine) {
        target = hooks.positionOnAdjacentLine(from, direction);
    } else if (Node* node = state.getNodeAtPath(from.path)) {
        Node* other = direction < 0 ? previousTextNode(*node) : nextTextNode(*node);
        // Offset 9 becomes 4 in a text of length 4.
        if (other)
            target = Position{other->path(), std::min(from.offset, textLength(*other))};
    }
    // Reached when the hook gives no position or no text block lies that way.
    if (!target)
        target = step(state, from, direction, CaretStep::blockEdge);
    moveTo(state, *target, extend);
    return true;
}

bool moveCaretToDocumentEdge(EditorState& state, int direction, bool extend)
{
    if (!state.selection())
        return false;
    const auto edge = direction < 0 ? documentStart(state.document()) : documentEnd(state.document());
    if (!edge)
        return false;
    moveTo(state, *edge, extend);
    return true;
}

bool selectAllContent(EditorState& state)
{
    const auto start = documentStart(state.document());
    const auto end = documentEnd(state.document());
    if (!start || !end)
        return false;
    state.updateSelectionWithReason(Selection{*start, *end}, SelectionUpdateReason::selectAll);
    return true;
}

} // namespace mofan
