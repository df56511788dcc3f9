#pragma once
// Where an editor page puts the caret when it opens by itself: in a new
// document's empty paragraph, or in the first text block when no text block
// has any text yet (an empty block beside an image); a document with text
// opens without a caret.
#include "platform/editor/model/position.h"

#include <optional>

namespace mofan {

class EditorState;

struct EditorAutoFocus {
    bool autoFocus = false;
    std::optional<Position> position;
};

EditorAutoFocus computeAutoFocus(const EditorState& state);

} // namespace mofan
