/*
 * Checks which blocks decodeMarkdownDocument builds with its standard parsers, how extra
 * MarkdownBlockParser functions come before them, and how it copes with extreme nesting. Plain
 * cases go through decodedMarkdown and are compared as block JSON text, while tables are looked up
 * cell by cell through TableNode. Extreme nesting may end in a document that can be stored and
 * read again or in a ConversionError, and in nothing else.
 */
#include "platform/editor/convert/markdown_document_decoder.h"

#include "platform/editor/convert/code_block_parser.h"
#include "platform/editor/convert/conversion_error.h"
#include "platform/editor/model/table_node.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::blockJson;
using mofan::test::blocksOf;
using mofan::test::insertJson;
using mofan::test::paragraphJson;

namespace {

std::string decodedMarkdown(const std::string& markdown, std::vector<MarkdownBlockParser> parsers = {})
{
    return blocksOf(decodeMarkdownDocument(QString::fromStdString(markdown), std::move(parsers)));
}

// The url goes into the JSON text unescaped, so it must not hold quotes or backslashes. The
// centred alignment is the decoder's own addition, as the markdown names none.
std::string image(const std::string& url)
{
    return R"({"type":"image","data":{"url":")" + url + R"(","align":"center"}})";
}

struct MarkdownDecodeCase {
    const char* name;
    std::string markdown;
    std::string blocks;
};

} // namespace

