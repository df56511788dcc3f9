/*
 * Builds a tree of MarkdownElement from markdown text by letting md4c parse it and turning its
 * callbacks into nodes. parse() adjusts the tables, converts the text to UTF-8 and passes a
 * TreeBuilder along as the callbacks' user data. Enter callbacks append an element and put it on a
 * stack, text callbacks add to the element on top, and leave callbacks cut the stack back to the
 * size noted on entry. A callback that returns 1 stops the parse, and the builder's tooDeep flag
 * tells that case from a failure of the parser itself.
 */
#include "platform/editor/convert/markdown_element.h"

#include "core/libraries/markdown_parser.h"
#include "platform/editor/convert/conversion_error.h"
#include "platform/editor/convert/md4c_tables.h"
#include "platform/html/parsed_html.h"

#include <QtCore/QHash>

#include <gumbo.h>

namespace mofan {

namespace {

// An HTML entity ("&amp;", "&#x4e2d;") as the text it stands for; the HTML
// parser knows every named one. An unknown name stays as written.
QString decodedEntity(const QString& entity)
{
    // Each thread keeps its own results, so no lock is needed. Entries are never removed.
    thread_local QHash<QString, QString> cache;
    if (const auto it = cache.constFind(entity); it != cache.constEnd())
        return *it;
    const ParsedHtml parsed(entity.toUtf8());
    QString text = entity;
    // The HTML parser wraps even a lone entity in a whole page, so the text has to be looked for
    // inside the body.
    if (const GumboNode* root = parsed.root()) {
        const GumboVector& sections = root->v.element.children;
        for (unsigned i = 0; i < sections.length; ++i) {
            const auto* section = static_cast<const GumboNode*>(sections.data[i]);
            if (section->type != GUMBO_NODE_ELEMENT || section->v.element.tag != GUMBO_TAG_BODY)
                continue;
            const GumboVector& children = section->v.element.children;
            // Only a body made of exactly one text node counts as decoded; with anything else the
            // entity stays as written.
            if (children.length == 1 && static_cast<const GumboNode*>(children.data[0])->type == GUMBO_NODE_TEXT)
                text = QString::fromUtf8(static_cast<const GumboNode*>(children.data[0])->v.text.text);
        }
    }
    cache.insert(entity, text);
    return text;
}

// md4c hands over an attribute as typed pieces, with one more offset than there are pieces; the
// last offset equals the size and ends the loop. "a&amp;b" has the offsets 0, 1, 6, 7 and the size
// 7, so three pieces are joined to "a&b".
QString attributeText(const MD_ATTRIBUTE& attribute)
{
    QString text;
    for (int i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET start = attribute.substr_offsets[i];
        const MD_OFFSET end = attribute.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(attribute.text + start, static_cast<qsizetype>(end - start));
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY:
            text += decodedEntity(piece);
            break;
        case MD_TEXT_NULLCHAR:
            text += QChar(QChar::ReplacementCharacter);
            break;
        default:
            text += piece;
        }
    }
    return text;
}

// Holds the tree while md4c runs. The stack has plain pointers into the children vectors, which
// stay valid because elements are only ever appended to the top one: that may move its closed
// children, but no open element. A copied or moved builder would still point into the old root_,
// so it must stay where it was made.
class TreeBuilder {
public:
    TreeBuilder() { root_.tag = QStringLiteral("body"); }

    // Empties the builder, so call it last, once the parse has ended.
    MarkdownElement take() { return std::move(root_); }
    bool tooDeep() const { return tooDeep_; }

