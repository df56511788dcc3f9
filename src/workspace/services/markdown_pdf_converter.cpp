/*
 * Turns markdown into a tree of PDF elements in three stages: markdown to HTML through md4c, HTML
 * to elements through a gumbo tree, and last the loading of picture bytes. Walker goes through the
 * body and chooses an element for each node by its tag, while it notes the source of each picture
 * it meets. The elements themselves do not hold these sources, so convertMarkdownToPdf collects
 * the finished images again and pairs them with the sources by position. Both passes must
 * therefore meet the pictures in the same order. A picture that cannot be loaded gets an error
 * text and does not stop the export.
 */
#include "workspace/services/markdown_pdf_converter.h"

#include "core/cloud/file_download.h"
#include "core/libraries/markdown_parser.h"
#include "platform/editor/convert/md4c_tables.h"
#include "platform/html/parsed_html.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

namespace mofan {

namespace {

// Sizes in points, colours of the exported page.
constexpr double kInlineBottomMargin = 14.17; // 5 mm
constexpr double kCodeFontSize = 10;
constexpr double kCodePadding = 8;
const QColor kCodeBackground(238, 238, 238);
const QColor kLinkColor(33, 150, 243);
const QColor kInlineCodeBackground(158, 158, 158);

// These tags become styled runs of text. Membership alone gives no look: "s", "font", "mark" and
// "span" have no branch in inlineTextStyle and keep the default style.
const QSet<QString>& inlineTags()
{
    static const QSet<QString> tags{"a", "i", "em", "b", "u", "del", "strong", "span", "code", "s", "font", "mark"};
    return tags;
}

// Each tag here has a branch in Walker::blockWidgets. A tag added only here would reach the end of
// that method and yield no element.
const QSet<QString>& blockTags()
{
    static const QSet<QString> tags{"h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "div", "li",
                                    "table", "p", "blockquote", "input", "img", "section", "pre"};
    return tags;
}

bool isElement(const GumboNode* node)
{
    // Gumbo keeps a template node's data in v.element as well, so both kinds can be read alike.
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

bool isText(const GumboNode* node)
{
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

// Tags gumbo does not know have no name in its table, so theirs is cut from the source text and
// lowercased for the comparisons below. A node that is no element gives an empty name, which
// matches no tag.
QString tagName(const GumboNode* node)
{
    if (!isElement(node))
        return {};
    if (node->v.element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(htmlTagName(node->v.element.tag));
    GumboStringPiece original = node->v.element.original_tag;
    htmlTagFromOriginalText(&original);
    return QString::fromUtf8(original.data, qsizetype(original.length)).toLower();
}

QString nodeText(const GumboNode* node)
{
    return QString::fromUtf8(node->v.text.text);
}

// A missing attribute and an empty one both come back as empty text; hasAttribute tells them
// apart. Both read v.element, so the node must be an element.
QString attribute(const GumboNode* node, const char* name)
{
    const GumboAttribute* found = htmlAttribute(node->v.element.attributes, name);
    return found ? QString::fromUtf8(found->value) : QString();
}

bool hasAttribute(const GumboNode* node, const char* name)
{
    return htmlAttribute(node->v.element.attributes, name) != nullptr;
}

std::vector<const GumboNode*> childNodes(const GumboNode* node)
{
    std::vector<const GumboNode*> out;
    // The node's data is a union: reading v.element of a text node would take other data for a
    // child list. The pointers returned belong to the parsed tree and are valid only as long as it
    // is.
    if (!isElement(node))
        return out;
    const GumboVector& children = node->v.element.children;
    out.reserve(children.length);
    for (unsigned i = 0; i < children.length; ++i)
        out.push_back(static_cast<const GumboNode*>(children.data[i]));
    return out;
}

std::vector<const GumboNode*> childElements(const GumboNode* node)
{
    std::vector<const GumboNode*> out;
    for (const GumboNode* child : childNodes(node)) {
        if (isElement(child))
            out.push_back(child);
    }
    return out;
}

// Goes depth first, so the text comes out in reading order. Comments are neither text nor elements
// and add nothing.
void appendText(const GumboNode* node, QString& out)
{
    if (isText(node)) {
        out += nodeText(node);
        return;
    }
    for (const GumboNode* child : childNodes(node))
        appendText(child, out);
}

// The text of every text node inside, in order.
QString wholeText(const GumboNode* node)
{
    QString out;
    appendText(node, out);
    return out;
}

QString withoutTrailingLineFeeds(QString text)
{
    // Only line feeds go; blanks at the end of the text stay.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString withoutEdgeLineFeeds(QString text)
{
    while (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    return withoutTrailingLineFeeds(std::move(text));
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// rgba(r, g, b, a) with integers only; anything else is no colour.
// CSS allows spaces inside the parentheses, the first one included.
std::optional<QColor> rgbaColor(const QString& text)
{
    // The alpha must be a whole number too: "rgba(255, 0, 0, 0.5)" does not match, because after
    // the 0 the pattern expects the closing parenthesis.
    static const QRegularExpression pattern(QStringLiteral(R"(rgba\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\))"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Channels above 255 are cut to 255, so "rgba(300, 20, 10, 1)" becomes 255, 20, 10 and opaque.
    const auto channel = [&](int i) { return int(std::min<qlonglong>(std::llabs(match.captured(i).toLongLong()), 255)); };
    // Integer alphas: 0 is transparent, any other is opaque.
    const bool transparent = match.captured(4).toLongLong() == 0;
    return QColor(channel(1), channel(2), channel(3), transparent ? 0 : 255);
}

// Builds the elements for one parsed body. It holds references to the converter and the picture
// list, so both must outlive it. Its methods are const and still add to that list, which is the
// one thing they change outside their results.
class Walker {
public:
    Walker(const MarkdownPdfConverter& converter, std::vector<QString>& pictures)
        : converter_(converter), pictures_(pictures), defaultStyle_(converter.defaultStyle())
    {
    }

    std::vector<PdfElement> widgets(const std::vector<const GumboNode*>& nodes) const
    {
        std::vector<PdfElement> out;
        std::vector<PdfRun> pending;
        // Collected line breaks become one rich text. The clear is needed after the move, because
        // a moved-from vector is only promised to be valid, not empty.
        const auto flush = [&] {
            if (pending.empty())
                return;
            out.push_back({PdfRichText{std::move(pending)}});
            pending.clear();
        };
        for (const GumboNode* node : nodes) {
            if (isElement(node)) {
                const QString tag = tagName(node);
                if (tag == QStringLiteral("br")) {
                    pending.push_back({QStringLiteral("\n"), defaultStyle_});
                } else if (inlineTags().contains(tag)) {
                    // The whole content becomes a single run, so tags nested inside get no runs of
                    // their own; inlineTextStyle folds their looks into one style.
                    out.push_back({PdfRichText{{{wholeText(node), inlineTextStyle(node)}}, PdfAlign::justify,
                                               kInlineBottomMargin}});
                } else if (blockTags().contains(tag)) {
                    flush();
                    append(out, blockWidgets(node, QStringLiteral("paragraph")));
                }
            } else if (isText(node)) {
                const QString text = nodeText(node);
                if (!isBlank(text))
                    flush();
                out.push_back({textElement(text)});
            }
        }
        // Breaks at the very end have no following node to flush them.
        flush();
        return out;
    }

    std::vector<PdfElement> blockWidgets(const GumboNode* element, const QString& listType) const
    {
        const QString tag = tagName(element);
        // The test of the last character keeps "hr", which is also two letters starting with h,
        // from being read as a heading.
        if (tag.size() == 2 && tag.front() == QLatin1Char('h') && tag.back() >= QLatin1Char('1')
            && tag.back() <= QLatin1Char('6'))
            return {headingWidget(element, tag.back().digitValue())};
        if (tag == QStringLiteral("ul") || tag == QStringLiteral("ol")) {
            const auto items = childElements(element);
            QString type = QStringLiteral("numbered_list");
            if (tag == QStringLiteral("ul")) {
                const bool todo = std::any_of(items.begin(), items.end(), [](const GumboNode* item) {
                    return wholeText(item).contains(QLatin1Char('['));
                });
                type = todo ? QStringLiteral("todo_list") : QStringLiteral("bulleted_list");
            }
            std::vector<PdfElement> out;
            for (const GumboNode* item : items)
                out.push_back(listItemWidget(item, type));
            return out;
        }
        if (tag == QStringLiteral("table"))
            return {tableWidget(element)};
        if (tag == QStringLiteral("li"))
            return {listItemWidget(element, listType)};
        if (tag == QStringLiteral("img"))
            return {imageWidget(element)};
        if (tag == QStringLiteral("pre"))
            return {codeBoxWidget(element)};
        // An input has no child nodes, so it comes out of paragraphWidget as an empty group.
        if (tag == QStringLiteral("p") || tag == QStringLiteral("div") || tag == QStringLiteral("blockquote")
            || tag == QStringLiteral("input") || tag == QStringLiteral("section"))
            return {paragraphWidget(element)};
        return {};
    }

    // Gives one style for all the text inside the element. The element's own tag sets at most one
    // kind of look, then the style of each child element is merged in by recursion. In
    // "<em>a<strong>b</strong></em>" the run "ab" thus has a single style made from both tags.
    PdfTextStyle inlineTextStyle(const GumboNode* element) const
    {
        PdfTextStyle style = defaultStyle_;
        const QString tag = tagName(element);
        if (tag == QStringLiteral("b") || tag == QStringLiteral("strong"))
            style.bold = true;
        else if (tag == QStringLiteral("i") || tag == QStringLiteral("em"))
            style.italic = true;
        else if (tag == QStringLiteral("u"))
            style.underline = true;
        else if (tag == QStringLiteral("del"))
            style.lineThrough = true;
        else if (tag == QStringLiteral("a") && hasAttribute(element, "href")) {
            // An anchor without href is no link and keeps the default look.
            style.underline = true;
            style.color = kLinkColor;
        } else if (tag == QStringLiteral("code"))
            style.background = kInlineCodeBackground;
        for (const GumboNode* child : childElements(element))
            style = style.mergedWith(inlineTextStyle(child));
        return style;
    }

private:
    static void append(std::vector<PdfElement>& out, std::vector<PdfElement> more)
    {
        for (PdfElement& element : more)
            out.push_back(std::move(element));
    }

    // A text node's own element: the line breaks between elements become
    // short empty lines.
    PdfRichText textElement(const QString& text) const
    {
        PdfRun run{withoutTrailingLineFeeds(text), defaultStyle_};
        // The text is tested after its line feeds were cut: "\n" has become empty here, so its
        // line gets half the font size.
        if (isBlank(run.text))
            run.style.fontSize /= 2;
        return PdfRichText{{std::move(run)}};
    }

    // Each direct child becomes a run of its own, so a heading can mix styles. The level is the
    // digit of the tag, 1 to 6.
    PdfElement headingWidget(const GumboNode* element, int level) const
    {
        PdfHeader header;
        header.level = level;
        for (const GumboNode* child : childNodes(element)) {
            if (isElement(child))
                header.runs.push_back({wholeText(child), inlineTextStyle(child)});
            else if (isText(child))
                header.runs.push_back({nodeText(child), defaultStyle_});
        }
        return {header};
    }

    // Collects text and inline children as runs of one rich text and block children in a separate
    // list. The group holds the rich text first and the blocks after it, wherever they stood among
    // the text. An element without children gives an empty group.
    PdfElement paragraphWidget(const GumboNode* element) const
    {
        // The style attribute applies to the text directly inside the element; inline children
        // start again from the default style in inlineTextStyle.
        const auto own = converter_.styleAttributeTextStyle(attribute(element, "style"));
        std::vector<PdfRun> runs;
        std::vector<PdfElement> inner;
        bool lastRunFromText = false;
        for (const GumboNode* child : childNodes(element)) {
            if (isText(child)) {
                runs.push_back({withoutTrailingLineFeeds(nodeText(child)), own.style});
                lastRunFromText = true;
                continue;
            }
            if (!isElement(child))
                continue;
            const QString tag = tagName(child);
            if (!childElements(child).empty() && !inlineTags().contains(tag)) {
                append(inner, widgets(childElements(child)));
            } else if (blockTags().contains(tag)) {
                append(inner, blockWidgets(child, QStringLiteral("paragraph")));
            } else if (tag == QStringLiteral("br")) {
                runs.push_back({QStringLiteral("\n"), defaultStyle_});
                lastRunFromText = false;
            } else {
                runs.push_back({withoutTrailingLineFeeds(wholeText(child)), inlineTextStyle(child)});
                lastRunFromText = false;
            }
        }
        PdfGroup group;
        if (!runs.empty()) {
            PdfRichText text{std::move(runs)};
            // The alignment is taken over only when the last run came from a text node.
            // "text-align: center" thus applies to "a" alone, but not to "a<b>b</b>", which keeps
            // the default of PdfRichText.
            if (lastRunFromText && own.align)
                text.align = *own.align;
            group.children.push_back({std::move(text)});
        }
        append(group.children, std::move(inner));
        return {std::move(group)};
    }

    PdfElement listItemWidget(const GumboNode* element, const QString& listType) const
    {
        // An item is flattened to its text, so it becomes one run in the default style, with the
        // text of nested items included.
        const QString text = withoutEdgeLineFeeds(wholeText(element));
        if (listType == QStringLiteral("todo_list")) {
            PdfCheckboxRow row;
            // For "[x] Buy milk" the run is " Buy milk", checked is true and name is " Bu", the
            // three characters from index 3. Without a "]" the whole text is kept. Only a lower
            // case "[x]" counts as checked, and a text of three characters or fewer gives an empty
            // name.
            const qsizetype bracket = text.indexOf(QLatin1Char(']'));
            row.run = {bracket < 0 ? text : text.mid(bracket + 1), defaultStyle_};
            row.checked = text.contains(QStringLiteral("[x]"));
            row.name = text.mid(3, 3);
            return {std::move(row)};
        }
        return {PdfBulletItem{{text, defaultStyle_}}};
    }

    PdfElement tableWidget(const GumboNode* table) const
    {
        PdfTable out;
        std::vector<const GumboNode*> rows;
        collectRows(table, rows);
        for (const GumboNode* row : rows) {
            std::vector<std::vector<PdfElement>> cells;
            for (const GumboNode* cell : childElements(row))
                cells.push_back(cellContent(cell));
            out.rows.push_back(std::move(cells));
        }
        return {std::move(out)};
    }

    // Rows are not direct children of the table, since thead and tbody stand between them; the
    // recursion passes through these.
    static void collectRows(const GumboNode* node, std::vector<const GumboNode*>& rows)
    {
        for (const GumboNode* child : childElements(node)) {
            if (tagName(child) == QStringLiteral("tr"))
                rows.push_back(child);
            collectRows(child, rows);
        }
    }

    // Inline pieces of a cell flow in one wrapping line; blocks break it.
    std::vector<PdfElement> cellContent(const GumboNode* cell) const
    {
        std::vector<PdfElement> out;
        // Adds to the last element if that is a rich text, else starts a new one. "a <b>b</b> c"
        // gives one rich text of three runs. No block yields a bare rich text as its element, so
        // text after a block starts a new one.
        const auto addRun = [&](PdfRun run) {
            if (!out.empty()) {
                if (auto* text = std::get_if<PdfRichText>(&out.back().value)) {
                    text->runs.push_back(std::move(run));
                    return;
                }
            }
            out.push_back({PdfRichText{{std::move(run)}}});
        };
        for (const GumboNode* child : childNodes(cell)) {
            if (isText(child)) {
                addRun({nodeText(child), defaultStyle_});
            } else if (isElement(child)) {
                const QString tag = tagName(child);
                if (inlineTags().contains(tag))
                    addRun({wholeText(child), inlineTextStyle(child)});
                else if (blockTags().contains(tag))
                    append(out, blockWidgets(child, QStringLiteral("bulleted-list")));
            }
        }
        return out;
    }

    PdfElement imageWidget(const GumboNode* element) const
    {
        const QString src = attribute(element, "src");
        // An image without a source becomes an empty group and adds nothing to pictures_. Each
        // PdfImage made below has exactly one entry there, which the pairing in
        // convertMarkdownToPdf depends on.
        if (src.isEmpty())
            return {PdfGroup{}};
        pictures_.push_back(src);
        PdfImage image;
        // The style for the text that is printed in place of a picture that could not be loaded.
        image.errorStyle = defaultStyle_;
        return {std::move(image)};
    }

    PdfElement codeBoxWidget(const GumboNode* element) const
    {
        PdfTextStyle style = defaultStyle_;
        style.fontSize = kCodeFontSize;
        // The text skips the code tag inside the pre, so the code is one run. Trimming takes away
        // the closing line feed along with other white space at both ends.
        return {PdfBox{{wholeText(element).trimmed(), style}, kCodeBackground, kCodePadding}};
    }

    const MarkdownPdfConverter& converter_;
    std::vector<QString>& pictures_;
    PdfTextStyle defaultStyle_;
};

// Searches depth first from the root. Gumbo adds the html and body elements itself, so the bare
// fragment that md4c writes has a body too.
const GumboNode* findBody(const GumboNode* node)
{
    if (tagName(node) == QStringLiteral("body"))
        return node;
    for (const GumboNode* child : childElements(node)) {
        if (const GumboNode* body = findBody(child))
            return body;
    }
    return nullptr;
}

// Visits the elements in the order Walker made them. Groups and tables are the only kinds Walker
// puts other elements in; a new kind of container needs a branch here, or the pictures after it
// would get the wrong sources. The pointers point into the vectors, which must not grow or be
// moved from while they are in use.
void collectPictures(std::vector<PdfElement>& elements, std::vector<PdfImage*>& out)
{
    for (PdfElement& element : elements) {
        if (auto* image = std::get_if<PdfImage>(&element.value))
            out.push_back(image);
        else if (auto* group = std::get_if<PdfGroup>(&element.value))
            collectPictures(group->children, out);
        else if (auto* table = std::get_if<PdfTable>(&element.value)) {
            for (auto& row : table->rows) {
                for (auto& cell : row)
                    collectPictures(cell, out);
            }
        }
    }
}

} // namespace

MarkdownPdfConverter::MarkdownPdfConverter(QString defaultFont, QStringList fontFallback)
    : defaultFont_(std::move(defaultFont)), fontFallback_(std::move(fontFallback))
{
}

PdfTextStyle MarkdownPdfConverter::defaultStyle() const
{
    PdfTextStyle style;
    // The order counts: the default font comes first and the fallbacks follow it.
    style.fonts.families = QStringList{defaultFont_} + fontFallback_;
    return style;
}

QString MarkdownPdfConverter::markdownToHtml(const QString& markdown)
{
    // Tables as the document's markdown form writes them, for md4c's eyes only.
    const QByteArray utf8 = tablesReadableByMd4c(markdown).toUtf8();
    QByteArray html;
    // md4c hands over its output in pieces that are not zero-terminated, so the size must be used.
    // The lambda captures nothing because a plain function pointer is expected; the buffer comes
    // in through the last argument.
    const auto sink = [](const MD_CHAR* text, MD_SIZE size, void* out) {
        static_cast<QByteArray*>(out)->append(text, qsizetype(size));
    };
    // Task lists are left out of the flags on purpose of the walk: "[ ]" and "[x]" must stay in
    // the text, where blockWidgets and listItemWidget look for them. With that flag md4c would
    // write input elements instead.
    if (renderMarkdownHtml(utf8.constData(), MD_SIZE(utf8.size()), sink, &html, MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH, 0) != 0)
        throw std::runtime_error("The markdown text cannot be converted to HTML");
    QString text = QString::fromUtf8(html);
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Signed picture addresses carry base64 tokens whose "+" a server would
    // read as a blank.
    static const QRegularExpression token(QStringLiteral("security-token=([^\"]*)"));
    QString escaped;
    qsizetype last = 0;
    // Copies the text piece by piece and changes only what the token group matched, which runs up
    // to the next quote. "security-token=a+b/c" becomes "security-token=a%2Bb/c", while a "+"
    // ahead of the token stays as it is.
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        escaped += QStringView(text).mid(last, match.capturedStart(1) - last);
        escaped += match.captured(1).replace(QLatin1Char('+'), QStringLiteral("%2B"));
        last = match.capturedEnd(1);
    }
    // The rest after the last token; without any token last is still 0 and the whole text is
    // copied here.
    escaped += QStringView(text).mid(last);
    return escaped;
}

MarkdownPdfConverter::StyleAttribute MarkdownPdfConverter::styleAttributeTextStyle(const QString& styleText) const
{
    StyleAttribute out{defaultStyle(), std::nullopt};
    for (const QString& declaration : styleText.split(QLatin1Char(';'))) {
        const QStringList parts = declaration.split(QLatin1Char(':'));
        // A piece without a colon, such as the empty one after a closing semicolon, is no
        // declaration.
        if (parts.size() < 2)
            continue;
        const QString name = parts.at(0).trimmed();
        const QString value = parts.at(1).trimmed();
        if (name == QStringLiteral("font-weight")) {
            bool number = false;
            // Numbers from 500 up count as bold, so "500" is bold and "400" is not. Other words,
            // "bolder" for one, leave the weight alone.
            const int weight = value.toInt(&number);
            if (value == QStringLiteral("bold") || (number && weight > 499))
                out.style.bold = true;
        } else if (name == QStringLiteral("text-decoration")) {
            // One value may name several lines: "underline line-through" sets both.
            for (const QString& part : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (part == QStringLiteral("line-through"))
                    out.style.lineThrough = true;
                else if (part == QStringLiteral("underline"))
                    out.style.underline = true;
            }
        } else if (name == QStringLiteral("background-color")) {
            // A colour in another notation, such as a name or a hex value, leaves the default in
            // place.
            if (const auto color = rgbaColor(value))
                out.style.background = *color;
        } else if (name == QStringLiteral("color")) {
            if (const auto color = rgbaColor(value))
                out.style.color = *color;
        } else if (name == QStringLiteral("font-style")) {
            if (value == QStringLiteral("italic"))
                out.style.italic = true;
        } else if (name == QStringLiteral("text-align")) {
            // An unknown value means left. Without a text-align declaration align stays empty, so
            // that paragraphWidget can leave its rich text as it is.
            out.align = value == QStringLiteral("right") ? PdfAlign::right
                : value == QStringLiteral("center")      ? PdfAlign::center
                : value == QStringLiteral("justify")     ? PdfAlign::justify
                                                         : PdfAlign::left;
        }
    }
    return out;
}

std::vector<PdfElement> MarkdownPdfConverter::buildPdfWidgets(const QString& html,
                                                             std::vector<QString>* pictureSources) const
{
    // The tree has to live until the walk is over, as the nodes are raw pointers into it. The
    // elements hold their own copies of the texts and may outlive it.
    const ParsedHtml parsed(html.toUtf8());
    if (!parsed.root())
        throw std::runtime_error("The HTML of the document cannot be parsed");
    // Walker needs a list in any case; a caller who passes none gets the elements and the sources
    // are dropped.
    std::vector<QString> ignored;
    std::vector<QString>& pictures = pictureSources ? *pictureSources : ignored;
    const GumboNode* body = findBody(parsed.root());
    if (!body)
        return {};
    return Walker(*this, pictures).widgets(childNodes(body));
}

// The members are read again after each suspension, so the converter must stay alive until the
// task is done.
QCoro::Task<PdfDocument> MarkdownPdfConverter::convertMarkdownToPdf(QString markdown) const
{
    const QString html = markdownToHtml(markdown);
    std::vector<QString> pictures;
    std::vector<PdfElement> content = buildPdfWidgets(html, &pictures);

    // These pointers point into content, which therefore stays untouched until the loop has ended;
    // only then is it moved into the document.
    std::vector<PdfImage*> images;
    collectPictures(content, images);
    for (std::size_t i = 0; i < images.size() && i < pictures.size(); ++i) {
        const QString src = pictures[i];
        PdfImage* image = images[i];
        // The try stands inside the loop, so one failing picture gets its error text and the next
        // one is still loaded. Pictures are fetched one after another.
        try {
            if (src.startsWith(QStringLiteral("https"))) {
                QUrl url(src);
                // The override replaces scheme, host and port; path and query stay. An origin
                // without a port gives -1, which clears the port of the address.
                if (!httpsOriginOverride_.isEmpty()) {
                    const QUrl origin(httpsOriginOverride_);
                    url.setScheme(origin.scheme());
                    url.setHost(origin.host());
                    url.setPort(origin.port());
                }
                const HttpReply reply = co_await httpGet(url);
                // An error page is no picture: its text is printed instead.
                if (reply.status != 200)
                    image->errorText = QStringLiteral("图片下载失败，HTTP 状态码: %1").arg(reply.status);
                else
                    image->bytes = reply.body;
            } else {
                QFile file(src);
                if (!file.open(QIODevice::ReadOnly))
                    image->errorText = QStringLiteral("无法读取图片文件: ") + src;
                else
                    image->bytes = file.readAll();
            }
        } catch (const std::exception& e) {
            image->errorText = QStringLiteral("图片下载失败: ") + QString::fromUtf8(e.what());
        }
    }
    PdfDocument document;
    document.content = std::move(content);
    co_return document;
}

} // namespace mofan
