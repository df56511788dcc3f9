#pragma once
// A stored document read block by block, as the conversions to a platform's
// text or HTML and the plain text of cards and length checks see it: the
// content read leniently (what does not read is an empty document) and its
// blocks listed in document order with the cells of tables taken out.
#include "platform/editor/model/editor_document.h"
#include "records/maybe.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mofan {

// One editor document read for conversion; made only by parseDocumentJson.
class PublishDocument {
public:
    const Node& root() const { return document_.root(); }
    bool isEmpty() const { return document_.isEmpty(); }

private:
    explicit PublishDocument(EditorDocument document) : document_(std::move(document)) {}
    friend PublishDocument parseDocumentJson(const Nullable<QString>& content);

    EditorDocument document_;
};

// The document of stored content: "" is a page with one empty paragraph; no
// content, text that is not JSON, or JSON that is no document is a page
// without blocks. Never throws for what the content holds.
PublishDocument parseDocumentJson(const Nullable<QString>& content);

// Every block below the page in document order (a block, then its children),
// without the cells of tables: each table is followed by colsLen × rowsLen × 2
// nodes (every cell and the text block inside it), and those are taken out,
// from the last table back. A table without whole "rowsLen" and "colsLen"
// leaves every table's cells in; a range that runs past the end of the list
// stops the taking out there. An empty document gives no blocks.
std::vector<const Node*> flattenDocumentNodes(const PublishDocument& document);

// The plain text of a block: the inserted texts of its stored "delta" joined,
// as the editor's Node::plainText gives it, read straight from the stored
// operations; "" when "delta" is no list.
QString blockPlainText(const Node& block);
// The same, appended as UTF-8.
void appendBlockPlainTextUtf8(const Node& block, std::string& utf8);

// A whole number in a JSON value: an integer, or a real without a fraction;
// nothing for anything else.
std::optional<qint64> wholeNumberIn(const Json& value);

} // namespace mofan
