/*
 * Keeps a tree of blocks under one root and reads and writes it as JSON. The value readers check
 * the outer object and hand the page to Node; the text reader goes from a parsed tree straight to
 * the blocks, and takes the way through a Json value when there is no such tree. Bad JSON and a
 * wrong shape both leave the text reader as DocumentFormatError. The text of a selection is cut
 * from the nodes that the walk in document order collects.
 */
#include "platform/editor/model/document.h"

#include "platform/editor/model/document_format_error.h"
#include "records/json_dom.h"

#include <optional>

namespace mofan {

Document::Document() : root_(Node::create(QStringLiteral("page"))) {}

// A null root turns into an empty page, since root() and the other methods use root_ without a
// test.
Document::Document(std::unique_ptr<Node> root) : root_(root ? std::move(root) : Node::create(QStringLiteral("page"))) {}

Document Document::blank(bool withInitialText)
{
    Document document;
    if (withInitialText)
        document.root().appendChild(Node::paragraph());
    return document;
}

std::vector<Node*> Document::nodesInSelection(const Selection& selection) const
{
    std::vector<Node*> nodes;
    const Selection range = selection.normalized();
    Node* first = nodeAtPath(range.start.path);
    Node* last = nodeAtPath(range.end.path);
    if (!first || !last)
        return nodes;
    // Relies on normalized() putting the start first: the walk goes forward only, and from a later
    // start it would run on to the end of the document.
    for (Node* node = first; node; node = node->nextInDocumentOrder()) {
        nodes.push_back(node);
        if (node == last)
            break;
    }
    return nodes;
}

QString Document::plainTextInSelection(const Selection& selection) const
{
    const Selection range = selection.normalized();
    const auto nodes = nodesInSelection(range);
    QStringList parts;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto text = nodes[i]->delta();
        if (!text)
            continue;
        // Just the outer blocks are cut. For "abc", "def", "ghi" from offset 1 to offset 2 the
        // parts are "bc", "def" and "gh"; in a single block both offsets apply to it.
        const int start = i == 0 ? range.start.offset : 0;
        const int end = i + 1 == nodes.size() ? range.end.offset : INT_MAX;
        parts << text->slice(start, end).toPlainText();
    }
    return parts.join(QLatin1Char('\n'));
}

bool Document::isEmpty() const
{
    if (root_->childCount() == 0)
        return true;
    if (root_->childCount() > 1)
        return false;
    // A block without a delta counts as content, so a page holding just that is not empty.
    const auto text = root_->firstChild()->delta();
    return text && text->toPlainText().isEmpty();
}

Json Document::toJson() const
{
    Json json = Json::object();
    json["document"] = root_->toJson();
    return json;
}

std::string Document::toJsonText() const
{
    std::string text = "{\"document\":";
    root_->appendJsonText(text);
    text += '}';
    return text;
}

Document Document::fromJson(const Json& json)
{
    if (!json.is_object())
        throw DocumentFormatError("a document must be an object");
    const auto page = json.find("document");
    if (page == json.end() || !page->is_object())
        throw DocumentFormatError("\"document\" must be an object");
    return Document(Node::fromJson(*page));
}

Document Document::fromJson(Json&& json)
{
    if (!json.is_object())
        throw DocumentFormatError("a document must be an object");
    const auto page = json.find("document");
    if (page == json.end() || !page->is_object())
        throw DocumentFormatError("\"document\" must be an object");
    return Document(Node::fromJson(std::move(*page)));
}

Document Document::fromJsonText(std::string_view text)
{
    const auto notJson = [](const JsonParseError& error) {
        return DocumentFormatError(std::string("the document text is no JSON: ") + error.what());
    };
    std::optional<JsonDom> dom;
    try {
        dom.emplace(text, JsonDom::KeptByReader{});
        if (!dom->root())
            return fromJson(dom->slowly());
    } catch (const JsonParseError& error) {
        throw notJson(error);
    }
    // Straight into the blocks, without Json values but for the attributes.
    const simdjson::dom::element root = *dom->root();
    if (!root.is_object())
        throw DocumentFormatError("a document must be an object");
    std::optional<simdjson::dom::element> page;
    const simdjson::dom::object fields = root.get_object().value_unsafe();
    try {
        for (const simdjson::dom::key_value_pair field : fields) {
            if (field.key != "document") {
                // The parse did not enforce the nesting limit, so skipped members are checked
                // here; the 1 stands for the outer object around them.
                checkJsonDepth(field.value, 1);
                continue;
            }
            if (page)
                checkJsonDepth(*page, 1);
            page = field.value; // the last one counts, as in a Json value
        }
        // An object is left to Node::fromDom(), which checks it while reading. Another value is
        // checked first, so excess nesting is reported ahead of the wrong shape.
        if (page && !page->is_object())
            checkJsonDepth(*page, 1);
    } catch (const JsonParseError& error) {
        throw notJson(error);
    }
    if (!page || !page->is_object())
        throw DocumentFormatError("\"document\" must be an object");
    try {
        return Document(Node::fromDom(*page, 1, dom->tree()));
    } catch (const JsonParseError& error) {
        throw notJson(error);
    }
}

Document Document::copy() const
{
    return Document(root_->copy());
}

} // namespace mofan
