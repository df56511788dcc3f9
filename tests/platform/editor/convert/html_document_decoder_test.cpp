/*
 * Checks the exact blocks decodeHtmlDocument builds from HTML strings, and which input it refuses.
 * Most inputs sit in case tables: decodedHtml decodes each one and turns the document into block
 * JSON, which is compared as text with the expected blocks. Table elements are checked on the node
 * tree through TableNode instead, since their shape and cell positions matter. The last test takes
 * nesting depth below and above the accepted bound and also limits the time a refusal may take.
 */
#include "platform/editor/convert/html_document_decoder.h"

#include "platform/editor/convert/conversion_error.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/table_node.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace mofan;
using mofan::test::blocksOf;
using mofan::test::insertJson;
using mofan::test::paragraphBlockJson;

namespace {

// Flattens the decoded document to its top-level blocks as JSON text, joined by commas with no
// brackets around them. A document without blocks gives an empty string, which the case with only
// a head relies on.
std::string decodedHtml(const std::string& html)
{
    return blocksOf(decodeHtmlDocument(QString::fromStdString(html)));
}

// The blocks are compared as plain text, so member order counts: children stand before data, and
// attributes must come in the order written in the case.
struct HtmlDecodeCase {
    const char* name;
    std::string html;
    std::string blocks;
};

} // namespace

TEST(HtmlDocumentDecoder, MapsElementsToBlocks)
{
    // Colours are expected as 0x followed by alpha, red, green and blue. Alpha is cut, not
    // rounded: 0.5 * 255 = 127.5 gives 7f. Formatting nested in a formatting element covers that
    // element's whole text, so a bold x followed by an inner italic y is one insert, xy, that is
    // both. An image that is not taken still leaves an empty paragraph.
    const std::vector<HtmlDecodeCase> cases = {
        {"text and a bold element in a paragraph", "<p>a <b>b</b></p>",
         paragraphBlockJson(insertJson("a ") + R"(,{"insert":"b","attributes":{"bold":true}})")},
        {"an unordered list", "<ul><li>a</li><li>b</li></ul>",
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"a"}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"b"}]}})"},
        {"an ordered list has no number", "<ol start=\"4\"><li>a</li></ol>",
         R"({"type":"numbered_list","data":{"delta":[{"insert":"a"}]}})"},
        {"an item holding only a paragraph", "<ul><li><p>x</p></li></ul>",
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"x"}]}})"},
        {"an item's further blocks become its children", "<ul><li><p>x</p><hr><p>y</p></li></ul>",
         R"({"type":"bulleted_list","children":[)" + paragraphBlockJson(insertJson("y")) + R"(],"data":{"delta":[{"insert":"x"}]}})"},
        {"a nested list inside an item", "<ul><li>a<ul><li>b</li></ul></li></ul>",
         R"({"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"b"}]}}],"data":{"delta":[{"insert":"a"}]}})"},
        {"colour and weight from a style",
         R"~(<p><span style="color: rgb(255,0,0); font-weight: 700">r</span></p>)~",
         paragraphBlockJson(R"({"insert":"r","attributes":{"bold":true,"font_color":"0xffff0000"}})")},
        {"a half transparent background", R"~(<p><span style="background-color: rgba(0, 0, 0, 0.5)">t</span></p>)~",
         paragraphBlockJson(R"({"insert":"t","attributes":{"bg_color":"0x7f000000"}})")},
        {"background wins over background-color, decoration and italic",
         R"(<p><mark style="background: #102030; background-color: #ffffff; text-decoration: underline  line-through; font-style: italic;">t</mark></p>)",
         paragraphBlockJson(R"({"insert":"t","attributes":{"underline":true,"strikethrough":true,"bg_color":"0xff102030","italic":true}})")},
        {"unreadable declarations give nothing", R"(<p><span style="color: red; font-weight: 400; broken">t</span></p>)",
         paragraphBlockJson(insertJson("t"))},
        {"nested formatting merges over the whole text", R"(<p><b>x<i>y</i></b><a href="u"><s>z</s></a><font color="red">f</font></p>)",
         paragraphBlockJson(R"({"insert":"xy","attributes":{"bold":true,"italic":true}},{"insert":"z","attributes":{"href":"u","strikethrough":true}},{"insert":"f"})")},
        {"an image from the web", R"(<img src="https://x/a.png" width="30">)",
         R"({"type":"image","data":{"url":"https://x/a.png","align":"center"}})"},
        {"a data URL image", R"(<img src="data:image/png;base64,AAAA">)", paragraphBlockJson("")},
        {"a relative image", R"(<img src="a.png">)", paragraphBlockJson("")},
        {"pre and hr at top level are dropped", "<pre>code</pre><hr><p>kept</p>", paragraphBlockJson(insertJson("kept"))},
        {"the office wrapper", R"(<b style="font-weight:normal;" id="docs-internal"><p>a</p><p>b</p></b>)",
         paragraphBlockJson(insertJson("a")) + "," + paragraphBlockJson(insertJson("b"))},
        {"a lone formatting element without blocks is no wrapper", "<b>bold</b>",
         paragraphBlockJson(R"({"insert":"bold","attributes":{"bold":true}})")},
        {"a styled span around copied text keeps all of it", R"(<span style="color: #000000">Hello <b>world</b></span>)",
         paragraphBlockJson(R"({"insert":"Hello world","attributes":{"font_color":"0xff000000","bold":true}})")},
        {"text before a paragraph comes once, before it", "loose<p>p</p>",
         paragraphBlockJson(insertJson("loose")) + "," + paragraphBlockJson(insertJson("p"))},
        {"headings and their inner blocks", "<h2>t<p>inner</p></h2>",
         R"({"type":"heading","data":{"delta":[{"insert":"t"}],"level":2}},)" + paragraphBlockJson(insertJson("inner"))},
        {"a quote holds its inner blocks", "<blockquote>q<p>c</p></blockquote>",
         R"({"type":"quote","children":[)" + paragraphBlockJson(insertJson("c")) + R"(],"data":{"delta":[{"insert":"q"}]}})"},
        {"a div is a paragraph followed by its blocks", "<div>a<div>b</div></div>",
         paragraphBlockJson(insertJson("a")) + "," + paragraphBlockJson(insertJson("b"))},
        {"escaped characters", "<p>a &lt;b&gt; &amp; &#x4e2d;</p>", paragraphBlockJson(insertJson("a <b> & 中"))},
        {"no body content", "<head><title>t</title></head>", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodedHtml(c.html), c.blocks) << c.name;
    }
}

