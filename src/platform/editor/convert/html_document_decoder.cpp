/*
 * Parses HTML with gumbo and rebuilds the content of its body as document blocks. A quick scan of
 * the raw text refuses extreme nesting before the parser runs. The decoder then sorts elements
 * into formatting, which becomes attributes on text, and blocks, which become nodes; text waits in
 * a delta until a block interrupts it or its container ends. The recursive steps hand a growing
 * depth down, and passing the limit throws ConversionError. Gumbo's nodes are only borrowed, so
 * the parsed tree has to outlive the decoding.
 */
#include "platform/editor/convert/html_document_decoder.h"

#include "platform/editor/convert/block_values.h"
#include "platform/editor/convert/color_forms.h"
#include "platform/editor/convert/conversion_error.h"
#include "platform/editor/convert/decoded_table.h"
#include "platform/editor/model/color_text.h"
#include "platform/editor/model/document.h"
#include "platform/html/parsed_html.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <gumbo.h>

#include <memory>
#include <string_view>

namespace mofan {

namespace {

// Formatting elements end up as attributes of text and block elements as nodes of their own. What
// happens to the rest depends on the caller: nodeList and cellContent pass over them, while
// inlineContent still takes in what they hold.
enum class ElementKind { formatting, block, other };

QString tagName(const GumboNode* node)
{
    // Gumbo gives template elements a node type of their own but stores them in the same element
    // member, so both types can be read alike.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return {};
    return QString::fromLatin1(htmlTagName(node->v.element.tag));
}

bool isElement(const GumboNode* node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// Whitespace and CDATA keep their characters in v.text just as plain text does. Comments are
// neither text nor element and so leave no trace in the result.
bool isText(const GumboNode* node)
{
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

// A tag in neither set, such as "pre", "hr" or "br", counts as other. Moving a tag between the
// sets changes whether it splits the text around it into separate blocks.
ElementKind kindOf(const QString& tag)
{
    static const QSet<QString> formatting = {
        QStringLiteral("a"),    QStringLiteral("i"),    QStringLiteral("em"), QStringLiteral("b"),
        QStringLiteral("u"),    QStringLiteral("del"),  QStringLiteral("strong"), QStringLiteral("span"),
        QStringLiteral("code"), QStringLiteral("s"),    QStringLiteral("font"), QStringLiteral("mark"),
    };
    static const QSet<QString> blocks = {
        QStringLiteral("h1"), QStringLiteral("h2"),    QStringLiteral("h3"),    QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"),    QStringLiteral("ul"),    QStringLiteral("ol"),
        QStringLiteral("div"), QStringLiteral("li"),   QStringLiteral("table"), QStringLiteral("p"),
        QStringLiteral("blockquote"), QStringLiteral("input"), QStringLiteral("img"), QStringLiteral("section"),
    };
    if (formatting.contains(tag))
        return ElementKind::formatting;
    if (blocks.contains(tag))
        return ElementKind::block;
    return ElementKind::other;
}

ElementKind kindOf(const GumboNode* node)
{
    return isElement(node) ? kindOf(tagName(node)) : ElementKind::other;
}

// Gumbo keeps the node's data in a union, and a document node uses another member than an element.
// Callers must pass one of these two kinds, as a text node has no child list.
const GumboVector& childrenOf(const GumboNode* node)
{
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

std::vector<const GumboNode*> childElements(const GumboNode* node)
{
    std::vector<const GumboNode*> elements;
    const GumboVector& children = childrenOf(node);
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (isElement(child))
            elements.push_back(child);
    }
    return elements;
}

// Only for element nodes, as the attribute list is read without a test. No value means that the
// attribute is absent, which differs from an attribute that is present but empty.
std::optional<QString> attributeOf(const GumboNode* node, const char* name)
{
    const GumboAttribute* attribute = htmlAttribute(node->v.element.attributes, name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute->value);
}

// Cuts line feeds at the end only: "a\n b\n\n" becomes "a\n b". Spaces and inner line feeds stay.
QString withoutTrailingLineFeeds(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('\n'))
        --end;
    text.truncate(end);
    return text;
}

// A depth of 200 still passes and 201 throws. The exception ends the whole decoding, so no
// half-built document comes out.
void checkDepth(int depth)
{
    if (depth > kMaxConvertedNesting)
        throw ConversionError("the HTML is nested deeper than " + std::to_string(kMaxConvertedNesting) + " elements");
}

// Sets a key in place when present, else appends it (a later value wins).
void put(Json& attributes, const std::string& key, Json value)
{
    attributes[key] = std::move(value);
}

std::optional<QString> storedColor(const QString& value)
{
    const auto color = parseColorText(value);
    if (!color)
        return std::nullopt;
    return storedColorText(*color);
}

// The text attributes of a style attribute's declarations.
Json styleAttributes(const QString& style)
{
    QHash<QString, QString> declarations;
    for (const QString& piece : style.split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        // Skips pieces without a colon, such as the empty one after a closing semicolon; reading
        // their second part would be out of range.
        if (parts.size() < 2)
            continue;
        // insert replaces an earlier entry of the same name, so the last declaration wins, as it
        // does in CSS for equal declarations.
        declarations.insert(parts.at(0).trimmed(), parts.at(1).trimmed());
    }
    Json attributes = Json::object();
    if (const auto weight = declarations.find(QStringLiteral("font-weight")); weight != declarations.end()) {
        bool isNumber = false;
        const int value = weight->toInt(&isNumber);
        // "bold", 500 and 700 count as bold; 400 does not, and neither does "normal", for which
        // toInt reports no number.
        if (*weight == QStringLiteral("bold") || (isNumber && value > 499))
            put(attributes, "bold", true);
    }
    if (const auto decoration = declarations.find(QStringLiteral("text-decoration")); decoration != declarations.end()) {
        // The value is taken word by word, so "underline line-through" sets both attributes.
        const QStringList words = decoration->split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.contains(QStringLiteral("underline")))
            put(attributes, "underline", true);
        if (words.contains(QStringLiteral("line-through")))
            put(attributes, "strikethrough", true);
    }
    // "background" is read second and so wins when both names hold a readable colour. When it
    // holds something else, the colour from "background-color" stays.
    for (const QString& name : {QStringLiteral("background-color"), QStringLiteral("background")}) {
        if (const auto value = declarations.find(name); value != declarations.end()) {
            if (const auto color = storedColor(*value))
                put(attributes, "bg_color", color->toStdString());
        }
    }
    if (const auto value = declarations.find(QStringLiteral("color")); value != declarations.end()) {
        if (const auto color = storedColor(*value))
            put(attributes, "font_color", color->toStdString());
    }
    if (declarations.value(QStringLiteral("font-style")) == QStringLiteral("italic"))
        put(attributes, "italic", true);
    return attributes;
}

void appendAll(Node::Children& to, Node::Children from)
{
    for (auto& node : from)
        to.push_back(std::move(node));
}

class HtmlDecoder {
public:
    // What one element holds: its own running text, and apart from it the blocks found inside.
    // Text on both sides of an inner block joins into one delta, so "a", a block and "b" give the
    // text "ab" plus that block.
    struct InlineContent {
        Delta delta;
        Node::Children blocks;
    };

