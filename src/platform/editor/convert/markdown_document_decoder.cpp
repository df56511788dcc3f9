/*
 * Turns a parsed markdown element tree into editor blocks. Each element is offered to a list of
 * parsers in order, and the first that returns a value decides the result; an element that none
 * claims is reduced to plain paragraphs. Inline content is first flattened into lines and image
 * addresses, because images become blocks of their own. Quotes and list items call back into the
 * decoder for their nested blocks, so the same parser list, extra ones included, applies there
 * too.
 */
#include "platform/editor/convert/markdown_document_decoder.h"

#include "platform/editor/convert/block_values.h"
#include "platform/editor/convert/decoded_table.h"
#include "platform/editor/convert/html_document_decoder.h"

#include <QtCore/QSet>

#include <variant>

namespace mofan {

namespace {

using Elements = std::vector<MarkdownElement>;

// Decides where the leading inline content of a list item or quote ends. A tag missing from this
// set counts as inline, so a new block tag left out here would be flattened into the item's text.
bool isBlockElement(const MarkdownElement& element)
{
    static const QSet<QString> blocks = {
        QStringLiteral("p"),  QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("blockquote"),
        QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("hr"),
        QStringLiteral("pre"), QStringLiteral("table"), QStringLiteral("html"),
    };
    return !element.isText() && blocks.contains(element.tag);
}

std::unique_ptr<Node> imageBlock(const QString& url)
{
    return Node::create(QStringLiteral("image"), Json{{"url", url.toStdString()}, {"align", "center"}});
}

// Inline content cut at its line breaks, with the images between the lines.
class InlinePieces {
public:
    using Piece = std::variant<Delta, QString>; // a line, or an image's address

    explicit InlinePieces(const Elements& nodes)
    {
        // The pieces open with an empty line and each image is followed by a new one, so the first
        // and the last piece are lines. Text a, an image and text b give line a, the address, line
        // b.
        pieces_.emplace_back(Delta());
        for (const auto& node : nodes)
            add(node, Json::object());
    }

    const std::vector<Piece>& pieces() const { return pieces_; }

    // The lines joined with `separator`, images left out.
    Delta joined(const QString& separator) const
    {
        Delta out;
        bool first = true;
        for (const auto& piece : pieces_) {
            if (const auto* line = std::get_if<Delta>(&piece)) {
                // The separator also goes where an image stood: a, image, b joined with a space
                // gives "a b". Empty lines count as lines and get their separator too.
                if (!first)
                    out.insert(separator);
                first = false;
                for (const auto& op : line->operations())
                    out.push(op);
            }
        }
        return out;
    }

    // Paragraphs of the non-empty lines and image blocks, in order.
    Node::Children blocks() const
    {
        Node::Children out;
        for (const auto& piece : pieces_) {
            if (const auto* line = std::get_if<Delta>(&piece)) {
                // Drops the empty lines, among them those that surround an image standing alone.
                if (!line->isEmpty())
                    out.push_back(Node::paragraph(*line));
            } else {
                out.push_back(imageBlock(std::get<QString>(piece)));
            }
        }
        return out;
    }

private:
    Delta& line() { return std::get<Delta>(pieces_.back()); }

    // Walks the nodes depth first with the formatting gathered from the enclosing tags. Text
    // continues the current last line, so bold and plain runs side by side stay together.
    void add(const MarkdownElement& node, const Json& attributes)
    {
        if (node.isText()) {
            const QStringList lines = node.text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    pieces_.emplace_back(Delta());
                line().insert(lines.at(i), attributes.empty() ? Json() : attributes);
            }
            return;
        }
        const QString& tag = node.tag;
        if (tag == QStringLiteral("br")) {
            pieces_.emplace_back(Delta());
            return;
        }
        if (tag == QStringLiteral("img")) {
            pieces_.emplace_back(node.attribute(QStringLiteral("src")));
            // Without this new line, line() would find an address at the back and std::get would
            // throw on the next text.
            pieces_.emplace_back(Delta());
            return;
        }
        // Working on a copy keeps a tag's formatting away from its siblings. Nested tags add up:
        // em inside strong gives bold and italic. A tag with no rule below passes the attributes
        // on unchanged.
        Json inner = attributes;
        if (tag == QStringLiteral("strong"))
            inner["bold"] = true;
        else if (tag == QStringLiteral("em"))
            inner["italic"] = true;
        else if (tag == QStringLiteral("del"))
            inner["strikethrough"] = true;
        else if (tag == QStringLiteral("u"))
            inner["underline"] = true;
        else if (tag == QStringLiteral("code"))
            inner["code"] = true;
        else if (tag == QStringLiteral("a"))
            inner["href"] = node.attribute(QStringLiteral("href")).toStdString();
        for (const auto& child : node.children)
            add(child, inner);
    }