    // The document itself opens nothing, since root_ already stands for it; leaveBlock() skips it
    // in the same way.
    int enterBlock(MD_BLOCKTYPE type, void* detail)
    {
        switch (type) {
        case MD_BLOCK_DOC:
            return 0;
        case MD_BLOCK_QUOTE:
            return open(QStringLiteral("blockquote"));
        case MD_BLOCK_UL:
            return open(QStringLiteral("ul"));
        case MD_BLOCK_OL: {
            const unsigned start = static_cast<const MD_BLOCK_OL_DETAIL*>(detail)->start;
            // top() is the new element only after open() succeeded, so attributes are set after
            // this check.
            if (open(QStringLiteral("ol")) != 0)
                return 1;
            if (start != 1)
                top().attributes.emplace_back(QStringLiteral("start"), QString::number(start));
            return 0;
        }
        case MD_BLOCK_LI: {
            const auto* item = static_cast<const MD_BLOCK_LI_DETAIL*>(detail);
            if (open(QStringLiteral("li")) != 0)
                return 1;
            if (item->is_task) {
                top().attributes.emplace_back(QStringLiteral("class"), QStringLiteral("task-list-item"));
                // The checkbox is added complete and never put on the stack, so the item's text
                // follows it as a sibling instead of landing inside it.
                MarkdownElement checkbox;
                checkbox.tag = QStringLiteral("input");
                checkbox.attributes.emplace_back(QStringLiteral("type"), QStringLiteral("checkbox"));
                if (item->task_mark == 'x' || item->task_mark == 'X')
                    checkbox.attributes.emplace_back(QStringLiteral("checked"), QString());
                top().children.push_back(std::move(checkbox));
            }
            return 0;
        }
        case MD_BLOCK_HR:
            return open(QStringLiteral("hr"));
        case MD_BLOCK_H:
            return open(QStringLiteral("h%1").arg(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level));
        case MD_BLOCK_CODE: {
            const auto* code = static_cast<const MD_BLOCK_CODE_DETAIL*>(detail);
            // One md4c block opens two elements here and notes two depths, which leaveBlock() has
            // to take off together.
            if (open(QStringLiteral("pre")) != 0 || open(QStringLiteral("code")) != 0)
                return 1;
            // Indented code and fences without a language have the size 0 and get no class.
            if (code->lang.size > 0)
                top().attributes.emplace_back(QStringLiteral("class"), QStringLiteral("language-") + attributeText(code->lang));
            return 0;
        }
        case MD_BLOCK_HTML:
            return open(QStringLiteral("html"));
        case MD_BLOCK_P:
            return open(QStringLiteral("p"));
        case MD_BLOCK_TABLE:
            return open(QStringLiteral("table"));
        case MD_BLOCK_THEAD:
            return open(QStringLiteral("thead"));
        case MD_BLOCK_TBODY:
            return open(QStringLiteral("tbody"));
        case MD_BLOCK_TR:
            return open(QStringLiteral("tr"));
        case MD_BLOCK_TH:
            return open(QStringLiteral("th"));
        case MD_BLOCK_TD:
            return open(QStringLiteral("td"));
        }
        return 0;
    }

    // Closes the block together with whatever is still open inside it, by cutting the stack back
    // to its size before the block was opened.
    int leaveBlock(MD_BLOCKTYPE type)
    {
        if (type == MD_BLOCK_DOC)
            return 0;
        // With "pre" opened at size 1 and "code" at size 2, the 2 is thrown away and the cut to 1
        // closes both.
        if (type == MD_BLOCK_CODE && !blockDepths_.empty())
            blockDepths_.pop_back(); // the "code" inside "pre"
        if (blockDepths_.empty())
            return 0;
        const std::size_t depth = blockDepths_.back();
        blockDepths_.pop_back();
        // md4c may leave a span unclosed (seen in table cells): no span
        // outlives its block. This also closes what a raw "<u>" left open.
        while (!spanDepths_.empty() && spanDepths_.back() >= depth)
            spanDepths_.pop_back();
        // A code span left unclosed in this block must not turn the line breaks of later blocks
        // into spaces.
        codeSpans_ = 0;
        truncateTo(depth);
        return 0;
    }

