#include "workspace/models/document_text.h"

#include "records/json_dom.h"
#include "records/json_read.h"
#include "platform/editor/model/node.h"
#include "workspace/models/document_walk.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mofan {

QString documentText(const EditorDocument& document)
{
    return QString::fromStdString(writeEditorDocumentText(document));
}

QString blankDocumentText()
{
    return documentText(blankEditorDocument(true));
}

QString rewrittenDocumentText(const QString& content)
{
    return documentText(readEditorDocumentText(content.toStdString()));
}

QString documentPlainText(const Nullable<QString>& content)
{
    const PublishDocument document = parseDocumentJson(content);
    std::string text;
    for (const Node* node : flattenDocumentNodes(document))
        appendBlockPlainTextUtf8(*node, text);
    return QString::fromStdString(text);
}

namespace {

// The one member `key` of `object`; nothing when it is missing or repeated.
std::optional<simdjson::dom::element> soleMember(simdjson::dom::object object, std::string_view key)
{
    std::optional<simdjson::dom::element> found;
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key != key)
            continue;
        if (found)
            return std::nullopt;
        found = field.value;
    }
    return found;
}

// The start of the plain text read from the top block by block, so that a
// long document's card reads a few blocks rather than all of them; nothing
// where the shape is one the whole reading must judge (a table, a repeated
// key, an error in the blocks read).
std::optional<std::string> plainTextStartFromTop(const std::string& content, std::size_t enough)
{
    try {
        const JsonDom dom(content);
        if (!dom.root() || !dom.root()->is_object())
            return std::nullopt;
        const auto page = soleMember(dom.root()->get_object().value_unsafe(), "document");
        if (!page || !page->is_object())
            return std::nullopt;
        const simdjson::dom::object pageFields = page->get_object().value_unsafe();
        const auto type = soleMember(pageFields, "type");
        const auto children = soleMember(pageFields, "children");
        if (!type || !type->is_string() || !children || !children->is_array())
            return std::nullopt;
        std::string text;
        std::vector<const Node*> pending;
        // Named: a range bound to the temporary result's value would dangle.
        const simdjson::dom::array blocks = children->get_array().value_unsafe();
        for (const simdjson::dom::element child : blocks) {
            if (text.size() >= enough)
                return text;
            if (!child.is_object())
                return std::nullopt;
            // The page's children: inside the root, the page and its array.
            const std::unique_ptr<Node> block = Node::fromDom(child, 3);
            pending.assign(1, block.get());
            while (!pending.empty()) {
                const Node* node = pending.back();
                pending.pop_back();
                if (node->type() == QLatin1String("table"))
                    return std::nullopt;
                if (text.size() >= enough)
                    return text;
                appendBlockPlainTextUtf8(*node, text);
                const auto& inner = node->children();
                for (auto it = inner.rbegin(); it != inner.rend(); ++it)
                    pending.push_back(it->get());
            }
        }
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString documentPlainTextStart(const Nullable<QString>& content, qsizetype limit)
{
    // A UTF-16 unit takes at most three UTF-8 bytes.
    const std::size_t enough = 3 * static_cast<std::size_t>(std::max<qsizetype>(limit, 0));
    if (content && !content->isEmpty()) {
        if (const auto start = plainTextStartFromTop(content->toStdString(), enough))
            return QString::fromStdString(*start);
    }
    const PublishDocument document = parseDocumentJson(content);
    std::string text;
    for (const Node* node : flattenDocumentNodes(document)) {
        if (text.size() >= enough)
            break;
        appendBlockPlainTextUtf8(*node, text);
    }
    return QString::fromStdString(text);
}

} // namespace mofan
