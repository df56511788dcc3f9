/*
 * Turns editing calls into operations held in a list, without touching the document. Every mutator
 * ends in add(), which rewrites the new operation's path for those queued before it, so call order
 * matters. Calls given a node read its path on the spot, so it must still sit where it did before
 * the transaction. Requests with nothing to insert or delete queue nothing, which keeps isEmpty()
 * true.
 */
#include "platform/editor/state/transaction.h"

namespace mofan {

void Transaction::add(Operation operation)
{
    // Runs oldest first, since each earlier path was itself adjusted for the ones before it. With
    // a delete at [0] queued, a delete at [1] is stored as [0].
    for (const auto& earlier : operations_)
        operation.transformAfter(earlier);
    operations_.push_back(std::move(operation));
}

Transaction& Transaction::insertNode(const Path& path, std::unique_ptr<Node> node)
{
    Node::Children nodes;
    nodes.push_back(std::move(node));
    return insertNodes(path, std::move(nodes));
}

Transaction& Transaction::insertNodes(const Path& path, Node::Children nodes)
{
    if (!nodes.empty())
        add(Operation::insertNodes(path, std::move(nodes)));
    return *this;
}

Transaction& Transaction::deleteNode(const Node& node)
{
    return deleteNodesAtPath(node.path(), 1);
}

Transaction& Transaction::deleteNodes(const std::vector<const Node*>& nodes)
{
    for (const Node* node : nodes) {
        bool insideDeleted = false;
        for (const Node* other : nodes) {
            // Deleting an ancestor takes its whole subtree along, so a second operation for the
            // inner node would aim at a path already gone.
            if (other != node && other->isAncestorOf(*node))
                insideDeleted = true;
        }
        if (!insideDeleted)
            deleteNode(*node);
    }
    return *this;
}

Transaction& Transaction::deleteNodesAtPath(const Path& path, int count)
{
    if (count > 0)
        add(Operation::deleteNodes(path, count));
    return *this;
}

Transaction& Transaction::updateNode(const Node& node, const Json& attributes)
{
    return updateAttributesAtPath(node.path(), attributes);
}

Transaction& Transaction::updateAttributesAtPath(const Path& path, const Json& attributes)
{
    add(Operation::updateAttributes(path, attributes));
    return *this;
}

Transaction& Transaction::extendAttributeText(const Node& node, std::string key, std::string suffix)
{
    add(Operation::extendAttributeText(node.path(), std::move(key), std::move(suffix)));
    return *this;
}

Transaction& Transaction::insertText(const Node& node, int index, const QString& text, Json attributes)
{
    if (text.isEmpty())
        return *this;
    return updateText(node, Delta().retain(index).insert(text, std::move(attributes)));
}

Transaction& Transaction::deleteText(const Node& node, int index, int length)
{
    if (length <= 0)
        return *this;
    return updateText(node, Delta().retain(index).delete_(length));
}

Transaction& Transaction::formatText(const Node& node, int index, int length, const Json& attributes)
{
    if (length <= 0)
        return *this;
    return updateText(node, Delta().retain(index).retain(length, attributes));
}

Transaction& Transaction::replaceText(const Node& node, int index, int length, const QString& text, Json attributes)
{
    // Retained, deleted and inserted in one change, so undo has one inverse: index 2, length 3 and
    // "x" give retain 2, delete 3, insert "x".
    return updateText(node, Delta().retain(index).delete_(length).insert(text, std::move(attributes)));
}

Transaction& Transaction::updateText(const Node& node, const Delta& change)
{
    return updateTextAtPath(node.path(), change);
}

Transaction& Transaction::updateTextAtPath(const Path& path, const Delta& change)
{
    add(Operation::updateText(path, change));
    return *this;
}

void Transaction::setAfterSelection(std::optional<Selection> selection)
{
    // The flag tells an explicit "no selection" from never having been called; the empty optional
    // alone would look the same.
    setsAfterSelection_ = true;
    afterSelection_ = std::move(selection);
}

} // namespace mofan