TEST(HtmlDocumentDecoder, ReadsTablesRowByRow)
{
    // The cells hold bare text, a bold element or a paragraph of their own; all must end up in the
    // same form, a cell with a single paragraph child.
    const Document square = decodeHtmlDocument(
        QStringLiteral("<table><tr><td>a</td><td><b>b</b></td></tr><tr><td><p>c</p></td><td>d</td></tr></table>"));
    // Stops here unless there is exactly one block, because the next line dereferences
    // firstChild().
    ASSERT_EQ(square.root().childCount(), 1);
    const Node& table = *square.root().firstChild();
    // The dumped text tells integers from floating-point numbers: the lengths must come out as 2
    // and the sizes as 160.0 and 40.0.
    EXPECT_EQ(table.toJson()["data"].dump(),
              R"({"colsLen":2,"rowsLen":2,"colDefaultWidth":160.0,"rowDefaultHeight":40.0,"colMinimumWidth":40.0})");
    EXPECT_TRUE(TableNode::isValid(table));
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"a", "{}"}, {"b", R"({"bold":true})"}, {"c", "{}"}, {"d", "{}"}};
    for (int i = 0; i < 4; ++i) {
        // cellAt takes the column first, then the row: i = 1 reads column 1 of row 0, which is b,
        // and i = 2 reads column 0 of row 1, which is c.
        const Node* cell = TableNode::cellAt(table, i % 2, i / 2);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->childCount(), 1);
        EXPECT_EQ(cell->firstChild()->type(), QStringLiteral("paragraph"));
        const auto& op = cell->firstChild()->delta()->operations().at(0);
        EXPECT_EQ(op.text.toStdString(), cells[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(op.hasAttributes() ? op.attributes.dump() : "{}", cells[static_cast<std::size_t>(i)].second);
    }

    // Rows from the head and the body form one table in source order, so the header cells are row
    // 0 and 9 lands in column 2 of row 2.
    const Document headed = decodeHtmlDocument(QStringLiteral(
        "<table><thead><tr><th>1</th><th>2</th><th>3</th></tr></thead>"
        "<tbody><tr><td>4</td><td>5</td><td>6</td></tr><tr><td>7</td><td>8</td><td>9</td></tr></tbody></table>"));
    const Node& three = *headed.root().firstChild();
    EXPECT_EQ(TableNode::rowCount(three), 3);
    EXPECT_EQ(TableNode::columnCount(three), 3);
    EXPECT_TRUE(TableNode::isValid(three));
    // The cell itself has no text; it lies in the paragraph below it.
    EXPECT_EQ(TableNode::cellAt(three, 2, 2)->plainText(), QString());
    EXPECT_EQ(TableNode::cellAt(three, 2, 2)->firstChild()->plainText(), QStringLiteral("9"));
}

