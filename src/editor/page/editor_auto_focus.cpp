/*
 * Decides from the document's blocks whether an editor opens with a caret: the first block holding
 * text ends the search without focus, otherwise the first block able to hold text gets the caret.
 */
#include "editor/page/editor_auto_focus.h"

#include "platform/editor/state/editor_state.h"

namespace mofan {

EditorAutoFocus computeAutoFocus(const EditorState& state)
{
    const Document& document = state.document();
    if (document.isEmpty()) {
        // A page without blocks has nowhere to put the caret yet.
        const Node* first = document.first();
        return {true, first ? std::optional<Position>(Position{{0}, 0}) : std::nullopt};
    }
    const Node* firstText = nullptr;
    // Looks at the root's direct children only.
    for (const auto& block : document.root().children()) {
        const auto text = block->delta();
        if (!text)
            continue;
        if (!text->operations().empty())
            return {};
        if (!firstText)
            firstText = block.get();
    }
    if (!firstText)
        return {};
    return {true, Position{firstText->path(), 0}};
}

} // namespace mofan
