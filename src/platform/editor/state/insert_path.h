#pragma once
// Where a new block goes next to the selection: before the top-level block
// holding a caret, after the top-level block holding a range's end.
#include "platform/editor/model/selection.h"

#include <memory>
#include <optional>

namespace mofan {

class EditorState;
class Node;

// [0] without a selection; the caret's path for a collapsed one; the path
// after the (normalised) end's block for a range; then [0] for an empty path
// and [first index + 1] for a nested one.
Path insertPathForSelection(const std::optional<Selection>& selection);
// Inserts `node` at that path in one transaction without changing the
// selection; returns the path used.
Path insertPathForNewBlock(EditorState& state, std::unique_ptr<Node> node);

} // namespace mofan
