/*
 * Pins the Markdown written for blocks and for styled inserts. The first test covers block
 * prefixes, line ends, indentation and tables; the second puts one styled insert behind plain text
 * and checks the markers around it. Both compare the complete output, because line ends depend on
 * whether another block follows.
 */
#include "platform/editor/convert/document_markdown_encoder.h"

#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::blockJson;
using mofan::test::documentWith;
using mofan::test::insertJson;
using mofan::test::tableCellJson;

namespace {

struct MarkdownEncodeCase {
    const char* name;
    // Block objects joined by commas, to be wrapped into a document by documentWith.
    std::string blocks;
    std::string markdown;
};

} // namespace

TEST(DocumentMarkdownEncoder, WritesEachBlockForm)
{
    // Paragraphs, list items, quotes and dividers end their line even when last, whereas headings,
    // code and images do so only before another block. A numbered item without a number is written
    // as 1, even right after a 3. A heading without a level counts as level 1. The tab count is
    // the nesting depth, so "c", two levels down, gets two tabs and its parent's sibling "d" one.
    // In a table an empty cell is a single space, the separator follows the first row, and a blank
    // line comes before the next block.
    const std::vector<MarkdownEncodeCase> cases = {
        {"a last heading has no line end", blockJson("heading", insertJson("t"), R"(,"level":2)"), "## t"},
        {"a heading before another block", blockJson("heading", insertJson("t")) + "," + blockJson("paragraph", insertJson("p")), "# t\np\n"},
        {"to-dos", blockJson("todo_list", insertJson("t"), R"(,"checked":true)") + "," + blockJson("todo_list", insertJson("u")),
         "- [x] t\n- [ ] u\n"},
        {"bulleted", blockJson("bulleted_list", insertJson("t")), "* t\n"},
        {"numbered with and without number",
         blockJson("numbered_list", insertJson("a"), R"(,"number":3)") + "," + blockJson("numbered_list", insertJson("b")), "3. a\n1. b\n"},
        {"quote", blockJson("quote", insertJson("q")), "> q\n"},
        {"code with its language", blockJson("code", insertJson("int a;\\nint b;"), R"(,"language":"cpp")"), "```cpp\nint a;\nint b;\n```"},
        {"code without language before a paragraph",
         blockJson("code", insertJson("x")) + "," + blockJson("paragraph", insertJson("p")), "```\nx\n```\np\n"},
        {"a last image", R"({"type":"image","data":{"url":"u"}})", "![](u)"},
        {"an image keeps the next block off its line",
         R"({"type":"image","data":{"url":"u"}},)" + blockJson("heading", insertJson("h"), R"(,"level":2)"), "![](u)\n## h"},
        {"divider", R"({"type":"divider"})", "---\n"},
        {"children are indented with a tab per level",
         blockJson("bulleted_list", insertJson("a"), "",
               blockJson("numbered_list", insertJson("b"), "", blockJson("todo_list", insertJson("c"))) + "," + blockJson("paragraph", insertJson("d"))),
         "* a\n\t1. b\n\t\t- [ ] c\n\td\n"},
        {"a table with an empty cell",
         R"({"type":"table","children":[)" + tableCellJson(0, 0, insertJson("a")) + "," + tableCellJson(1, 0, "") + "," + tableCellJson(0, 1, insertJson("c"))
             + "," + tableCellJson(1, 1, insertJson("d", R"({"bold":true})"))
             + R"(],"data":{"colsLen":2,"rowsLen":2}},)" + blockJson("paragraph", insertJson("p")),
         "|a| |\n|-|-|\n|c|**d**|\n\np\n"},
        {"blocks without encoder are left out",
         R"({"type":"callout","data":{"delta":[{"insert":"c"}],"icon":"x"}},{"type":"ai_assistant","data":{"title":"AI"}})", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeDocumentMarkdown(documentWith(c.blocks)).toStdString(), c.markdown) << c.name;
    }
}

TEST(DocumentMarkdownEncoder, FramesInsertsWithTheirMarkers)
{
    // Bold with italic merges into three asterisks. When several markers meet, the nesting is
    // fixed whatever the order of the attributes: italic outermost, then strikethrough, underline
    // and code, with the link innermost. Colours have no marker, and an attribute set to false
    // counts as absent.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"bold":true,"italic":true})", "***t***"},
        {R"({"bold":true})", "**t**"},
        {R"({"italic":true})", "_t_"},
        {R"({"strikethrough":true})", "~~t~~"},
        {R"({"underline":true})", "<u>t</u>"},
        {R"({"code":true})", "`t`"},
        {R"({"href":"https://x.y/z"})", "[t](https://x.y/z)"},
        {R"({"href":"u","code":true,"underline":true,"strikethrough":true,"italic":true})", "_~~<u>`[t](u)`</u>~~_"},
        {R"({"font_color":"0xffff0000","bg_color":"#00ff00","bold":false})", "t"},
    };
    for (const auto& [attributes, markdown] : cases) {
        // The plain "a " in front shows that the markers enclose just the styled insert. The line
        // end in the expected text belongs to the paragraph.
        const auto document = documentWith(blockJson("paragraph", insertJson("a ") + "," + insertJson("t", attributes)));
        EXPECT_EQ(encodeDocumentMarkdown(document).toStdString(), "a " + markdown + "\n") << attributes;
    }
}
