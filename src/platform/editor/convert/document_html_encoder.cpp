/*
 * Turns the blocks under the document root into one HTML string. The encoder maps each block to a
 * list of HtmlNode trees, going down into child blocks, and the inline helpers turn a block's
 * delta into text, spans and links. encodeDocumentHtml then writes those trees out block by block
 * and adds the list tags around runs of top-level items. An empty node list is the sign for a
 * block that is left out.
 */
#include "platform/editor/convert/document_html_encoder.h"

#include "platform/editor/convert/block_values.h"
#include "platform/editor/convert/color_forms.h"
#include "platform/editor/convert/html_node.h"
#include "platform/editor/model/document.h"
#include "platform/editor/model/table_node.h"

#include <optional>

namespace mofan {

namespace {

using Nodes = std::vector<HtmlNode>;

// These are compared with Node::type(), so they must be spelled exactly like the stored block
// types.
const QString kParagraph = QStringLiteral("paragraph");
const QString kBulleted = QStringLiteral("bulleted_list");
const QString kNumbered = QStringLiteral("numbered_list");
const QString kTodo = QStringLiteral("todo_list");
const QString kQuote = QStringLiteral("quote");
const QString kHeading = QStringLiteral("heading");
const QString kImage = QStringLiteral("image");
const QString kTable = QStringLiteral("table");
const QString kDivider = QStringLiteral("divider");

// Gives nothing when the key is missing, is no string or holds no readable colour; the caller then
// writes no declaration for it.
std::optional<QString> colorDeclaration(const Json& attributes, const char* key)
{
    const auto it = attributes.find(key);
    if (it == attributes.end() || !it->is_string())
        return std::nullopt;
    return rgbaTextOf(QString::fromStdString(it->get<std::string>()));
}

// A span whose style holds the declarations that apply to `attributes`.
HtmlNode styledSpan(const Json& attributes, HtmlNode content)
{
    QStringList declarations;
    if (isTrueAttribute(attributes, "bold"))
        declarations << QStringLiteral("font-weight: bold");
    const bool underline = isTrueAttribute(attributes, "underline");
    const bool strikethrough = isTrueAttribute(attributes, "strikethrough");
    // Both lines share one declaration, because in CSS a second text-decoration would replace the
    // first instead of adding to it.
    if (underline && strikethrough)
        declarations << QStringLiteral("text-decoration: underline line-through");
    else if (underline)
        declarations << QStringLiteral("text-decoration: underline");
    else if (strikethrough)
        declarations << QStringLiteral("text-decoration: line-through");
    if (isTrueAttribute(attributes, "italic"))
        declarations << QStringLiteral("font-style: italic");
    if (const auto color = colorDeclaration(attributes, "bg_color"))
        declarations << QStringLiteral("background-color: ") + *color;
    if (const auto color = colorDeclaration(attributes, "font_color"))
        declarations << QStringLiteral("color: ") + *color;
    auto span = HtmlNode::element(QStringLiteral("span"));
    // When nothing applies, the span is written without a style attribute and still carries the
    // text.
    if (!declarations.isEmpty())
        span.setAttribute(QStringLiteral("style"), declarations.join(QStringLiteral("; ")));
    span.append(std::move(content));
    return span;
}

// One text attribute as an element around `content`.
HtmlNode singleAttributeElement(const std::string& key, const Json& value, HtmlNode content)
{
    // A link whose value is not a string falls through to the plain span below, so its text is
    // kept.
    if (key == "href" && value.is_string()) {
        auto link = HtmlNode::element(QStringLiteral("a"));
        link.setAttribute(QStringLiteral("href"), QString::fromStdString(value.get<std::string>()));
        link.append(std::move(content));
        return link;
    }
    // A map with this one entry lets styledSpan write the colour, which keeps the style form in
    // one place. A colour that cannot be read ends as a span without style.
    if (key == "bg_color" || key == "font_color")
        return styledSpan(Json{{key, value}}, std::move(content));
    static const std::vector<std::pair<std::string, QString>> tags = {
        {"bold", QStringLiteral("strong")},       {"italic", QStringLiteral("i")},
        {"underline", QStringLiteral("u")},       {"strikethrough", QStringLiteral("del")},
        {"code", QStringLiteral("code")},
    };
    // Keys without an element of their own (font family, size) keep the text.
    QString tag = QStringLiteral("span");
    for (const auto& [name, element] : tags) {
        if (name == key)
            tag = element;
    }
    auto element = HtmlNode::element(tag);
    element.append(std::move(content));
    return element;
}

// The number and kind of attributes choose the form. None gives bare text, one gives its own
// element, several without a link share one styled span, and several with a link become nested
// elements. Bold plus italic gives a span styled "font-weight: bold; font-style: italic"; with a
// link added, it becomes an "a" around "i" around "strong".
HtmlNode inlineNode(const DeltaOperation& insert)
{
    auto text = HtmlNode::text(insert.text);
    if (!insert.hasAttributes())
        return text;
    const Json& attributes = insert.attributes;
    if (attributes.size() == 1) {
        const auto it = attributes.begin();
        return singleAttributeElement(it.key(), it.value(), std::move(text));
    }
    const auto href = attributes.find("href");
    if (href == attributes.end())
        return styledSpan(attributes, std::move(text));
    // Every other attribute wraps the previous one; the outermost goes inside the link.
    HtmlNode content = std::move(text);
    // The content is moved into its new wrapper on each turn, so the first attribute ends up
    // closest to the text and the last one furthest out.
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (it.key() != "href")
            content = singleAttributeElement(it.key(), it.value(), std::move(content));
    }
    auto link = HtmlNode::element(QStringLiteral("a"));
    // The link element is written even when the stored value is no string, then without an
    // address.
    if (href->is_string())
        link.setAttribute(QStringLiteral("href"), QString::fromStdString(href->get<std::string>()));
    link.append(std::move(content));
    return link;
}

// Empty for a block without a delta. Operations other than inserts carry no text and are passed
// over.
Nodes inlineNodes(const Node& block)
{
    Nodes nodes;
    const auto delta = block.delta();
    if (!delta)
        return nodes;
    for (const auto& op : delta->operations()) {
        if (op.isInsert())
            nodes.push_back(inlineNode(op));
    }
    return nodes;
}

class HtmlEncoder {
public:
    // The block's elements; empty for a type without an encoder.
    Nodes encode(const Node& block) const
    {
        const QString& type = block.type();
        if (type == kParagraph) {
            Nodes content = inlineNodes(block);
            Nodes children = childNodes(block);
            // A paragraph with neither text nor children becomes a line break element, so the
            // blank line still shows.
            if (content.empty() && children.empty())
                return single(HtmlNode::element(QStringLiteral("br")));
            return single(container(QStringLiteral("p"), std::move(content), std::move(children)));
        }
        if (type == kBulleted || type == kNumbered)
            return single(container(QStringLiteral("li"), inlineNodes(block), childNodes(block)));
        if (type == kTodo) {
            auto checkbox = HtmlNode::element(QStringLiteral("input"));
            checkbox.setAttribute(QStringLiteral("type"), QStringLiteral("checkbox"));
            // The value is empty because in HTML the mere presence of "checked" ticks the box.
            if (isTrueAttribute(block.attributes(), "checked"))
                checkbox.setAttribute(QStringLiteral("checked"), QString());
            Nodes content;
            content.push_back(std::move(checkbox));
            for (auto& node : inlineNodes(block))
                content.push_back(std::move(node));
            return single(container(QStringLiteral("div"), std::move(content), childNodes(block)));
        }
        if (type == kQuote)
            return single(container(QStringLiteral("blockquote"), inlineNodes(block), childNodes(block)));
        if (type == kHeading) {
            const auto level = readIntegral(block.attribute("level"));
            // A missing level or one outside 1 to 6 falls back to 1: level 3 gives "h3", level 9
            // gives "h1".
            const int shown = level && *level >= 1 && *level <= 6 ? *level : 1;
            return single(container(QStringLiteral("h%1").arg(shown), inlineNodes(block), childNodes(block)));
        }
        if (type == kImage)
            return image(block);
        if (type == kTable)
            return single(table(block));
        if (type == kDivider)
            return single(HtmlNode::element(QStringLiteral("hr")));
        // Children are encoded only from the branches above, so returning here drops the whole
        // subtree.
        return {};
    }

private:
    // push_back moves the node into the vector, where an initializer list would have to copy it.
    static Nodes single(HtmlNode node)
    {
        Nodes nodes;
        nodes.push_back(std::move(node));
        return nodes;
    }