    // Turns a run of sibling nodes into blocks. Text and formatting elements gather in `pending`,
    // and a block element first flushes them into a paragraph, which keeps the source order. Text
    // "a", a bold "c" and a "p" with "d" give the paragraph "ac", with the "c" bold, and then the
    // paragraph "d".
    Node::Children nodeList(const std::vector<const GumboNode*>& nodes, int depth) const
    {
        checkDepth(depth);
        Node::Children out;
        Delta pending;
        const auto flush = [&] {
            if (!pending.isEmpty())
                out.push_back(Node::paragraph(pending));
            // Without this reset the same text would appear again in the next paragraph.
            pending = Delta();
        };
        for (const GumboNode* node : nodes) {
            if (isText(node)) {
                const QString text = QString::fromUtf8(node->v.text.text);
                // The line breaks and indentation between tags arrive as text nodes too and would
                // otherwise become blank paragraphs. The text itself goes in untrimmed, so spaces
                // next to formatted words survive.
                if (!text.trimmed().isEmpty())
                    pending.insert(text);
                continue;
            }
            switch (kindOf(node)) {
            case ElementKind::formatting:
                if (isOfficeWrapper(node)) {
                    // Keeps the text before the wrapper in front of its blocks.
                    flush();
                    appendAll(out, nodeList(childElements(node), depth + 1));
                } else {
                    pending.insert(textContent(node, depth + 1), formattingAttributes(node, depth + 1));
                }
                break;
            case ElementKind::block:
                flush();
                appendAll(out, blocksOf(node, depth + 1));
                break;
            case ElementKind::other:
                break;
            }
        }
        flush();
        return out;
    }

