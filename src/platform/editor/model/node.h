#pragma once
// One block of a document: a type, ordered attributes (a JSON object; the
// block's text is the delta held under "delta"), children, a parent link, and
// two run-time things that are never written: an id and extra information.
//
// Nodes inside an EditorState change only through transactions; the mutators
// below are for building detached trees and for the transaction machinery.
#include "platform/editor/model/delta.h"
#include "platform/editor/model/path.h"
#include "records/json.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace simdjson::dom {
class document;
class element;
}

namespace mofan {

class Node {
public:
    using Children = std::vector<std::unique_ptr<Node>>;

    explicit Node(QString type, Json attributes = Json::object(), Children children = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create(QString type, Json attributes = Json::object(), Children children = {});
    // A "paragraph" holding `delta` (empty by default).
    static std::unique_ptr<Node> paragraph(const Delta& delta = {});

    // Reads one stored block; throws DocumentFormatError when its shape is
    // wrong or its text cannot be held ("delta" counts, see Delta).
    static std::unique_ptr<Node> fromJson(const Json& json);
    // Same, taking the attributes out of `json` instead of copying them.
    static std::unique_ptr<Node> fromJson(Json&& json);
    // Same, from an element of a parsed text (records/json_dom.h), without a
    // Json value for the block; depth: the arrays and objects around it.
    // Given the tree the element lives in, each block keeps its "data" there
    // and turns it into a Json value when it is first read (its text is read
    // from the tree without one): a long document costs little until its
    // blocks are looked at. The tree then goes with the last such block.
    static std::unique_ptr<Node> fromDom(const simdjson::dom::element& block, int depth,
                                         std::shared_ptr<const simdjson::dom::document> tree = nullptr);
    // {"type", "children" (when any), "data" (non-null attributes, when any)}.
    Json toJson() const;
    // Appends the compact text of toJson() (as Json::dump with invalid UTF-8
    // replaced) without building it. A block keeps its own part of that text
    // until its attributes change, so writing a long document again after a
    // keystroke writes one block anew and copies the rest.
    void appendJsonText(std::string& out) const;

    const QString& type() const { return type_; }
    // Six characters, new for every node made or read; never stored. Drawn
    // when first asked for: most blocks of a long document never are.
    const QString& id() const;

    // Always an object; may hold null values until the next update.
    const Json& attributes() const { return stored_ ? readStored() : attributes_; }
    // True when both hold the same stored data not read yet (a block and its
    // copy, untouched): their attributes are equal without reading them.
    bool sharesStoredAttributes(const Node& other) const { return stored_ && stored_ == other.stored_; }
    // The value under `key`, null when absent.
    const Json& attribute(std::string_view key) const;
    // The text of the block, or null when "delta" is absent or not an array.
    std::shared_ptr<const Delta> delta() const;
    bool hasDelta() const { return delta() != nullptr; }
    // The plain text of the block's delta ("" without text).
    QString plainText() const;

    Node* parent() const { return parent_; }
    const Children& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* childAt(int index) const;
    Node* firstChild() const { return childAt(0); }
    Node* lastChild() const { return childAt(childCount() - 1); }
    Node* next() const;
    Node* previous() const;
    // Index among the parent's children; -1 for a node without parent.
    int index() const;
    // Child indexes from the root of the tree this node lives in.
    Path path() const;
    // The descendant at `relative` below this node (this node for []).
    Node* descendant(const Path& relative) const;
    bool isAncestorOf(const Node& other) const;
    // The next node in document order (children first), or null.
    Node* nextInDocumentOrder() const;

    // Run-time information that travels with copies and is never written.
    QVariantMap& extraInfo() { return extraInfo_; }
    const QVariantMap& extraInfo() const { return extraInfo_; }

    // A deep copy with attributes, text, children and extra information; the
    // copy and its descendants get new ids.
    std::unique_ptr<Node> copy() const;

    // --- building ---
    void insertChild(int index, std::unique_ptr<Node> child);
    void appendChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> takeChild(int index);
    void setAttributes(Json attributes);
    // Sets one attribute in place (keeps its position when present).
    void setAttribute(std::string_view key, Json value);
    void removeAttribute(std::string_view key);
    // Merges `changes` (given keys replace existing ones), then drops every
    // null-valued key.
    void updateAttributes(const Json& changes);
    // In place, for a text value that grows piece by piece: appends to the
    // text under `key` / cuts it back to `length` bytes (UTF-8). Both expect
    // a text value there.
    void appendToAttributeText(std::string_view key, std::string_view suffix);
    void truncateAttributeText(std::string_view key, std::size_t length);
    void setDelta(const Delta& delta);
    // Whether the stored "delta" is what delta() writes (it was set by
    // setDelta), so that the text can be compared instead of its Json.
    bool deltaWrittenFromText() const { return deltaWritten_; }
    // Reorders the attributes to follow `keys` (keys not listed keep their
    // relative order after the listed ones).
    void reorderAttributes(const std::vector<std::string>& keys);

private:
    // A block's "data" in the parsed tree of the text it was read from.
    struct StoredData;

    Node(QString type, std::shared_ptr<const StoredData> stored);
    template <typename Block>
    static std::unique_ptr<Node> read(const Block& block);
    // Turns the stored data into the attributes (once).
    Json& readStored() const;
    Json& changeableAttributes();
    void invalidateDelta() const;

    QString type_;
    mutable QString id_;
    mutable Json attributes_; // null while stored_ holds them
    mutable std::shared_ptr<const StoredData> stored_;
    Children children_;
    Node* parent_ = nullptr;
    mutable int indexHint_ = 0;
    QVariantMap extraInfo_;
    mutable std::shared_ptr<const Delta> delta_;
    mutable bool deltaRead_ = false;
    mutable bool deltaWritten_ = false;
    // The written form: `{"type":...` then, from jsonTextSplit_, the data
    // part and the closing brace; empty until first written.
    mutable std::string jsonText_;
    mutable std::size_t jsonTextSplit_ = 0;
};

// The names the document format uses for these types.
using BlockNode = Node;
using TextDelta = Delta;

} // namespace mofan
