#pragma once
// A document: one root node of type "page" whose children are the top-level
// blocks, in order.
#include "platform/editor/model/node.h"
#include "platform/editor/model/selection.h"

#include <string>
#include <string_view>

namespace mofan {

class Document {
public:
    // An empty page.
    Document();
    explicit Document(std::unique_ptr<Node> root);
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;

    // A page with no children, or with one paragraph whose text is empty.
    static Document blank(bool withInitialText);

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    // The node at `path`; the root for []; null when there is none.
    Node* nodeAtPath(const Path& path) const { return root_->descendant(path); }
    Node* first() const { return root_->firstChild(); }
    Node* last() const { return root_->lastChild(); }

    // Every node from the selection's first block to its last one, in
    // document order (a block's children come after it).
    std::vector<Node*> nodesInSelection(const Selection& selection) const;
    // The selected part of every touched block that has text, joined with "\n".
    QString plainTextInSelection(const Selection& selection) const;

    // True when the page has no child, or exactly one child whose text exists
    // and is empty.
    bool isEmpty() const;

    // {"document": page}
    Json toJson() const;
    // The compact text of toJson(), written without building it.
    std::string toJsonText() const;
    // Throws DocumentFormatError when "document" is missing or a block is malformed.
    static Document fromJson(const Json& json);
    // Same, taking the blocks' attributes out of `json`.
    static Document fromJson(Json&& json);
    // Decodes a JSON text (records/json_parse.h rules) straight into the
    // blocks. Throws DocumentFormatError and nothing else, whatever the text.
    static Document fromJsonText(std::string_view text);

    // A deep copy (new ids).
    Document copy() const;

private:
    std::unique_ptr<Node> root_;
};

} // namespace mofan