    // The block's own text goes in before its child blocks, which keeps the reading order inside
    // the element.
    static HtmlNode container(const QString& tag, Nodes content, Nodes children)
    {
        auto element = HtmlNode::element(tag);
        element.append(std::move(content));
        element.append(std::move(children));
        return element;
    }

    // Recurses through encode and joins the results into one flat list, to which a child without
    // an encoder adds nothing.
    Nodes childNodes(const Node& block) const
    {
        Nodes nodes;
        for (const auto& child : block.children()) {
            for (auto& node : encode(*child))
                nodes.push_back(std::move(node));
        }
        return nodes;
    }

    Nodes image(const Node& block) const
    {
        auto img = HtmlNode::element(QStringLiteral("img"));
        // "src" is written even for a null url, then with an empty value, while the three
        // attributes below are left out when null.
        img.setAttribute(QStringLiteral("src"), attributeText(block.attribute("url")));
        for (const char* key : {"height", "width", "align"}) {
            const Json& value = block.attribute(key);
            if (!value.is_null())
                img.setAttribute(QString::fromLatin1(key), attributeText(value));
        }
        // An img element cannot hold content in HTML, so the child blocks follow it as siblings.
        Nodes nodes = single(std::move(img));
        for (auto& node : childNodes(block))
            nodes.push_back(std::move(node));
        return nodes;
    }

