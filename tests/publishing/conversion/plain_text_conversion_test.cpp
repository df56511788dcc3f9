// The plain bodies of video posts and Xiaohongshu notes: texts as they are,
// list items without numbers, tables row by row.
#include "publishing/conversion/plain_text_converters.h"

#include "platform/editor/model/node.h"
#include "workspace/models/document_walk.h"

#include "support/async.h"
#include "support/document_blocks.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::imageBlock;
using mofan::test::pageContent;
using mofan::test::tableBlock;
using mofan::test::tableCell;
using mofan::test::textBlock;

namespace {

// Both helpers take the content as the converter does, so a case can pass no content at all. An
// exception from the conversion comes out of the call, which the EXPECT_THROW checks further down
// rely on.
QString videoDescriptionOf(const Nullable<QString>& content)
{
    return test::runTask(videoDescriptionFromDocument(content, {}));
}

QString xhsNoteOf(const Nullable<QString>& content)
{
    return test::runTask(xhsContentFromDocument(content, {}));
}

} // namespace

// Runs each case through both converters against a single expected text, so a change in one
// converter that the other does not follow fails here.
TEST(PlainTextConversion, BothConvertersGiveTheSameTextsForEachKindOfBlock)
{
    // Given to one paragraph below whose expected text holds no trace of it: neither the bold mark
    // nor the address may reach the output.
    const Json bold = Json{{"bold", true}, {"href", "https://a.b/c"}};
    struct Case {
        const char* name;
        Nullable<QString> content;
        const char* text;
    };
    // A table cell gives its text and a space, and a row ends with a line break. The second row of
    // the 2×2 table is therefore "c", a space, nothing, a space and the break: "c  \n". Cells go
    // by their row and column, so z, x and an empty cell at columns 2, 0 and 1 read "x  z \n". A
    // lone empty paragraph counts as a blank document and gives no text, while two of them give
    // two line breaks.
    const Case cases[] = {
        {"2×2 table",
         pageContent({tableBlock(2, 2, {tableCell(0, 0, 100, "a"), tableCell(0, 1, 100, "b"), tableCell(1, 0, 100, "c"),
                                        tableCell(1, 1, 100, "")})}),
         "a b \nc  \n"},
        {"cells placed by position, not by order",
         pageContent({tableBlock(1, 3, {tableCell(0, 2, 1, "z"), tableCell(0, 0, 1, "x"), tableCell(0, 1, 1, "")})}),
         "x  z \n"},
        {"numbered items without numbers",
         pageContent({textBlock("numbered_list", "a"), textBlock("numbered_list", "b"), textBlock("numbered_list", "c")}),
         "a\nb\nc\n"},
        {"a numbered run, then a bulleted run",
         pageContent({textBlock("numbered_list", "a"), textBlock("bulleted_list", "b")}), "a\nb\n"},
        {"two empty paragraphs", pageContent({textBlock("paragraph", ""), textBlock("paragraph", "")}), "\n\n"},
        {"empty text: the blank document", QString(), ""},
        {"one empty paragraph", pageContent({textBlock("paragraph", "")}), ""},
        {"no content", std::nullopt, ""},
        {"not JSON", QStringLiteral("<p>hello</p>"), ""},
        {"marks and links dropped, nothing escaped", pageContent({textBlock("paragraph", "a<b & \"c\"", bold)}),
         "a<b & \"c\"\n"},
        {"headings, quotes and code keep their text",
         pageContent({textBlock("heading", "T"), textBlock("quote", "Q"), textBlock("code", "x = 1")}), "T\nQ\nx = 1\n"},
        {"images and unknown blocks give nothing, dividers a line break",
         pageContent({textBlock("paragraph", "a"), imageBlock("https://a.b/i.png"), textBlock("divider", ""),
                      textBlock("callout", "c"), textBlock("paragraph", "b")}),
         "a\n\nb\n"},
        {"to-do and toggle items get no block", pageContent({textBlock("todo_list", "t"), textBlock("toggle_list", "g")}),
         ""},
        {"a block nested in a list item ends the run",
         pageContent({textBlock("bulleted_list", "a", nullptr, {textBlock("paragraph", "p")}),
                      textBlock("bulleted_list", "b")}),
         "a\np\nb\n"},
        {"a table followed by more blocks than its cells",
         pageContent({tableBlock(1, 1, {tableCell(0, 0, 1, "x")}), textBlock("paragraph", "after")}), "x \nafter\n"},
    };
    for (const Case& c : cases) {
        // The checks do not stop the loop, so the trace is what tells which case a failure belongs
        // to.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(videoDescriptionOf(c.content), QString::fromUtf8(c.text));
        EXPECT_EQ(xhsNoteOf(c.content), QString::fromUtf8(c.text));
    }
}

