#include "platform/editor/convert/document_markdown_encoder.h"

#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::documentWith;

namespace {

std::string text(const std::string& insert, const std::string& attributes = "")
{
    return R"({"insert":")" + insert + "\"" + (attributes.empty() ? "" : R"(,"attributes":)" + attributes) + "}";
}

std::string block(const std::string& type, const std::string& delta, const std::string& more = "",
                  const std::string& children = "")
{
    return R"({"type":")" + type + "\"" + (children.empty() ? "" : R"(,"children":[)" + children + "]")
        + R"(,"data":{"delta":[)" + delta + "]" + more + "}}";
}

std::string cell(int column, int row, const std::string& delta)
{
    return R"({"type":"table/cell","children":[)" + block("paragraph", delta) + R"(],"data":{"colPosition":)"
        + std::to_string(column) + R"(,"rowPosition":)" + std::to_string(row) + "}}";
}

struct Case {
    const char* name;
    std::string blocks;
    std::string markdown;
};

} // namespace

TEST(DocumentMarkdownEncoder, WritesEachBlockForm)
{
    const std::vector<Case> cases = {
        {"a last heading has no line end", block("heading", text("t"), R"(,"level":2)"), "## t"},
        {"a heading before another block", block("heading", text("t")) + "," + block("paragraph", text("p")), "# t\np\n"},
        {"to-dos", block("todo_list", text("t"), R"(,"checked":true)") + "," + block("todo_list", text("u")),
         "- [x] t\n- [ ] u\n"},
        {"bulleted", block("bulleted_list", text("t")), "* t\n"},
        {"numbered with and without number",
         block("numbered_list", text("a"), R"(,"number":3)") + "," + block("numbered_list", text("b")), "3. a\n1. b\n"},
        {"quote", block("quote", text("q")), "> q\n"},
        {"code with its language", block("code", text("int a;\\nint b;"), R"(,"language":"cpp")"), "```cpp\nint a;\nint b;\n```"},
        {"code without language before a paragraph",
         block("code", text("x")) + "," + block("paragraph", text("p")), "```\nx\n```\np\n"},
        {"a last image", R"({"type":"image","data":{"url":"u"}})", "![](u)"},
        {"an image keeps the next block off its line",
         R"({"type":"image","data":{"url":"u"}},)" + block("heading", text("h"), R"(,"level":2)"), "![](u)\n## h"},
        {"divider", R"({"type":"divider"})", "---\n"},
        {"children are indented with a tab per level",
         block("bulleted_list", text("a"), "",
               block("numbered_list", text("b"), "", block("todo_list", text("c"))) + "," + block("paragraph", text("d"))),
         "* a\n\t1. b\n\t\t- [ ] c\n\td\n"},
        {"a table with an empty cell",
         R"({"type":"table","children":[)" + cell(0, 0, text("a")) + "," + cell(1, 0, "") + "," + cell(0, 1, text("c"))
             + "," + cell(1, 1, text("d", R"({"bold":true})"))
             + R"(],"data":{"colsLen":2,"rowsLen":2}},)" + block("paragraph", text("p")),
         "|a| |\n|---|---|\n|c|**d**|\n\np\n"},
        {"blocks without encoder are left out",
         R"({"type":"callout","data":{"delta":[{"insert":"c"}],"icon":"x"}},{"type":"ai_assistant","data":{"title":"AI"}})", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeDocumentMarkdown(documentWith(c.blocks)).toStdString(), c.markdown) << c.name;
    }
}

TEST(DocumentMarkdownEncoder, FramesInsertsWithTheirMarkers)
{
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
        const auto document = documentWith(block("paragraph", text("a ") + "," + text("t", attributes)));
        EXPECT_EQ(encodeDocumentMarkdown(document).toStdString(), "a " + markdown + "\n") << attributes;
    }
}
