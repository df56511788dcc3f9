/*
 * Carries out single changes on the node tree and takes them back. Applying saves in the operation
 * itself what reverting needs: removed nodes, old attribute values, an inverse text change or an
 * earlier length. Apply and revert must therefore alternate, and a revert must find the tree as
 * its apply left it. The checks that throw here come before the first change to the tree, which
 * lets a caller roll back only the operations that finished.
 */
#include "platform/editor/state/operation.h"

#include "platform/editor/model/text_attributes.h"
#include "platform/editor/state/transaction_error.h"

#include <algorithm>

namespace mofan {

namespace {

std::string describe(const Path& path)
{
    return pathToString(path).toStdString();
}

} // namespace

Operation Operation::insertNodes(Path path, Node::Children nodes)
{
    Operation op(Kind::insertNodes, std::move(path));
    // Read before the nodes are moved away, and kept apart from them: applying empties the list,
    // while reverting still has to know how many nodes to take out.
    op.count_ = static_cast<int>(nodes.size());
    op.nodes_ = std::move(nodes);
    return op;
}

Operation Operation::deleteNodes(Path path, int count)
{
    Operation op(Kind::deleteNodes, std::move(path));
    // A negative count becomes 0, which removes nothing.
    op.count_ = std::max(0, count);
    return op;
}

Operation Operation::updateAttributes(Path path, Json changes)
{
    Operation op(Kind::updateAttributes, std::move(path));
    op.changes_ = changes.is_object() ? std::move(changes) : Json::object();
    return op;
}

Operation Operation::updateText(Path path, Delta change)
{
    Operation op(Kind::updateText, std::move(path));
    op.change_ = std::move(change);
    return op;
}

Operation Operation::extendAttributeText(Path path, std::string key, std::string suffix)
{
    Operation op(Kind::extendAttributeText, std::move(path));
    op.attributeKey_ = std::move(key);
    op.suffix_ = std::move(suffix);
    return op;
}

// Shifts this operation's path to allow for nodes that `earlier` inserted or deleted. Only the
// index at the level of the earlier path can change, and only when the indexes above it agree.
// After inserting 3 nodes at [2], [2, 1] becomes [5, 1]; after deleting 2 nodes at [1], [4]
// becomes [2]. A path inside the deleted range is left as it is.
void Operation::transformAfter(const Operation& earlier)
{
    if (earlier.kind_ != Kind::insertNodes && earlier.kind_ != Kind::deleteNodes)
        return;
    const Path& at = earlier.path_;
    // A shorter path lies on a higher level, whose indexes the change does not touch; the test
    // also keeps path_[level] in range.
    if (at.empty() || path_.size() < at.size())
        return;
    const std::size_t level = at.size() - 1;
    if (!std::equal(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(level), path_.begin()))
        return;
    int& index = path_[level];
    if (earlier.kind_ == Kind::insertNodes) {
        if (at.back() <= index)
            index += earlier.count_;
    } else if (at.back() + earlier.count_ <= index) {
        index -= earlier.count_;
    }
}

Node& Operation::parentFor(Node& root) const
{
    if (path_.empty())
        throw TransactionError("the root cannot be inserted or deleted");
    Node* parent = root.descendant(pathParent(path_));
    if (!parent)
        throw TransactionError("no node at " + describe(pathParent(path_)));
    return *parent;
}

Node& Operation::target(Node& root) const
{
    Node* node = root.descendant(path_);
    if (!node)
        throw TransactionError("no node at " + describe(path_));
    return *node;
}

void Operation::moveIn(Node& root)
{
    Node& parent = parentFor(root);
    const int index = path_.back();
    // An index equal to the child count is allowed and appends.
    if (index < 0 || index > parent.childCount())
        throw TransactionError("cannot insert at " + describe(path_));
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        parent.insertChild(index + static_cast<int>(i), std::move(nodes_[i]));
    nodes_.clear();
}

void Operation::moveOut(Node& root)
{
    Node& parent = parentFor(root);
    const int index = path_.back();
    if (index < 0 || index + count_ > parent.childCount())
        throw TransactionError("cannot delete " + std::to_string(count_) + " nodes at " + describe(path_));
    nodes_.reserve(static_cast<std::size_t>(count_));
    // The index stays the same because the following siblings close the gap after each removal.
    for (int i = 0; i < count_; ++i)
        nodes_.push_back(parent.takeChild(index));
}

void Operation::apply(Node& root)
{
    switch (kind_) {
    case Kind::insertNodes:
        moveIn(root);
        return;
    case Kind::deleteNodes:
        moveOut(root);
        return;
    case Kind::updateAttributes: {
        Node& node = target(root);
        const Json& attributes = node.attributes();
        // Saved ahead of the update, which alters the map that `attributes` refers to. The key
        // order is kept too, since setting a removed key again need not put it back in its old
        // place.
        keyOrderBefore_.clear();
        touchedBefore_.clear();
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            keyOrderBefore_.push_back(it.key());
            // Null values go with every update, so they are touched too.
            if (it->is_null())
                touchedBefore_.emplace_back(it.key(), Json());
        }
        for (auto it = changes_.begin(); it != changes_.end(); ++it) {
            const auto old = attributes.find(it.key());
            if (old != attributes.end() && old->is_null())
                continue;
            // No value means the key was absent, so revert removes it; a Json null means it was
            // there holding null.
            touchedBefore_.emplace_back(it.key(), old == attributes.end() ? std::nullopt : std::optional<Json>(*old));
        }
        node.updateAttributes(changes_);
        return;
    }
    case Kind::updateText: {
        Node& node = target(root);
        const auto current = node.delta();
        static const Delta empty;
        const Delta& base = current ? *current : empty;
        if (change_.baseLength() > base.length())
            throw TransactionError("text change longer than the text at " + describe(path_));
        Delta after = base.compose(change_);
        inverse_ = change_.invert(base);
        // Tries the undo in advance. If there was no readable text, or the inverse would not bring
        // back the stored form exactly, the old attribute is kept whole for revert; otherwise the
        // inverse alone is enough.
        const auto stored = node.attributes().find("delta");
        // A text the node wrote itself is compared as text, not as Json.
        restoreExactly_ = !current || (node.deltaWrittenFromText()
                                           ? !after.compose(inverse_).writesSameJsonAs(*current)
                                           : !jsonIdentical(after.compose(inverse_).toJson(), *stored));
        textBefore_.reset();
        if (restoreExactly_ && stored != node.attributes().end())
            textBefore_ = *stored;
        node.setDelta(after);
        return;
    }
    case Kind::extendAttributeText: {
        Node& node = target(root);
        if (attributeKey_ == "delta")
            throw TransactionError("the text of a block is no attribute text, at " + describe(path_));
        const auto current = node.attributes().find(attributeKey_);
        valueBefore_.reset();
        // A string is extended in place and only its old length is remembered, which spares a copy
        // of a long text for each piece: "abc" extended by "de" saves 3. Any other value is
        // replaced by the suffix and saved in full.
        extendedInPlace_ = current != node.attributes().end() && current->is_string();
        if (extendedInPlace_) {
            lengthBefore_ = current->get_ref<const std::string&>().size();
            node.appendToAttributeText(attributeKey_, suffix_);
            return;
        }
        if (current != node.attributes().end())
            valueBefore_ = *current;
        node.setAttribute(attributeKey_, suffix_);
        return;
    }
    }
}

