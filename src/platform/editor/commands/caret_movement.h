#pragma once
// Moving the caret and extending the selection by keys. A move without
// extending collapses the selection; extending keeps where the selection
// began and moves its other end. Each answers false without a selection.
namespace mofan {

class EditorState;
struct EditorCommandHooks;

enum class CaretStep { character, word, blockEdge };

// direction -1 backward (left), +1 forward (right). Character and word steps
// continue into the previous (next) text block at a block's edge.
bool moveCaretHorizontally(EditorState& state, int direction, CaretStep step, bool extend);
// One visual line up (-1) or down (+1) through the view's hook; without it
// to the same offset of the previous (next) text block. At the first (last)
// line the caret goes to the block's start (end).
bool moveCaretVertically(EditorState& state, const EditorCommandHooks& hooks, int direction, bool extend);
// To the start (-1) or the end (+1) of the document.
bool moveCaretToDocumentEdge(EditorState& state, int direction, bool extend);
// Selects from the document's first to its last text.
bool selectAllContent(EditorState& state);

} // namespace mofan
