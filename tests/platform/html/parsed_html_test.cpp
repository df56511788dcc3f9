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
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
        return "'" + std::string(node->v.text.text) + "'";
    if (node->type != GUMBO_NODE_ELEMENT)
        return "?";
    std::string text = gumbo_normalized_tagname(node->v.element.tag);
    text += '(';
    const GumboVector& children = node->v.element.children;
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
        const GumboNode* body = static_cast<const GumboNode*>(parsed.root()->v.element.children.data[1]);
        const GumboVector& children = body->v.element.children;
        const GumboNode* first = children.length ? static_cast<const GumboNode*>(children.data[0]) : nullptr;
        const std::string firstTag = first && first->type == GUMBO_NODE_ELEMENT
            ? std::string(first->v.element.original_tag.data, first->v.element.original_tag.length)
            : std::string();
        EXPECT_EQ(firstTag, c.firstTag);
    }
}

} // namespace parsed_html_test
} // namespace mofan
