/*
 * Pins the HTML written for document blocks and for styled text, character by character. A single
 * table of cases pairs block JSON with the expected markup, and one loop wraps the blocks in a
 * document, encodes it and compares. Some expectations depend on neighbouring blocks, such as list
 * items sharing a list, and others on which attributes occur together on one insert.
 */
#include "platform/editor/convert/document_html_encoder.h"

#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::blockJson;
using mofan::test::documentWith;
using mofan::test::insertJson;
using mofan::test::paragraphBlockJson;
using mofan::test::tableCellJson;

namespace {

// One row of the table; the name is printed when the comparison fails.
struct HtmlEncodeCase {
    const char* name;
    // Block objects joined by commas, without the enclosing array, which documentWith has to
    // supply. Quotes inside a text are escaped twice, once for C++ and once for JSON.
    std::string blocks;
    std::string html;
};

} // namespace

// Neighbouring top-level items of one kind share a list, and a paragraph between them ends it.
// Numbers 3 and 5 in one run give start="3", and the 5 is dropped. A nested bullet gets no list
// element of its own. Code and callout blocks write nothing, and an empty paragraph becomes a line
// break while an empty heading keeps its tags. Table cells are placed by position: children in the
// order a, c, b, d come out as the rows a b and c d.
TEST(DocumentHtmlEncoder, WritesEachBlockAndInlineForm)
{
    // One attribute alone has its own element, but two or more become a single span with
    // declarations in a fixed order. An unreadable colour still counts as the second attribute, so
    // bold beside it is a span and not "strong". Beside a link, elements are nested instead.
    // Colours come out as red, green, blue, alpha from 0 to 255: "0x80ff0000" has its alpha first
    // and gives 255, 0, 0, 128, while "#102030" has none and gives 16, 32, 48, 255. Quotes stay as
    // they are in text but are escaped in attribute values, where they would end the value.
    const std::vector<HtmlEncodeCase> cases = {
        {"code and callout only", R"({"type":"code","data":{"delta":[{"insert":"x"}]}},{"type":"callout","data":{"delta":[],"icon":"📌"}})", ""},
        {"a run of bullets shares one list",
         blockJson("bulleted_list", insertJson("a")) + "," + blockJson("bulleted_list", insertJson("b")) + "," + blockJson("bulleted_list", insertJson("c")),
         "<ul><li>a</li><li>b</li><li>c</li></ul>"},
        {"a paragraph splits the run",
         blockJson("bulleted_list", insertJson("a")) + "," + paragraphBlockJson(insertJson("p")) + "," + blockJson("bulleted_list", insertJson("b")),
         "<ul><li>a</li></ul><p>p</p><ul><li>b</li></ul>"},
        {"a nested bullet is a bare item", paragraphBlockJson(insertJson("p"), blockJson("bulleted_list", insertJson("a"))), "<p>p<li>a</li></p>"},
        {"only the first number of a run counts",
         blockJson("numbered_list", insertJson("a"), R"(,"number":3)") + "," + blockJson("numbered_list", insertJson("b"), R"(,"number":5)"),
         R"(<ol start="3"><li>a</li><li>b</li></ol>)"},
        {"a numbered item without number", blockJson("numbered_list", insertJson("a")), "<ol><li>a</li></ol>"},
        {"an empty paragraph", paragraphBlockJson(""), "<br>"},
        {"an empty heading", blockJson("heading", "", R"(,"level":2)"), "<h2></h2>"},
        {"a checked to-do", blockJson("todo_list", insertJson("t"), R"(,"checked":true)"),
         R"(<div><input type="checkbox" checked="">t</div>)"},
        {"an unchecked to-do", blockJson("todo_list", insertJson("t"), R"(,"checked":false)"), R"(<div><input type="checkbox">t</div>)"},
        {"markup characters are escaped", paragraphBlockJson(insertJson("a<b & \\\"c\\\">")), "<p>a&lt;b &amp; \"c\"&gt;</p>"},
        {"line feeds are dropped", paragraphBlockJson(insertJson("a\\nb")), "<p>ab</p>"},
        {"bold alone", paragraphBlockJson(insertJson("t", R"({"bold":true})")), "<p><strong>t</strong></p>"},
        {"each single attribute has its element",
         paragraphBlockJson(insertJson("i", R"({"italic":true})") + "," + insertJson("u", R"({"underline":true})") + ","
                   + insertJson("s", R"({"strikethrough":true})") + "," + insertJson("c", R"({"code":true})")),
         "<p><i>i</i><u>u</u><del>s</del><code>c</code></p>"},
        {"bold and italic", paragraphBlockJson(insertJson("t", R"({"bold":true,"italic":true})")),
         R"(<p><span style="font-weight: bold; font-style: italic">t</span></p>)"},
        {"declarations in their order; code has none",
         paragraphBlockJson(insertJson("t", R"({"code":true,"strikethrough":true,"bold":true,"underline":true,"bg_color":"#102030","font_color":"0x80ff0000"})")),
         R"~(<p><span style="font-weight: bold; text-decoration: underline line-through; background-color: rgba(16, 32, 48, 255); color: rgba(255, 0, 0, 128)">t</span></p>)~"},
        {"a colour alone", paragraphBlockJson(insertJson("t", R"~({"font_color":"rgb(1, 2, 3)"})~")),
         R"~(<p><span style="color: rgba(1, 2, 3, 255)">t</span></p>)~"},
        {"an unreadable colour adds nothing", paragraphBlockJson(insertJson("t", R"({"bg_color":"them_color_tint1","bold":true})")),
         R"(<p><span style="font-weight: bold">t</span></p>)"},
        {"a link alone", paragraphBlockJson(insertJson("t", R"({"href":"https://a.b/?x=1&y=\"2\""})")),
         R"(<p><a href="https://a.b/?x=1&amp;y=&quot;2&quot;">t</a></p>)"},
        {"a link with bold", paragraphBlockJson(insertJson("t", R"({"href":"u","bold":true})")), R"(<p><a href="u"><strong>t</strong></a></p>)"},
        {"attributes beside a link wrap in map order",
         paragraphBlockJson(insertJson("t", R"({"bold":true,"italic":true,"href":"u","font_color":"#ff0000"})")),
         R"~(<p><a href="u"><span style="color: rgba(255, 0, 0, 255)"><i><strong>t</strong></i></span></a></p>)~"},
        {"an image with only its address", R"({"type":"image","data":{"url":"https://x/a.png"}})", R"(<img src="https://x/a.png">)"},
        {"image sizes keep their number form",
         R"({"type":"image","data":{"url":"u","width":300,"height":200.5,"align":"left"}})",
         R"(<img src="u" height="200.5" width="300" align="left">)"},
        {"a 2 by 2 table",
         R"({"type":"table","children":[)" + tableCellJson(0, 0, insertJson("a")) + "," + tableCellJson(0, 1, insertJson("c")) + "," + tableCellJson(1, 0, insertJson("b")) + ","
             + tableCellJson(1, 1, insertJson("d")) + R"(],"data":{"colsLen":2,"rowsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}})",
         "<table><tr><td><p>a</p></td><td><p>b</p></td></tr><tr><td><p>c</p></td><td><p>d</p></td></tr></table>"},
        {"quote, heading and divider",
         blockJson("quote", insertJson("q"), "", paragraphBlockJson(insertJson("c"))) + "," + blockJson("heading", insertJson("h"), R"(,"level":3)")
             + R"(,{"type":"divider"})",
         "<blockquote>q<p>c</p></blockquote><h3>h</h3><hr>"},
        {"a start number cannot open markup", blockJson("numbered_list", insertJson("a"), R"(,"number":"\"><script>")"),
         R"(<ol start="&quot;><script>"><li>a</li></ol>)"},
    };
    // The whole output is compared, so even a line break between two blocks would fail a case.
    for (const auto& c : cases) {
        EXPECT_EQ(encodeDocumentHtml(documentWith(c.blocks)).toStdString(), c.html) << c.name;
    }
}