    Node::Children body(const GumboNode* body) const
    {
        // A single formatting element that wraps blocks is the wrapper office
        // suites put around copied content. Only then is it unwrapped: text
        // that a browser wraps in one styled span must not be lost.
        const auto elements = childElements(body);
        // The unwrapped children start at depth 1, since the wrapper already takes up one level.
        if (elements.size() == 1 && kindOf(elements.front()) == ElementKind::formatting && holdsBlocks(elements.front()))
            return nodeList(childNodes(elements.front()), 1);
        // Takes all child nodes and not just the elements, so that text lying directly in the body
        // is decoded too.
        std::vector<const GumboNode*> nodes;
        const GumboVector& children = body->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            nodes.push_back(static_cast<const GumboNode*>(children.data[i]));
        return nodeList(nodes, 0);
    }

private:
    // Looks at direct children only; a block further down does not count.
    static bool holdsBlocks(const GumboNode* node)
    {
        for (const GumboNode* child : childElements(node)) {
            if (kindOf(child) == ElementKind::block)
                return true;
        }
        return false;
    }

    // The bold wrapper that office suites put around copied content.
    static bool isOfficeWrapper(const GumboNode* node)
    {
        // The style has to match character for character, final semicolon included. A "b" element
        // that fails the test is treated as ordinary bold text.
        return node->v.element.tag == GUMBO_TAG_B
            && attributeOf(node, "style") == QStringLiteral("font-weight:normal;") && !childElements(node).empty();
    }

    // Joins the text of the whole subtree in document order, whatever elements it sits in.
    // Comments add nothing.
    static QString textContent(const GumboNode* node, int depth)
    {
        checkDepth(depth);
        if (isText(node))
            return QString::fromUtf8(node->v.text.text);
        if (!isElement(node))
            return {};
        QString text;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            text += textContent(static_cast<const GumboNode*>(children.data[i]), depth + 1);
        return text;
    }

    static Json ownAttributes(const GumboNode* node)
    {
        switch (node->v.element.tag) {
        case GUMBO_TAG_B:
        case GUMBO_TAG_STRONG:
            return Json{{"bold", true}};
        case GUMBO_TAG_I:
        case GUMBO_TAG_EM:
            return Json{{"italic", true}};
        case GUMBO_TAG_U:
            return Json{{"underline", true}};
        case GUMBO_TAG_S:
        case GUMBO_TAG_DEL:
            return Json{{"strikethrough", true}};
        case GUMBO_TAG_CODE:
            return Json{{"code", true}};
        case GUMBO_TAG_A:
            // An anchor without an address gives no attribute, so its text is kept as plain text.
            if (const auto href = attributeOf(node, "href"))
                return Json{{"href", href->toStdString()}};
            return Json::object();
        case GUMBO_TAG_SPAN:
        case GUMBO_TAG_MARK:
            // These two elements carry no attribute of their own here; only their style counts.
            return styleAttributes(attributeOf(node, "style").value_or(QString()));
        default:
            break;
        }
        return Json::object();
    }