    // Spans note their depth in a list of their own, so that leaving a block can drop unclosed
    // spans without losing track of the outer blocks.
    int enterSpan(MD_SPANTYPE type, void* detail)
    {
        switch (type) {
        case MD_SPAN_EM:
            return open(QStringLiteral("em"), false);
        case MD_SPAN_STRONG:
            return open(QStringLiteral("strong"), false);
        case MD_SPAN_A: {
            if (open(QStringLiteral("a"), false) != 0)
                return 1;
            top().attributes.emplace_back(QStringLiteral("href"),
                                          attributeText(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href));
            return 0;
        }
        case MD_SPAN_IMG: {
            if (open(QStringLiteral("img"), false) != 0)
                return 1;
            top().attributes.emplace_back(QStringLiteral("src"),
                                          attributeText(static_cast<const MD_SPAN_IMG_DETAIL*>(detail)->src));
            return 0;
        }
        case MD_SPAN_CODE:
            ++codeSpans_;
            return open(QStringLiteral("code"), false);
        case MD_SPAN_DEL:
            return open(QStringLiteral("del"), false);
        case MD_SPAN_U:
            return open(QStringLiteral("u"), false);
        default:
            // Spans of extensions that are not enabled.
            return open(QStringLiteral("span"), false);
        }
    }

    // Closes by depth and not by tag. In "*a <u>b* c" the end of the emphasis also closes the raw
    // "<u>", so " c" goes to the paragraph.
    int leaveSpan(MD_SPANTYPE type)
    {
        // Nothing is left to close when the enclosing block has already dropped its spans.
        if (spanDepths_.empty())
            return 0;
        if (type == MD_SPAN_CODE && codeSpans_ > 0)
            --codeSpans_;
        const std::size_t depth = spanDepths_.back();
        spanDepths_.pop_back();
        truncateTo(depth);
        return 0;
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size)
    {
        const QString piece = QString::fromUtf8(data, static_cast<qsizetype>(size));
        switch (type) {
        case MD_TEXT_NULLCHAR:
            addText(QString(QChar(QChar::ReplacementCharacter)));
            return 0;
        case MD_TEXT_BR:
            // Inside a code span both kinds of line break become a space, so the code stays one
            // run of text without a "br" child.
            if (codeSpans_ > 0) {
                addText(QStringLiteral(" "));
                return 0;
            }
            top().children.push_back(element(QStringLiteral("br")));
            return 0;
        case MD_TEXT_SOFTBR:
            addText(codeSpans_ > 0 ? QStringLiteral(" ") : QStringLiteral("\n"));
            return 0;
        case MD_TEXT_ENTITY:
            addText(decodedEntity(piece));
            return 0;
        case MD_TEXT_HTML:
            return inlineHtml(piece);
        default:
            addText(piece);
            return 0;
        }
    }

private:
    static MarkdownElement element(const QString& tag)
    {
        MarkdownElement element;
        element.tag = tag;
        return element;
    }

    MarkdownElement& top() { return *stack_.back(); }

    // Depth 0 is refused so that root_ stays on the stack, and a depth beyond the size is ignored
    // because resizing upwards would add null pointers.
    void truncateTo(std::size_t depth)
    {
        if (depth >= 1 && depth < stack_.size())
            stack_.resize(depth);
    }

    // Appends a child to the top element and makes it the new top. The limit allows
    // kMaxConvertedNesting elements below the body; past it the 1 returned here stops md4c.
    int open(const QString& tag, bool block = true)
    {
        if (stack_.size() > static_cast<std::size_t>(kMaxConvertedNesting)) {
            tooDeep_ = true;
            return 1;
        }
        (block ? blockDepths_ : spanDepths_).push_back(stack_.size());
        top().children.push_back(element(tag));
        stack_.push_back(&top().children.back());
        return 0;
    }

    // Joins neighbouring pieces: "a &amp; b" arrives in three calls but becomes the single text
    // node "a & b".
    void addText(const QString& text)
    {
        auto& children = top().children;
        if (!children.empty() && children.back().isText())
            children.back().text += text;
        else
            children.push_back(MarkdownElement{QString(), text, {}, {}});
    }

