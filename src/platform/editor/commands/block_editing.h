#pragma once
// Editing that changes blocks: splitting at the caret (Enter), joining with
// the neighbouring text (Backspace, Delete), changing a block's type, and
// moving blocks in and out of nesting. Each function applies at most one
// transaction (a selected range is deleted by one of its own first).
#include "records/json.h"

#include <QtCore/QString>

#include <memory>

namespace mofan {

class EditorState;
class Node;
class Transaction;

// The types that hold nested blocks: paragraph and the three list types.
bool holdsNestedBlocks(const QString& type);
bool isListType(const QString& type);

// A copy of `node` with another type and `changes` merged into its attributes
// (a null value removes the key); children come along when the new type
// holds nested blocks.
std::unique_ptr<Node> convertedBlock(const Node& node, const QString& type, const Json& changes);
// Replaces `node` by convertedBlock(); children the new type cannot hold
// follow it as siblings.
void replaceBlockType(Transaction& transaction, const Node& node, const QString& type, const Json& changes);

// Enter: the text after the caret moves into a new block of `newType` with
// `newAttributes` right after the caret's block, together with that block's
// children when the new type holds them; at the start of a non-empty text an
// empty new block goes before it instead. False without a caret in a text block.
bool splitBlockAtCaret(EditorState& state, const QString& newType, const Json& newAttributes = Json::object());
// Enter in an empty list item holding the caret: a nested item moves out one
// level, a top-level one becomes a paragraph.
void leaveList(EditorState& state, const Node& item);

// Backspace at the caret: deletes the character before it; at the start of a
// block moves a nested block out one level, joins a top-level block to the
// text before it, or deletes a block without text (divider, image) before it.
// Never joins text across a table cell's edge.
bool deleteBackward(EditorState& state);
// Delete at the caret: the mirror of deleteBackward.
bool deleteForward(EditorState& state);
// Deletes from the caret back to `offset` in the caret's block; at the block
// start it acts as deleteBackward.
bool deleteBackwardTo(EditorState& state, int (*target)(const QString& text, int offset));
bool deleteForwardTo(EditorState& state, int (*target)(const QString& text, int offset));

// Tab and Shift+Tab on the selected blocks (those of the selection's first
// level): into the end of the previous sibling's children, or out behind the
// parent (the blocks after them in the parent become their children). False
// when they cannot move.
bool indentSelectedBlocks(EditorState& state);
bool outdentSelectedBlocks(EditorState& state);

} // namespace mofan