void Operation::revert(Node& root)
{
    switch (kind_) {
    case Kind::insertNodes:
        moveOut(root);
        return;
    case Kind::deleteNodes:
        moveIn(root);
        return;
    case Kind::updateAttributes: {
        Node& node = target(root);
        // This also puts back the null values that the update dropped.
        for (const auto& [key, old] : touchedBefore_) {
            if (old)
                node.setAttribute(key, *old);
            else
                node.removeAttribute(key);
        }
        node.reorderAttributes(keyOrderBefore_);
        return;
    }
    case Kind::updateText: {
        Node& node = target(root);
        if (restoreExactly_) {
            // No saved value means the block had no "delta" at all, which differs from holding an
            // empty text.
            if (textBefore_)
                node.setAttribute("delta", *textBefore_);
            else
                node.removeAttribute("delta");
            return;
        }
        const auto current = node.delta();
        node.setDelta(current ? current->compose(inverse_) : inverse_);
        return;
    }
    case Kind::extendAttributeText: {
        Node& node = target(root);
        // With neither a length nor a value saved, apply created the attribute, so it is removed
        // again.
        if (extendedInPlace_)
            node.truncateAttributeText(attributeKey_, lengthBefore_);
        else if (valueBefore_)
            node.setAttribute(attributeKey_, *valueBefore_);
        else
            node.removeAttribute(attributeKey_);
        return;
    }
    }
}

} // namespace mofan
