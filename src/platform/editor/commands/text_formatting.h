#pragma once
// Format toggles on the selection: text attributes, heading levels, body
// text and to-do check marks. Each applies at most one transaction and
// answers false when the selection gives it nothing to work on.
#include "records/json.h"

#include <QtCore/QString>

#include <vector>

namespace mofan {

class EditorState;
struct Selection;

// A range gets the attribute unless all of its text carries it already (then
// it loses it everywhere). At a caret the style of the next typed text flips.
bool toggleTextAttribute(EditorState& state, const char* attribute, const Json& value = true);
// Every text run inside `range` gets `attribute` set to `value` (null
// removes it), in one transaction; false when the range holds no text.
bool setTextAttribute(EditorState& state, const Selection& range, const char* attribute, const Json& value);

// The attributes (an object or null) of every text run inside the selection,
// in document order; none at a caret.
std::vector<Json> selectedRunAttributes(const EditorState& state);
// Whether attributes of a run carry `attribute` (present, not null, not false).
bool carriesAttribute(const Json& attributes, const char* attribute);

// The selected text blocks (outermost only) of `type` all become paragraphs
// when all of them are of that type already, else all become `type`.
bool toggleSelectedBlockType(EditorState& state, const QString& type);

// The selected text blocks become headings of `level`, or paragraphs when
// all of them are such headings already.
bool toggleHeading(EditorState& state, int level);
// The selected text blocks become paragraphs.
bool convertSelectedBlocksToParagraphs(EditorState& state);
// The selected to-do items all get checked, or all unchecked when all are checked.
bool toggleTodoItems(EditorState& state);

} // namespace mofan