TEST(HtmlDocumentDecoder, FillsRaggedRowsSoTheTableStaysValid)
{
    // The first row is one cell short. The widest row sets the column count, 2, and column 1 of
    // row 0 is filled with a cell holding an empty paragraph.
    const Document document =
        decodeHtmlDocument(QStringLiteral("<table><tr><td>a</td></tr><tr><td>b</td><td>c</td></tr></table><table></table>"));
    ASSERT_EQ(document.root().childCount(), 1);  // the empty table gives nothing
    const Node& table = *document.root().firstChild();
    EXPECT_EQ(TableNode::columnCount(table), 2);
    EXPECT_TRUE(TableNode::isValid(table));
    EXPECT_EQ(TableNode::cellAt(table, 1, 0)->firstChild()->plainText(), QString());
    EXPECT_EQ(TableNode::cellAt(table, 1, 1)->firstChild()->plainText(), QStringLiteral("c"));
}

TEST(HtmlDocumentDecoder, RepairsMalformedHtml)
{
    // Formatting still open when its paragraph ends carries over into the text that follows, so
    // "after" is bold and italic as well. End tags that match nothing are ignored, and a cell
    // outside a table leaves only its text.
    const std::vector<HtmlDecodeCase> cases = {
        {"unclosed elements", "<p><b>bold <i>both</p>after",
         paragraphBlockJson(R"({"insert":"bold both","attributes":{"bold":true,"italic":true}})") + ","
             + paragraphBlockJson(R"({"insert":"after","attributes":{"bold":true,"italic":true}})")},
        {"stray end tags", "</div><p>a</li></p></span>", paragraphBlockJson(insertJson("a"))},
        {"a table cell outside a table", "<td>x</td>", paragraphBlockJson(insertJson("x"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodedHtml(c.html), c.blocks) << c.name;
    }
}

TEST(HtmlDocumentDecoder, DeepNestingIsRefusedQuicklyAndTheRestStaysStorable)
{
    // Deep but within bounds: the blocks must survive the stored form.
    std::string quotes;
    // No quote is closed, so each one nests in the one before: 150 levels, each with its own text.
    for (int i = 0; i < 150; ++i)
        quotes += "<blockquote>q";
    const Document nested = decodeHtmlDocument(QString::fromStdString(quotes));
    const Document reread = readEditorDocumentText(writeEditorDocument(nested).dump());
    EXPECT_EQ(blocksOf(reread), blocksOf(nested));

    std::string tooDeep;
    // Twice as deep as the accepted input above, so the bound lies somewhere from 150 to below 300
    // quotes.
    for (int i = 0; i < 300; ++i)
        tooDeep += "<blockquote>";
    EXPECT_THROW(decodeHtmlDocument(QString::fromStdString(tooDeep)), ConversionError);

    // The parser's time grows with the square of the nesting: this must be
    // refused before it is parsed.
    const auto start = std::chrono::steady_clock::now();
    // 500000 blanks become 100000 opening div tags, since each run of five is replaced by five
    // characters. None is closed, so the nesting is 100000 deep.
    EXPECT_THROW(decodeHtmlDocument(QString::fromStdString(std::string(5 * 100000, ' ')).replace(
                     QStringLiteral("     "), QStringLiteral("<div>"))),
                 ConversionError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