TEST(MarkdownDocumentDecoder, StandardParsersBuildTheBlocks)
{
    // Extra members passed to blockJson start with a comma because they continue a member list;
    // its last argument holds the children. Only the first item of a numbered run carries a
    // number: items 3 and 4 give a 3 on the first and nothing on the second. Code that no parser
    // claims becomes one paragraph for each line with text, so its blank line leaves no block.
    const std::vector<MarkdownDecodeCase> cases = {
        {"headings", "# a\n###### f", blockJson("heading", insertJson("a"), R"(,"level":1)") + "," + blockJson("heading", insertJson("f"), R"(,"level":6)")},
        {"each line of a paragraph is a paragraph", "a\nb\n\nc", paragraphJson("a") + "," + paragraphJson("b") + "," + paragraphJson("c")},
        {"a hard break too", "a  \nb", paragraphJson("a") + "," + paragraphJson("b")},
        {"inline styles",
         "**b** _i_ ***bi*** ~~s~~ <u>u</u> `c` [l](https://x.y/?a=1&amp;b=2)",
         blockJson("paragraph", R"({"insert":"b","attributes":{"bold":true}},{"insert":" "},{"insert":"i","attributes":{"italic":true}},{"insert":" "},)"
                            R"({"insert":"bi","attributes":{"italic":true,"bold":true}},{"insert":" "},{"insert":"s","attributes":{"strikethrough":true}},{"insert":" "},)"
                            R"({"insert":"u","attributes":{"underline":true}},{"insert":" "},{"insert":"c","attributes":{"code":true}},{"insert":" "},)"
                            R"({"insert":"l","attributes":{"href":"https://x.y/?a=1&b=2"}})")},
        {"other inline HTML keeps only its text", "a <span style=\"x\">b</span>", paragraphJson("a b")},
        {"entities", "&amp; &#x4e2d; &copy; &nosuch;", paragraphJson("& 中 © &nosuch;")},
        {"bulleted items", "* a\n* b", blockJson("bulleted_list", insertJson("a")) + "," + blockJson("bulleted_list", insertJson("b"))},
        {"numbered items carry the start number on the first", "3. a\n4. b",
         blockJson("numbered_list", insertJson("a"), R"(,"number":3)") + "," + blockJson("numbered_list", insertJson("b"))},
        {"to-dos", "- [x] done\n- [ ] open",
         blockJson("todo_list", insertJson("done"), R"(,"checked":true)") + "," + blockJson("todo_list", insertJson("open"), R"(,"checked":false)")},
        {"nested items and loose items",
         "* a\n\t* b\n\n\t  more\n* c",
         blockJson("bulleted_list", insertJson("a"), "", blockJson("bulleted_list", insertJson("b"), "", paragraphJson("more"))) + ","
             + blockJson("bulleted_list", insertJson("c"))},
        {"a quote's further lines are its children", "> q\n> r", blockJson("quote", insertJson("q"), "", paragraphJson("r"))},
        {"divider", "---", R"({"type":"divider"})"},
        {"an image on its own line", "![alt](https://x/a.png)", image("https://x/a.png")},
        {"images split the text around them", "a ![](u) b", paragraphJson("a ") + "," + image("u") + "," + paragraphJson(" b")},
        {"a raw HTML block goes through the HTML decoder", "<p>x <b>y</b></p>",
         blockJson("paragraph", R"({"insert":"x "},{"insert":"y","attributes":{"bold":true}})")},
        {"unclaimed code keeps its lines", "```python\nprint(1)\n\nx = 2\n```", paragraphBlockJson(insertJson("print(1)")) + "," + paragraphJson("x = 2")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodedMarkdown(c.markdown), c.blocks) << c.name;
    }
}

TEST(MarkdownDocumentDecoder, ReadsTables)
{
    // Four source lines give three rows, as the delimiter row is not content. The last line has
    // one cell where the header has two, and the table must still be valid.
    const Document document = decodeMarkdownDocument(QStringLiteral("|a|b|\n|---|---|\n|**c**||\n|e|"));
    ASSERT_EQ(document.root().childCount(), 1);
    const Node& table = *document.root().firstChild();
    EXPECT_EQ(TableNode::rowCount(table), 3);
    EXPECT_EQ(TableNode::columnCount(table), 2);
    EXPECT_TRUE(TableNode::isValid(table));
    EXPECT_EQ(TableNode::cellAt(table, 0, 1)->firstChild()->toJson().dump(), blockJson("paragraph", R"({"insert":"c","attributes":{"bold":true}})"));
    // An empty cell still holds a paragraph, one with an empty delta.
    EXPECT_EQ(TableNode::cellAt(table, 1, 1)->firstChild()->toJson().dump(), blockJson("paragraph", ""));
    EXPECT_EQ(TableNode::cellAt(table, 0, 2)->firstChild()->plainText(), QStringLiteral("e"));
}

TEST(MarkdownDocumentDecoder, ReadsTablesInTheDocumentsOwnFormRightUnderText)
{
    // Here the delimiter cells have a single dash and no blank line parts the text from the table,
    // the form that tablesReadableByMd4c rewrites. The text must stay a paragraph of its own and
    // not join the header row.
    const Document document = decodeMarkdownDocument(QStringLiteral("lead\n|a|b|\n|-|-|\n|c|d|"));
    ASSERT_EQ(document.root().childCount(), 2);
    EXPECT_EQ(document.root().firstChild()->plainText(), QStringLiteral("lead"));
    const Node& table = *document.root().lastChild();
    EXPECT_EQ(TableNode::rowCount(table), 2);
    EXPECT_EQ(TableNode::columnCount(table), 2);
    EXPECT_EQ(TableNode::cellAt(table, 1, 1)->firstChild()->plainText(), QStringLiteral("d"));
}

TEST(MarkdownDocumentDecoder, ExtraParsersComeFirst)
{
    // Covers a fence with a language, a fence without one and indented code. The last two must
    // have no language member, rather than an empty one.
    const std::string fenced = "```python\nprint(1)\n```\n~~~\nplain\n~~~\n    indented\n";
    EXPECT_EQ(decodedMarkdown(fenced, {codeBlockParser()}),
              R"~({"type":"code","data":{"delta":[{"insert":"print(1)"}],"language":"python"}},)~"
              R"({"type":"code","data":{"delta":[{"insert":"plain"}]}},)"
              R"({"type":"code","data":{"delta":[{"insert":"indented"}]}})");

    // A parser that claims what a standard one would take wins; one that
    // declines leaves the element to the next.
    const MarkdownBlockParser declines = [](const MarkdownElement&, const MarkdownDocumentDecoder&) {
        // An empty optional means not claimed; a claimed element comes back as a list of blocks.
        return std::optional<Node::Children>();
    };
    const MarkdownBlockParser headingsAsCallouts = [](const MarkdownElement& element,
                                                      const MarkdownDocumentDecoder& decoder) -> std::optional<Node::Children> {
        // Only first-level headings are claimed, so the second-level "u" passes on to the standard
        // heading parser.
        if (element.tag != QStringLiteral("h1"))
            return std::nullopt;
        Node::Children blocks;
        // inlineDelta lets the parser reuse the decoder's inline handling, which is how "t" keeps
        // its bold.
        blocks.push_back(Node::create(QStringLiteral("callout"), Json{{"delta", decoder.inlineDelta(element).toJson()}}));
        return blocks;
    };
    EXPECT_EQ(decodedMarkdown("# **t**\n## u", {declines, headingsAsCallouts}),
              R"({"type":"callout","data":{"delta":[{"insert":"t","attributes":{"bold":true}}]}},)"
                  + blockJson("heading", insertJson("u"), R"(,"level":2)"));
}

TEST(MarkdownDocumentDecoder, HostileNestingIsTheDecodersOwnError)
{
    const std::vector<std::string> texts = {
        std::string(100000, '>') + " deep",
        [] {
            std::string list;
            // Each item is indented two blanks more than the one before, so the text asks for ever
            // deeper lists and grows to about 25 million characters.
            for (int i = 0; i < 5000; ++i)
                list += std::string(static_cast<std::size_t>(i) * 2, ' ') + "* x\n";
            return list;
        }(),
        std::string(60000, '*') + "x" + std::string(60000, '*'),
        std::string(50000, '[') + "x" + std::string(50000, ']'),
    };
    for (const auto& text : texts) {
        try {
            const Document document = decodeMarkdownDocument(QString::fromStdString(text));
            // Reading back may throw nothing at all. From the decoding itself only ConversionError
            // is caught below, so another exception type fails the test.
            EXPECT_NO_THROW(readEditorDocumentText(writeEditorDocument(document).dump()));
        } catch (const ConversionError&) {
        }
    }
    // The loop above also passes if every text is accepted, so this pins one depth, 1000 quotes,
    // that must be refused.
    EXPECT_THROW(decodeMarkdownDocument(QString::fromStdString(std::string(1000, '>') + " deep")), ConversionError);
}