    // The element's own attributes with those of its child elements over them.
    static Json formattingAttributes(const GumboNode* node, int depth)
    {
        checkDepth(depth);
        // An element that is no formatting adds nothing itself but still passes on what its
        // children give. A "strong" around an "i" yields both bold and italic, and where both
        // levels set the same key, the inner value replaces the outer one.
        Json attributes = kindOf(node) == ElementKind::formatting ? ownAttributes(node) : Json::object();
        for (const GumboNode* child : childElements(node)) {
            const Json inner = formattingAttributes(child, depth + 1);
            for (auto it = inner.begin(); it != inner.end(); ++it)
                attributes[it.key()] = it.value();
        }
        return attributes;
    }

    // Splits the children of one element into text and blocks. Block elements are decoded into
    // `blocks`, formatting elements and childless others are added to the text, and others with
    // child elements are opened through nodeList. A "pre" around a "code" element therefore
    // becomes a paragraph among the blocks, whereas a "pre" with bare text joins the text.
    InlineContent inlineContent(const GumboNode* element, int depth) const
    {
        checkDepth(depth);
        InlineContent content;
        const GumboVector& children = element->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (isText(child)) {
                content.delta.insert(withoutTrailingLineFeeds(QString::fromUtf8(child->v.text.text)));
                continue;
            }
            if (!isElement(child))
                continue;
            const ElementKind kind = kindOf(child);
            const bool hasChildElements = !childElements(child).empty();
            if (kind == ElementKind::block) {
                appendAll(content.blocks, blocksOf(child, depth + 1));
            } else if (kind == ElementKind::other && hasChildElements) {
                appendAll(content.blocks, nodeList(childNodes(child), depth + 1));
            } else {
                content.delta.insert(withoutTrailingLineFeeds(textContent(child, depth + 1)),
                                     formattingAttributes(child, depth + 1));
            }
        }
        return content;
    }

    static std::vector<const GumboNode*> childNodes(const GumboNode* node)
    {
        std::vector<const GumboNode*> nodes;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            nodes.push_back(static_cast<const GumboNode*>(children.data[i]));
        return nodes;
    }

    // A text block from the element's inline content, followed by the blocks found inside it.
    Node::Children textBlockThenInner(const GumboNode* element, const QString& type, Json extra, int depth) const
    {
        InlineContent content = inlineContent(element, depth);
        Node::Children out;
        // The text block comes first and is created even when the element has no text of its own;
        // the inner blocks follow it as siblings, not as children.
        out.push_back(textBlockNode(type, content.delta, std::move(extra)));
        appendAll(out, std::move(content.blocks));
        return out;
    }

    // Decodes one block element by its tag and returns a list, because a single element can give
    // several blocks or none: a list gives one per item, and a table without cells gives nothing.
    Node::Children blocksOf(const GumboNode* element, int depth) const
    {
        checkDepth(depth);
        const QString tag = tagName(element);
        Node::Children out;
        // The size is tested first, so that reading the second character stays in range. "h3"
        // gives level 3, while "hr" fails the digit test.
        if (tag.size() == 2 && tag.at(0) == QLatin1Char('h') && tag.at(1) >= QLatin1Char('1') && tag.at(1) <= QLatin1Char('6'))
            return textBlockThenInner(element, QStringLiteral("heading"), Json{{"level", tag.at(1).digitValue()}}, depth);
        if (tag == QStringLiteral("ul") || tag == QStringLiteral("ol")) {
            const QString type = tag == QStringLiteral("ul") ? QStringLiteral("bulleted_list") : QStringLiteral("numbered_list");
            for (const GumboNode* item : childElements(element))
                out.push_back(listItem(item, type, depth + 1));
            return out;
        }
        // Lists hand their items straight to listItem, so this is reached by an item outside a
        // list, which becomes a paragraph.
        if (tag == QStringLiteral("li")) {
            out.push_back(listItem(element, QStringLiteral("paragraph"), depth));
            return out;
        }
        if (tag == QStringLiteral("table")) {
            if (auto table = this->table(element, depth))
                out.push_back(std::move(table));
            return out;
        }
        if (tag == QStringLiteral("blockquote")) {
            InlineContent content = inlineContent(element, depth);
            auto quote = textBlockNode(QStringLiteral("quote"), content.delta);
            // In a quote the inner blocks become children, unlike headings and paragraphs, where
            // they follow as siblings.
            for (auto& child : content.blocks)
                quote->appendChild(std::move(child));
            out.push_back(std::move(quote));
            return out;
        }
        if (tag == QStringLiteral("img")) {
            const QString src = attributeOf(element, "src").value_or(QString());
            // Only a source starting with "http" becomes an image. Any other one, such as embedded
            // data or a relative path, leaves an empty paragraph in its place.
            if (src.startsWith(QStringLiteral("http"))) {
                out.push_back(Node::create(QStringLiteral("image"),
                                           Json{{"url", src.toStdString()}, {"align", "center"}}));
            } else {
                out.push_back(Node::paragraph());
            }
            return out;
        }
        // p, div, section, input
        return textBlockThenInner(element, QStringLiteral("paragraph"), Json::object(), depth);
    }

