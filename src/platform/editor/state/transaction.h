#pragma once
// A list of operations applied together: one applied transaction is one undo
// step and one event on the editor's transaction stream.
//
// Node paths are those of the document before the transaction; each operation
// added is adjusted for the insertions and deletions added before it, so
// "insert at the block's path, then delete the block" does what it says.
// Text operations on one block apply one after the other, so their offsets
// count in the text as the earlier text operations left it.
#include "platform/editor/model/selection.h"
#include "platform/editor/state/operation.h"

#include <optional>
#include <vector>

namespace mofan {

class Transaction {
public:
    Transaction() = default;
    Transaction(Transaction&&) noexcept = default;
    Transaction& operator=(Transaction&&) noexcept = default;

    Transaction& insertNode(const Path& path, std::unique_ptr<Node> node);
    Transaction& insertNodes(const Path& path, Node::Children nodes);
    Transaction& deleteNode(const Node& node);
    // Each node is deleted by itself (a node inside another deleted one is skipped).
    Transaction& deleteNodes(const std::vector<const Node*>& nodes);
    Transaction& deleteNodesAtPath(const Path& path, int count = 1);
    // Merges `attributes` into the node's attributes; a null value removes the key.
    Transaction& updateNode(const Node& node, const Json& attributes);
    Transaction& updateAttributesAtPath(const Path& path, const Json& attributes);
    // Appends UTF-8 `suffix` to the node's text attribute `key` (an absent
    // value, or one that is no text, becomes `suffix`). Costs the suffix, not
    // the whole text, when applied and in the undo history: for an attribute
    // text that grows in many small pieces, such as a streamed answer.
    Transaction& extendAttributeText(const Node& node, std::string key, std::string suffix);

    Transaction& insertText(const Node& node, int index, const QString& text, Json attributes = nullptr);
    Transaction& deleteText(const Node& node, int index, int length);
    // Sets (or with null values removes) text attributes on [index, index + length).
    Transaction& formatText(const Node& node, int index, int length, const Json& attributes);
    Transaction& replaceText(const Node& node, int index, int length, const QString& text, Json attributes = nullptr);
    // A raw change of the node's text.
    Transaction& updateText(const Node& node, const Delta& change);
    Transaction& updateTextAtPath(const Path& path, const Delta& change);

    // The selection once the transaction is applied; none clears it. Without a
    // call the editor keeps its selection.
    void setAfterSelection(std::optional<Selection> selection);
    bool setsAfterSelection() const { return setsAfterSelection_; }
    const std::optional<Selection>& afterSelection() const { return afterSelection_; }

    const std::vector<Operation>& operations() const { return operations_; }
    bool isEmpty() const { return operations_.empty(); }

    // Filled when the transaction is applied: the editor's selection just
    // before and just after it (undo and redo restore them).
    const std::optional<Selection>& selectionBefore() const { return selectionBefore_; }
    const std::optional<Selection>& selectionAfter() const { return selectionAfter_; }

private:
    friend class EditorState;

    void add(Operation operation);

    std::vector<Operation> operations_;
    bool setsAfterSelection_ = false;
    std::optional<Selection> afterSelection_;
    std::optional<Selection> selectionBefore_;
    std::optional<Selection> selectionAfter_;
};

} // namespace mofan
