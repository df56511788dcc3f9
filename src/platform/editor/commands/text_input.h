#pragma once
// Typing text at the selection.
#include "records/json.h"

#include <QtCore/QString>

namespace mofan {

class EditorState;
class Node;

// The text attributes typed text gets at `offset`: those of the character
// before it (of the first character at offset 0). A link goes on only inside
// the link, never past its end.
Json attributesForTyping(const Node& node, int offset);

// Whether the text a key press produces is something to type: whole
// characters only (a character outside the basic plane is two UTF-16 units;
// half of one is refused) and no control characters. Emoji sequences with
// joiners, variation selectors and skin tones pass.
bool isTypedKeyText(const QString& text);

// Deletes a selected range, then inserts `text` at the caret with the
// attributes for typing and the editor's toggled style; the caret ends after
// it; consecutive typing in one block makes one undo step. False when there
// is no selection or the caret's block has no text.
bool insertTextAtSelection(EditorState& state, const QString& text);

} // namespace mofan