    HtmlNode table(const Node& block) const
    {
        auto table = HtmlNode::element(QStringLiteral("table"));
        // A table whose counts cannot be read is written as an empty table element.
        const int rows = TableNode::rowCount(block).value_or(0);
        const int columns = TableNode::columnCount(block).value_or(0);
        for (int r = 0; r < rows; ++r) {
            auto row = HtmlNode::element(QStringLiteral("tr"));
            for (int c = 0; c < columns; ++c) {
                const Node* cell = TableNode::cellAt(block, c, r);
                if (!cell)
                    continue;
                for (const auto& content : cell->children()) {
                    Nodes nodes = encode(*content);
                    if (nodes.empty())
                        continue;
                    auto td = HtmlNode::element(QStringLiteral("td"));
                    td.append(std::move(nodes));
                    row.append(std::move(td));
                }
            }
            table.append(std::move(row));
        }
        return table;
    }
};

// The text around a top-level list item that opens or closes its run.
QString listOpening(const Node& block)
{
    if (block.type() == kBulleted)
        return QStringLiteral("<ul>");
    const Json& number = block.attribute("number");
    if (number.is_null())
        return QStringLiteral("<ol>");
    // This tag is put together as plain text and not through HtmlNode, so the value has to be
    // escaped here.
    return QStringLiteral("<ol start=\"") + HtmlNode::escapeAttribute(attributeText(number)) + QStringLiteral("\">");
}

} // namespace

QString encodeDocumentHtml(const Document& document)
{
    const HtmlEncoder encoder;
    QString html;
    for (const auto& child : document.root().children()) {
        const Nodes nodes = encoder.encode(*child);
        if (nodes.empty())
            continue;
        QString block;
        for (const auto& node : nodes)
            node.writeTo(block);
        const QString& type = child->type();
        if (type == kBulleted || type == kNumbered) {
            // A run is found by looking at the neighbours' types. For bulleted, bulleted,
            // numbered, the first item opens "ul", the second closes it, and the third both opens
            // and closes an "ol". Only the first item of a run supplies the start number.
            const Node* previous = child->previous();
            const Node* next = child->next();
            if (!previous || previous->type() != type)
                block.prepend(listOpening(*child));
            if (!next || next->type() != type)
                block += type == kBulleted ? QStringLiteral("</ul>") : QStringLiteral("</ol>");
        }
        block.remove(QLatin1Char('\n'));
        html += block;
    }
    return html;
}

} // namespace mofan