    std::unique_ptr<Node> listItem(const GumboNode* item, const QString& type, int depth) const
    {
        checkDepth(depth);
        InlineContent content = inlineContent(item, depth);
        const auto elements = childElements(item);
        // Handles items whose text is wrapped in a "p". The first pass put that paragraph among
        // the blocks, so the content is read anew from the "p" and the later block elements are
        // added again. An item with a "p" holding "a" and a nested list holding "b" gives the text
        // "a" with "b" as its child, instead of an empty item above two children.
        if (content.delta.isEmpty() && !elements.empty() && elements.front()->v.element.tag == GUMBO_TAG_P) {
            content = inlineContent(elements.front(), depth + 1);
            for (std::size_t i = 1; i < elements.size(); ++i) {
                if (kindOf(elements[i]) == ElementKind::block)
                    appendAll(content.blocks, blocksOf(elements[i], depth + 1));
            }
        }
        auto block = textBlockNode(type, content.delta);
        for (auto& child : content.blocks)
            block->appendChild(std::move(child));
        return block;
    }

    Node::Children cellContent(const GumboNode* cell, int depth) const
    {
        Node::Children content;
        const auto elements = childElements(cell);
        // A cell without elements gives exactly one paragraph, even when its text is empty.
        if (elements.empty()) {
            content.push_back(Node::paragraph(Delta().insert(textContent(cell, depth))));
            return content;
        }
        for (const GumboNode* element : elements) {
            switch (kindOf(element)) {
            case ElementKind::formatting:
                // Every formatting element in a cell starts a paragraph of its own.
                content.push_back(Node::paragraph(
                    Delta().insert(textContent(element, depth + 1), formattingAttributes(element, depth + 1))));
                break;
            case ElementKind::block:
                appendAll(content, blocksOf(element, depth + 1));
                break;
            case ElementKind::other:
                break;
            }
        }
        return content;
    }