    std::vector<Piece> pieces_;
};

// The leading inline content of a container (a tight list item's text or its
// first paragraph) and the block elements after it.
struct ItemContent {
    Elements inlineNodes;
    Elements blockElements;
};

ItemContent splitItem(const MarkdownElement& container)
{
    ItemContent content;
    bool inBlocks = false;
    for (const auto& child : container.children) {
        // The checkbox is not content; listParser() reads its state through checkboxOf().
        if (child.tag == QStringLiteral("input"))
            continue;
        if (!inBlocks && !isBlockElement(child)) {
            content.inlineNodes.push_back(child);
            continue;
        }
        // Only a p that comes before any other content supplies the item's text. For p, p, ul the
        // first p is unwrapped into inline nodes, while the second p and the ul stay blocks.
        if (!inBlocks && content.inlineNodes.empty() && child.tag == QStringLiteral("p")) {
            content.inlineNodes = child.children;
            inBlocks = true;
            continue;
        }
        // From here on inline nodes also go to the blocks, which keeps the source order.
        inBlocks = true;
        content.blockElements.push_back(child);
    }
    return content;
}

// A block whose text is the first line of the container's content; the other
// lines, images and blocks become its children.
std::unique_ptr<Node> itemBlock(const MarkdownElement& container, const QString& type, Json extra,
                                const MarkdownDocumentDecoder& decoder)
{
    const ItemContent content = splitItem(container);
    const InlinePieces pieces(content.inlineNodes);
    Node::Children rest = pieces.blocks();
    Delta text;
    const auto& first = pieces.pieces().front();
    // Content that opens with a break or an image has an empty first line; the block's text then
    // stays empty and all pieces remain in `rest`.
    if (std::holds_alternative<Delta>(first) && !std::get<Delta>(first).isEmpty()) {
        text = std::get<Delta>(first);
        // blocks() skips empty lines, so only a non-empty first line is sure to be the first entry
        // here. Without the check above an image could be erased instead. Lines a and b give text
        // a and a child paragraph b.
        rest.erase(rest.begin());
    }
    auto block = textBlockNode(type, text, std::move(extra));
    for (auto& child : rest)
        block->appendChild(std::move(child));
    // Nested blocks follow the leftover lines, as in the source. A list inside an item comes back
    // to this function through listParser().
    for (auto& child : decoder.blocks(content.blockElements))
        block->appendChild(std::move(child));
    return block;
}

std::optional<Node::Children> single(std::unique_ptr<Node> node)
{
    Node::Children out;
    out.push_back(std::move(node));
    return out;
}

std::optional<Node::Children> paragraphParser(const MarkdownElement& element, const MarkdownDocumentDecoder&)
{
    if (element.tag != QStringLiteral("p"))
        return std::nullopt;
    // A p without content is still claimed and gives an empty list; std::nullopt would pass it on
    // to the other parsers.
    return InlinePieces(element.children).blocks();
}

std::optional<Node::Children> headingParser(const MarkdownElement& element, const MarkdownDocumentDecoder&)
{
    const QString& tag = element.tag;
    // The size test comes first so that at(1) is in range. hr passes the tests on size and first
    // letter but fails on the digit.
    if (tag.size() != 2 || tag.at(0) != QLatin1Char('h') || tag.at(1) < QLatin1Char('1') || tag.at(1) > QLatin1Char('6'))
        return std::nullopt;
    const InlinePieces pieces(element.children);
    Node::Children out;
    out.push_back(textBlockNode(QStringLiteral("heading"), pieces.joined(QStringLiteral(" ")), Json{{"level", tag.at(1).digitValue()}}));
    // Images follow the heading as siblings, wherever they stood in its text.
    for (const auto& piece : pieces.pieces()) {
        if (const auto* url = std::get_if<QString>(&piece))
            out.push_back(imageBlock(*url));
    }
    return out;
}

std::optional<Node::Children> quoteParser(const MarkdownElement& element, const MarkdownDocumentDecoder& decoder)
{
    if (element.tag != QStringLiteral("blockquote"))
        return std::nullopt;
    return single(itemBlock(element, QStringLiteral("quote"), Json::object(), decoder));
}

std::optional<Node::Children> dividerParser(const MarkdownElement& element, const MarkdownDocumentDecoder&)
{
    if (element.tag != QStringLiteral("hr"))
        return std::nullopt;
    return single(Node::create(QStringLiteral("divider")));
}

// The result points into `item` and is valid only as long as it. The class must match exactly and
// the input must be a direct child; otherwise the item is treated as an ordinary one.
const MarkdownElement* checkboxOf(const MarkdownElement& item)
{
    if (item.attribute(QStringLiteral("class")) != QStringLiteral("task-list-item"))
        return nullptr;
    for (const auto& child : item.children) {
        if (child.tag == QStringLiteral("input"))
            return &child;
    }
    return nullptr;
}

// Bulleted, numbered and to-do items; the first item of a numbered list
// carries the list's start number.
std::optional<Node::Children> listParser(const MarkdownElement& element, const MarkdownDocumentDecoder& decoder)
{
    const bool ordered = element.tag == QStringLiteral("ol");
    if (!ordered && element.tag != QStringLiteral("ul"))
        return std::nullopt;
    Node::Children out;
    bool first = true;
    for (const auto& item : element.children) {
        if (item.tag != QStringLiteral("li"))
            continue;
        if (const MarkdownElement* checkbox = checkboxOf(item)) {
            out.push_back(itemBlock(item, QStringLiteral("todo_list"),
                                    Json{{"checked", checkbox->hasAttribute(QStringLiteral("checked"))}}, decoder));
        } else if (ordered) {
            Json extra = Json::object();
            if (first) {
                const QString start = element.attribute(QStringLiteral("start"));
                // A start of 5 puts the number 5 on the first item and none on those after it. An
                // empty start means 1, and toInt() gives 0 for text that is not a number.
                extra["number"] = start.isEmpty() ? 1 : start.toInt();
            }
            out.push_back(itemBlock(item, QStringLiteral("numbered_list"), std::move(extra), decoder));
        } else {
            out.push_back(itemBlock(item, QStringLiteral("bulleted_list"), Json::object(), decoder));
        }
        first = false;
    }
    return out;
}

std::optional<Node::Children> tableParser(const MarkdownElement& element, const MarkdownDocumentDecoder&)
{
    if (element.tag != QStringLiteral("table"))
        return std::nullopt;
    DecodedTable table;
    // Rows are looked for inside the table's groups, so the rows of all groups end up in one table
    // in source order.
    for (const auto& group : element.children) {
        for (const auto& row : group.children) {
            if (row.tag != QStringLiteral("tr"))
                continue;
            std::vector<Node::Children> cells;
            for (const auto& cell : row.children) {
                const InlinePieces pieces(cell.children);
                Node::Children content;
                // Each cell gets a paragraph even when it is empty, and its line breaks stay
                // inside that paragraph as newlines.
                content.push_back(Node::paragraph(pieces.joined(QStringLiteral("\n"))));
                for (const auto& piece : pieces.pieces()) {
                    if (const auto* url = std::get_if<QString>(&piece))
                        content.push_back(imageBlock(*url));
                }
                cells.push_back(std::move(content));
            }
            table.addRow(std::move(cells));
        }
    }
    Node::Children out;
    // When build() gives no node the table is still claimed, so its text does not reach the plain
    // paragraphs.
    if (auto node = table.build())
        out.push_back(std::move(node));
    return out;
}

std::optional<Node::Children> htmlParser(const MarkdownElement& element, const MarkdownDocumentDecoder&)
{
    if (element.tag != QStringLiteral("html"))
        return std::nullopt;
    // A ConversionError for HTML nested too deeply is not caught here and passes out through
    // decode().
    Document document = decodeHtmlDocument(element.textContent());
    Node::Children out;
    // The blocks must leave the local document before it is destroyed on return. Taking index 0
    // until none is left keeps their order.
    while (document.root().childCount() > 0)
        out.push_back(document.root().takeChild(0));
    return out;
}

// What no parser claims keeps its text, one paragraph per non-empty line.
Node::Children textParagraphs(const MarkdownElement& element)
{
    Node::Children out;
    for (const QString& line : element.textContent().split(QLatin1Char('\n'))) {
        // Trimming serves only the test; the paragraph keeps the line's own indentation. A pre
        // ends up here when no extra parser claims it.
        if (!line.trimmed().isEmpty())
            out.push_back(Node::paragraph(Delta().insert(line)));
    }
    return out;
}

} // namespace

