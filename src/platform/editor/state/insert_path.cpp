/*
 * Turns the selection into a top-level path and inserts a block there through an ordinary
 * transaction, so the insertion can be undone.
 */
#include "platform/editor/state/insert_path.h"

#include "platform/editor/state/editor_state.h"

#include <QtCore/QDebug>

namespace mofan {

Path insertPathForSelection(const std::optional<Selection>& selection)
{
    Path path;
    if (!selection) {
        path = {0};
    } else {
        const Selection range = selection->normalized();
        path = range.isCollapsed() ? range.start.path : pathNext(range.end.path);
    }
    if (path.empty())
        return {0};
    // A nested path is lifted to the place behind its outermost block: a caret in [2, 1] gives
    // [3], while one in [2] gives [2].
    if (path.size() > 1)
        return {path.front() + 1};
    return path;
}

Path insertPathForNewBlock(EditorState& state, std::unique_ptr<Node> node)
{
    const auto& selection = state.selection();
    const Path path = insertPathForSelection(selection);
    qDebug().noquote() << QStringLiteral("selection: %1, insertPath: %2")
                              .arg(selection ? selection->toString() : QStringLiteral("null"), pathToString(path));
    Transaction transaction;
    transaction.insertNode(path, std::move(node));
    state.apply(std::move(transaction));
    return path;
}

} // namespace mofan
