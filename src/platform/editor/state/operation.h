#pragma once
// One change of a transaction. An operation knows how to apply itself and how
// to undo itself exactly: inserted and deleted nodes move between the document
// and the operation (so they keep their ids), attribute updates remember the
// touched values and the key order, text changes remember their inverse, and
// an attribute text extended in place remembers only its length before.
#include "platform/editor/model/node.h"

#include <optional>
#include <string>
#include <utility>

namespace mofan {

class Operation {
public:
    enum class Kind { insertNodes, deleteNodes, updateAttributes, updateText, extendAttributeText };

    static Operation insertNodes(Path path, Node::Children nodes);
    static Operation deleteNodes(Path path, int count);
    static Operation updateAttributes(Path path, Json changes);
    static Operation updateText(Path path, Delta change);
    // Appends UTF-8 `suffix` to the text attribute `key`; an absent value or
    // one that is no text becomes `suffix`.
    static Operation extendAttributeText(Path path, std::string key, std::string suffix);

    Operation(Operation&&) noexcept = default;
    Operation& operator=(Operation&&) noexcept = default;

    Kind kind() const { return kind_; }
    const Path& path() const { return path_; }
    // Number of nodes inserted or deleted.
    int count() const { return count_; }
    // The attribute changes of updateAttributes.
    const Json& changes() const { return changes_; }
    // The text change of updateText.
    const Delta& textChange() const { return change_; }
    // The attribute and the appended text of extendAttributeText.
    const std::string& attributeKey() const { return attributeKey_; }
    const std::string& textSuffix() const { return suffix_; }
    // The nodes the operation holds while they are outside the document: the
    // nodes to insert before applying, the deleted nodes after applying.
    const Node::Children& heldNodes() const { return nodes_; }

    // Adjusts this operation's path for an operation that comes before it in
    // the same transaction (paths are given against the document before the
    // transaction).
    void transformAfter(const Operation& earlier);

    // Both throw TransactionError and leave the tree unchanged on failure.
    void apply(Node& root);
    void revert(Node& root);

private:
    Operation(Kind kind, Path path) : kind_(kind), path_(std::move(path)) {}

    Node& parentFor(Node& root) const;
    Node& target(Node& root) const;
    void moveIn(Node& root);
    void moveOut(Node& root);

    Kind kind_;
    Path path_;
    int count_ = 0;
    Node::Children nodes_;
    Json changes_;
    Delta change_;

    // Undo information of updateAttributes.
    std::vector<std::string> keyOrderBefore_;
    std::vector<std::pair<std::string, std::optional<Json>>> touchedBefore_;
    // Undo information of updateText: the inverse change, or the exact stored
    // value when composing the inverse would not give it back byte for byte.
    Delta inverse_;
    bool restoreExactly_ = false;
    std::optional<Json> textBefore_;

    // extendAttributeText, and its undo information: the text's length
    // before, or (when there was no text) the value before, if any.
    std::string attributeKey_;
    std::string suffix_;
    bool extendedInPlace_ = false;
    std::size_t lengthBefore_ = 0;
    std::optional<Json> valueBefore_;
};

} // namespace mofan