    // Raw HTML: kept as written in an HTML block; inline, "<u>" and "</u>"
    // underline and "<br>" breaks the line, other tags are dropped.
    int inlineHtml(const QString& html)
    {
        if (top().tag == QStringLiteral("html")) {
            addText(html);
            return 0;
        }
        // Case and blanks are evened out first, so "<BR />" is read as "<br/>". A "<u>" with
        // attributes does not match and is dropped like other tags.
        const QString tag = html.simplified().remove(QLatin1Char(' ')).toLower();
        if (tag == QStringLiteral("<u>")) {
            // This element bypasses open() because md4c reports no end for it. It needs the same
            // depth check, and no depth is noted that a later leave callback could take for its
            // own.
            if (stack_.size() > static_cast<std::size_t>(kMaxConvertedNesting)) {
                tooDeep_ = true;
                return 1;
            }
            top().children.push_back(element(QStringLiteral("u")));
            stack_.push_back(&top().children.back());
        } else if (tag == QStringLiteral("</u>")) {
            // Pops only a "u" that raw HTML opened above the parser's own elements. In
            // "<u>*a</u>*" the top is "em", so the closing tag is ignored and the underline lasts
            // until its block or outer span ends.
            if (top().tag == QStringLiteral("u") && stack_.size() > openedDepth())
                stack_.pop_back();
        } else if (tag == QStringLiteral("<br>") || tag == QStringLiteral("<br/>")) {
            top().children.push_back(element(QStringLiteral("br")));
        }
        return 0;
    }

    // The stack size of the innermost block or span opened by the parser.
    std::size_t openedDepth() const
    {
        // Depths are noted before the push, hence the + 1: a paragraph in the body has depth 1 and
        // a stack of 2, and a raw "<u>" in it makes 3, which may be popped.
        const std::size_t block = blockDepths_.empty() ? 0 : blockDepths_.back() + 1;
        const std::size_t span = spanDepths_.empty() ? 0 : spanDepths_.back() + 1;
        return std::max(block, span);
    }

    MarkdownElement root_;
    // The open elements from the root to the innermost. It is never empty, so top() needs no
    // check.
    std::vector<MarkdownElement*> stack_{&root_};
    // Stack sizes from just before each open block, innermost last; spanDepths_ does the same for
    // spans.
    std::vector<std::size_t> blockDepths_;
    std::vector<std::size_t> spanDepths_;
    // How many code spans are open; text() asks it about line breaks.
    int codeSpans_ = 0;
    bool tooDeep_ = false;
};

} // namespace

// Needed for "checked", whose value is empty: attribute() would give the same answer whether it is
// there or not.
bool MarkdownElement::hasAttribute(const QString& name) const
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return true;
    }
    return false;
}

QString MarkdownElement::attribute(const QString& name) const
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return {};
}

// Walks the children in document order. A "br" adds nothing, so "a", "br", "b" gives "ab", while
// the alt text of an image is included.
QString MarkdownElement::textContent() const
{
    if (isText())
        return text;
    QString out;
    for (const auto& child : children)
        out += child.textContent();
    return out;
}

// The UTF-8 bytes and the builder both live on this stack frame for the whole parse; the callbacks
// copy each piece into a QString, so the finished tree does not depend on the bytes.
MarkdownElement MarkdownElement::parse(const QString& markdown)
{
    const QByteArray utf8 = tablesReadableByMd4c(markdown).toUtf8();
    TreeBuilder builder;
    MD_PARSER parser{};
    parser.abi_version = 0;
    // No bare-address links: md4c 0.4 loses the end of a strong span around a
    // link in a table cell when they are on.
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS;
    // The callbacks are plain C function pointers, so these lambdas capture nothing and get the
    // builder back through the last argument.
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
        return static_cast<TreeBuilder*>(self)->enterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) { return static_cast<TreeBuilder*>(self)->leaveBlock(type); };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
        return static_cast<TreeBuilder*>(self)->enterSpan(type, detail);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* self) { return static_cast<TreeBuilder*>(self)->leaveSpan(type); };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
        return static_cast<TreeBuilder*>(self)->text(type, text, size);
    };
    const int result = parseMarkdown(utf8.constData(), static_cast<MD_SIZE>(utf8.size()), &parser, &builder);
    // Asked before the result, because a parse stopped by open() would otherwise be reported as a
    // failure of the parser.
    if (builder.tooDeep())
        throw ConversionError("the markdown is nested deeper than " + std::to_string(kMaxConvertedNesting) + " levels");
    if (result != 0)
        throw ConversionError("the markdown parser failed (" + std::to_string(result) + ")");
    return builder.take();
}

} // namespace mofan