    std::unique_ptr<Node> table(const GumboNode* element, int depth) const
    {
        DecodedTable table;
        for (const GumboNode* group : childElements(element)) {
            const GumboTag groupTag = group->v.element.tag;
            // HTML parsing puts rows written directly under a table into an implied "tbody", so
            // looking at the groups finds them too. Captions and column groups are passed over.
            if (groupTag != GUMBO_TAG_THEAD && groupTag != GUMBO_TAG_TBODY && groupTag != GUMBO_TAG_TFOOT)
                continue;
            for (const GumboNode* row : childElements(group)) {
                if (row->v.element.tag != GUMBO_TAG_TR)
                    continue;
                std::vector<Node::Children> cells;
                for (const GumboNode* cell : childElements(row)) {
                    // The depth grows by three for the group, the row and the cell.
                    if (cell->v.element.tag == GUMBO_TAG_TD || cell->v.element.tag == GUMBO_TAG_TH)
                        cells.push_back(cellContent(cell, depth + 3));
                }
                // A row without cells is added as well and is filled up to the width of the
                // longest row.
                table.addRow(std::move(cells));
            }
        }
        return table.build();
    }
};

bool isRawTextElement(const QByteArray& name)
{
    // HTML reads the content of these elements as text, so a "<" inside them opens nothing and
    // must not be counted.
    static const QSet<QByteArray> names = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"};
    return names.contains(name);
}

// Elements that never nest in the parsed tree however often they are opened
// (void elements, and those the next one of their kind closes).
bool neverNests(const QByteArray& name)
{
    static const QSet<QByteArray> names = {
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
        "track", "wbr", "p", "li", "dt", "dd", "td", "th", "tr", "option", "optgroup", "rb", "rt", "rp",
    };
    return names.contains(name);
}

// Whether the HTML parser's tree would nest deeper than `limit`, by a cheap
// estimate. The parser takes time that grows with the square of the nesting,
// so absurdly deep text is refused before it is parsed.
bool nestsDeeperThan(const QByteArray& html, int limit)
{
    // `open` imitates the parser's stack of open elements, and `openCount` holds how often each
    // name is on it. The two must change together, so that a closing tag can be checked for a
    // partner without searching the stack.
    std::vector<QByteArray> open;
    QHash<QByteArray, int> openCount;
    const std::string_view text(html.constData(), static_cast<std::size_t>(html.size()));
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != '<' || i + 1 >= size)
            continue;
        if (text.substr(i, 4) == "<!--") {
            const std::size_t end = text.find("-->", i + 4);
            // An unclosed comment swallows the rest of the text, so nothing more can open.
            if (end == std::string_view::npos)
                break;
            // Lands on the ">" of the comment's end, and the loop's own step moves past it.
            i = end + 2;
            continue;
        }
        const bool closing = text[i + 1] == '/';
        std::size_t j = i + (closing ? 2 : 1);
        // A "<" that no letter follows, as in "a < b" or "<3", is text and not a tag.
        if (j >= size || !std::isalpha(static_cast<unsigned char>(text[j])))
            continue;
        QByteArray name;
        while (j < size && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '-'))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[j++])));
        const std::size_t end = text.find('>', j);
        if (end == std::string_view::npos)
            break;
        i = end;
        if (closing) {
            // A closing tag without an open partner is ignored; popping for it would empty the
            // stack and make the estimate too low. Otherwise everything above the partner closes
            // with it: with "div", "b" and "i" open, closing "div" leaves nothing open.
            if (openCount.value(name) > 0) {
                while (!open.empty()) {
                    const QByteArray top = open.back();
                    open.pop_back();
                    --openCount[top];
                    if (top == name)
                        break;
                }
            }
            continue;
        }
        if (isRawTextElement(name)) {
            const std::size_t close = text.find("</" + name.toStdString(), i);
            if (close == std::string_view::npos)
                break;
            // The element was never put on the stack, so its closing tag does not have to be
            // counted, only stepped over.
            i = close;
            continue;
        }
        if (neverNests(name))
            continue;
        open.push_back(name);
        ++openCount[name];
        // Exactly `limit` open elements still pass; the next one ends the scan at once.
        if (static_cast<int>(open.size()) > limit)
            return true;
    }
    return false;
}

} // namespace

Document decodeHtmlDocument(const QString& html)
{
    const QByteArray utf8 = html.toUtf8();
    // The scan only estimates, so it gets a wide margin and refuses above 4 * 200 = 800 open
    // elements. The depth checks during decoding keep the limit of 200.
    if (nestsDeeperThan(utf8, 4 * kMaxConvertedNesting))
        throw ConversionError("the HTML is nested deeper than " + std::to_string(kMaxConvertedNesting) + " elements");
    const ParsedHtml parsed(utf8);
    if (!parsed.root())
        throw ConversionError("the HTML parser gave no document");
    Document document;
    for (const GumboNode* child : childElements(parsed.root())) {
        // Only the body is decoded, so a title or style sheet in the head never turns into
        // document text.
        if (child->v.element.tag == GUMBO_TAG_BODY) {
            for (auto& block : HtmlDecoder().body(child))
                document.root().appendChild(std::move(block));
        }
    }
    return document;
}

} // namespace mofan
