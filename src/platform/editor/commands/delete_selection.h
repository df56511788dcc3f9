#pragma once
// Deleting the content of a selection. Table structure is kept: table and
// cell blocks stay, only the text inside cells goes.
#include "platform/editor/model/selection.h"

namespace mofan {

class EditorState;

// Deletes the selected content in one transaction and puts the caret at the
// selection's start. A collapsed selection deletes nothing; returns whether a
// transaction was applied.
bool deleteSelection(EditorState& state, const Selection& selection);

} // namespace mofan