// A group is a run of neighbouring list items of the same kind; a block that is not a list item
// forms a group by itself.
TEST(PlainTextConversion, ListRunsFormGroupsOfOneKind)
{
    // Turns the groups into their texts, so that the comparison is by content and order and not by
    // node address.
    const auto types = [](const std::vector<std::vector<const Node*>>& groups) {
        std::vector<std::vector<QString>> out;
        for (const auto& group : groups) {
            out.emplace_back();
            for (const Node* node : group)
                out.back().push_back(node->plainText());
        }
        return out;
    };
    // The groups hold plain node pointers, so the document stays in a local that outlives the
    // comparison.
    const PublishDocument document = parseDocumentJson(
        pageContent({textBlock("numbered_list", "1"), textBlock("numbered_list", "2"), textBlock("paragraph", "p"),
                     textBlock("numbered_list", "3"), textBlock("bulleted_list", "4"), textBlock("bulleted_list", "5")}));
    const XhsTextConverter converter;
    using Texts = std::vector<std::vector<QString>>;
    // "3" is numbered like "1" and "2" but starts a new group, because the paragraph between them
    // ended the run. "4" starts another because its kind changes.
    EXPECT_EQ(types(groupListNodes(converter, flattenDocumentNodes(document))),
              (Texts{{"1", "2"}, {"p"}, {"3"}, {"4", "5"}}));
}

// A table that cannot be laid out fails the whole conversion with DocumentConversionError; it is
// not skipped the way an image is.
TEST(PlainTextConversion, ATableThatDoesNotFitEndsTheConversion)
{
    struct Case {
        const char* name;
        Json table;
    };
    // Both damaged cells start as a valid cell and lose one key, so nothing but that key can be
    // the cause of the error.
    Json cellWithoutText = tableCell(0, 0, 1, "x");
    cellWithoutText.erase("children");
    Json cellWithoutRow = tableCell(0, 0, 1, "x");
    cellWithoutRow["data"].erase("rowPosition");
    // A 1×1 grid has row 0 and column 0 alone, so column 1 and row -1 both fall outside. The last
    // case asks for 10^12 cells: the size has to be refused before memory is taken for it, since
    // an allocation error would be of another type and fail the check.
    const Case cases[] = {
        {"no colsLen", tableBlock(1, nullptr, {tableCell(0, 0, 1, "x")})},
        {"rowsLen not a number", tableBlock("2", 1, {tableCell(0, 0, 1, "x")})},
        {"rowsLen with a fraction", tableBlock(1.5, 1, {tableCell(0, 0, 1, "x")})},
        {"a cell outside the grid", tableBlock(1, 1, {tableCell(0, 1, 1, "x")})},
        {"a cell above the grid", tableBlock(1, 1, {tableCell(-1, 0, 1, "x")})},
        {"a cell without a text block", tableBlock(1, 1, {cellWithoutText})},
        {"a cell without a row", tableBlock(1, 1, {cellWithoutRow})},
        {"a grid of a damaged document", tableBlock(1'000'000, 1'000'000, {tableCell(0, 0, 1, "x")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paragraph in front converts well by itself, so the error also shows that no partial
        // text "a" is returned.
        const QString content = pageContent({textBlock("paragraph", "a"), c.table});
        EXPECT_THROW(videoDescriptionOf(content), DocumentConversionError);
        EXPECT_THROW(xhsNoteOf(content), DocumentConversionError);
    }
    // The size 2.0 is accepted where 1.5 above is not. The cells come in reverse order: row 0 is
    // the empty cell, giving " \n", and row 1 gives "x \n".
    EXPECT_EQ(videoDescriptionOf(pageContent({tableBlock(2.0, 1, {tableCell(1, 0, 1, "x"), tableCell(0, 0, 1, "")})})),
              " \nx \n")
        << "a whole number written as a real counts";
}
