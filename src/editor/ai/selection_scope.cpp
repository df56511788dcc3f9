/*
 * Reads the editor's selection and document for its callers and places the blocks made from them.
 * The three readers change nothing; insertBlockAtSelection applies a transaction of its own. Both
 * selection readers normalise first, so a range dragged backwards gives the same text as one
 * dragged forwards.
 */
#include "editor/ai/selection_scope.h"

#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/insert_path.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

Json SelectedTextSnapshot::toJson() const
{
    Json json = Json::object();
    json["selection"] = selection.toJson();
    json["text"] = jsonText(text);
    return json;
}

std::optional<SelectedTextSnapshot> selectedTextWithSelection(const EditorState& state)
{
    const auto& selection = state.selection();
    if (!selection || selection->isCollapsed())
        return std::nullopt;
    const Selection range = selection->normalized();
    QString text = state.document().plainTextInSelection(range);
    if (text.isEmpty())
        return std::nullopt;
    return SelectedTextSnapshot{range, std::move(text)};
}

bool documentHasText(const EditorState& state)
{
    for (const auto& block : state.document().root().children()) {
        if (const auto delta = block->delta(); delta && !delta->operations().empty())
            return true;
    }
    return false;
}

QString selectedBlocksText(const EditorState& state)
{
    const auto& selection = state.selection();
    if (!selection || selection->isCollapsed())
        return {};
    QString text;
    for (const Node* node : state.document().nodesInSelection(selection->normalized())) {
        if (node->hasDelta())
            text += node->plainText() + QLatin1Char('\n');
    }
    // Trimming drops the newline added after the last block, so "a" and "b" give "a\nb". A range
    // of empty paragraphs alone ends as an empty string, unlike in selectedTextWithSelection,
    // where the joining newline counts as text.
    return text.trimmed();
}

Path insertBlockAtSelection(EditorState& state, std::unique_ptr<Node> block)
{
    const Path path = insertPathForSelection(state.selection());
    Transaction transaction;
    transaction.insertNode(path, std::move(block));
    state.apply(std::move(transaction));
    return path;
}

} // namespace mofan