MarkdownDocumentDecoder::MarkdownDocumentDecoder(std::vector<MarkdownBlockParser> extraParsers)
    : parsers_(std::move(extraParsers))
{
    // The extra parsers are already in front, so they can claim a tag before a standard one does.
    // The braced list needs a single type, which is why the standard parsers share one signature
    // even where the decoder is ignored.
    for (auto parser : {paragraphParser, headingParser, quoteParser, dividerParser, listParser, tableParser, htmlParser})
        parsers_.emplace_back(parser);
}

Document MarkdownDocumentDecoder::decode(const QString& markdown) const
{
    const MarkdownElement body = MarkdownElement::parse(markdown);
    Document document;
    for (auto& block : blocks(body.children))
        document.root().appendChild(std::move(block));
    return document;
}

Node::Children MarkdownDocumentDecoder::blocks(const std::vector<MarkdownElement>& elements) const
{
    Node::Children out;
    for (const auto& element : elements) {
        for (auto& block : blocks(element))
            out.push_back(std::move(block));
    }
    return out;
}

Node::Children MarkdownDocumentDecoder::blocks(const MarkdownElement& element) const
{
    for (const auto& parser : parsers_) {
        // The blocks are moved out because their owning pointers cannot be copied.
        if (auto claimed = parser(element, *this))
            return std::move(*claimed);
    }
    return textParagraphs(element);
}

Delta MarkdownDocumentDecoder::inlineDelta(const MarkdownElement& element) const
{
    // Only the children are read, so a formatting tag on the element itself adds nothing. Images
    // are left out.
    return InlinePieces(element.children).joined(QStringLiteral("\n"));
}

Document decodeMarkdownDocument(const QString& markdown, std::vector<MarkdownBlockParser> extraParsers)
{
    // The decoder is a temporary that ends with this statement, so a parser must not keep the
    // reference it is given.
    return MarkdownDocumentDecoder(std::move(extraParsers)).decode(markdown);
}

} // namespace mofan
