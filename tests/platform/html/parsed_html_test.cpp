/*
 * Checks the HTML parse wrapper by turning the node tree of each parsed text into a short outline
 * string and comparing it with the expected one. It also reads the source text a node points back
 * to, which works only while the ParsedHtml object that made the tree is alive. A second test asks
 * the free helper functions for tag names and attributes on nodes taken from such a tree.
 */
#include "platform/html/parsed_html.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace mofan {
namespace parsed_html_test {

// The node as "tag(children)" or "'text'".
std::string outline(const GumboNode* node)
{
    // Whitespace-only text has its own node type in Gumbo but uses the same text member of the
    // union, so both print alike.
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
        return "'" + std::string(node->v.text.text) + "'";
    // The element member of the union is valid only for element nodes; a comment, for instance,
    // ends here as "?".
    if (node->type != GUMBO_NODE_ELEMENT)
        return "?";
    std::string text = htmlTagName(node->v.element.tag);
    text += '(';
    const GumboVector& children = node->v.element.children;
    // Recurses depth first, with a space before each child but the first: a body holding p and i
    // gives "body(p() i())".
    for (unsigned i = 0; i < children.length; ++i)
        text += (i ? " " : "") + outline(static_cast<const GumboNode*>(children.data[i]));
    return text + ')';
}

struct Case {
    const char* name;
    QString html;
    std::string outline;
    // As written in the text: the start tag of the body's first element.
    std::string firstTag;
};

TEST(ParsedHtml, GivesAWholeDocumentWhateverTheText)
{
    const std::vector<Case> cases = {
        {"empty", QString(), "html(head() body())", ""},
        {"no markup", QStringLiteral("只是文字"), "html(head() body('只是文字'))", ""},
        {"entities decoded", QStringLiteral("&amp;&#x4e2d;"), "html(head() body('&中'))", ""},
        {"unclosed elements", QStringLiteral("<DIV class=a><p>x"), "html(head() body(div(p('x'))))",
         "<DIV class=a>"},
        {"a stray end tag", QStringLiteral("</b><i>y</i>"), "html(head() body(i('y')))", "<i>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are a temporary: the parse keeps what its tree points into.
        const ParsedHtml parsed(c.html.toUtf8());
        ASSERT_NE(parsed.root(), nullptr);
        EXPECT_EQ(outline(parsed.root()), c.outline);
        // Child 0 of the root is head and child 1 is body, as the expected outlines show even for
        // empty input.
        const GumboNode* body = static_cast<const GumboNode*>(parsed.root()->v.element.children.data[1]);
        const GumboVector& children = body->v.element.children;
        const GumboNode* first = children.length ? static_cast<const GumboNode*>(children.data[0]) : nullptr;
        // original_tag is a pointer and a length into the source, not a terminated string, so the
        // length must be passed. It keeps the spelling of the source: "<DIV class=a>" here, though
        // the outline says "div".
        const std::string firstTag = first && first->type == GUMBO_NODE_ELEMENT
            ? std::string(first->v.element.original_tag.data, first->v.element.original_tag.length)
            : std::string();
        EXPECT_EQ(firstTag, c.firstTag);
    }
}

// The tree's helpers answer from the library the parse opened.
TEST(ParsedHtml, ItsHelpersReadAttributesAndTagNames)
{
    const ParsedHtml parsed(QByteArrayLiteral("<p><img SRC=\"a.png\" alt><custom-tag x=1></custom-tag></p>"));
    ASSERT_NE(parsed.root(), nullptr);
    const GumboNode* body = static_cast<const GumboNode*>(parsed.root()->v.element.children.data[1]);
    const GumboNode* p = static_cast<const GumboNode*>(body->v.element.children.data[0]);
    ASSERT_EQ(p->v.element.children.length, 2u);
    const GumboNode* img = static_cast<const GumboNode*>(p->v.element.children.data[0]);
    const GumboNode* custom = static_cast<const GumboNode*>(p->v.element.children.data[1]);

    EXPECT_STREQ(htmlTagName(img->v.element.tag), "img");
    const GumboAttribute* src = htmlAttribute(img->v.element.attributes, "src");
    ASSERT_NE(src, nullptr);
    EXPECT_STREQ(src->value, "a.png");
    // An attribute without a value is found with an empty string, while an absent one such as
    // title gives null.
    const GumboAttribute* alt = htmlAttribute(img->v.element.attributes, "alt");
    ASSERT_NE(alt, nullptr);
    EXPECT_STREQ(alt->value, "");
    EXPECT_EQ(htmlAttribute(img->v.element.attributes, "title"), nullptr);

    EXPECT_EQ(custom->v.element.tag, GUMBO_TAG_UNKNOWN);
    // A copy, because the helper narrows the piece in place: "<custom-tag x=1>" becomes
    // "custom-tag". The tag enum cannot tell unknown elements apart, so the name has to come from
    // the source.
    GumboStringPiece original = custom->v.element.original_tag;
    htmlTagFromOriginalText(&original);
    EXPECT_EQ(std::string(original.data, original.length), "custom-tag");
}

} // namespace parsed_html_test
} // namespace mofan
