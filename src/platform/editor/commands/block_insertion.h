#pragma once
// Inserting new blocks at the caret, as the insert menus do: in place of
// the caret's block when its text is empty, else right after it.
#include "platform/editor/model/node.h"

#include <memory>

namespace mofan {

class EditorState;

// What becomes of the caret's block when its text is empty: the new blocks
// take its place, or go in at its place with it after them.
enum class EmptyCaretBlock { replaced, kept };

// Inserts `blocks` (one after the other) in place of the caret's block when
// its text is empty, else after it, and puts the caret at offset 0 of
// `caret`: the index of one of the blocks followed by a path inside it. One
// transaction; false without a collapsed selection in a block with text.
bool insertBlocksAtCaret(EditorState& state, Node::Children blocks, const Path& caret = {0},
                         EmptyCaretBlock empty = EmptyCaretBlock::replaced);

// A table of `columns` x `rows` empty cells by the same rule, the caret in
// its first cell.
bool insertTableAtCaret(EditorState& state, int columns = 2, int rows = 2);

// An empty text block of `type` (with `attributes`) carrying the text
// direction of the caret's block, when it has one.
std::unique_ptr<Node> emptyBlockLikeCaret(const EditorState& state, const QString& type, Json attributes = Json::object());

} // namespace mofan
