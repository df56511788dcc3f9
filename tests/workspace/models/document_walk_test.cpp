// A stored document read leniently and walked in document order, tables
// without their cells, and its plain text.
#include "workspace/models/document_text.h"
#include "workspace/models/document_walk.h"

#include "support/document_blocks.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pageContent;
using mofan::test::tableBlock;
using mofan::test::tableCell;
using mofan::test::textBlock;

namespace {

// Each listed node as its type, or its text when it has one.
std::vector<QString> walkedBlocks(const Nullable<QString>& content)
{
    std::vector<QString> out;
    const PublishDocument document = parseDocumentJson(content);
    // The nodes are pointers into `document`, so it has to outlive this loop; the strings
    // collected are values that can be returned.
    for (const Node* node : flattenDocumentNodes(document))
        out.push_back(node->hasDelta() ? node->plainText() : node->type());
    return out;
}

std::vector<QString> walkTexts(std::initializer_list<const char*> texts)
{
    std::vector<QString> out;
    for (const char* text : texts)
        out.push_back(QString::fromUtf8(text));
    return out;
}

} // namespace

TEST(ParseDocumentJson, WhatDoesNotReadIsAPageWithoutBlocks)
{
    struct Case {
        const char* name;
        Nullable<QString> content;
        int blocks;
    };
    // An empty string and an absent one differ: QString() reads as a page with one empty
    // paragraph, nullopt as a page with none. One child without a type empties the whole page
    // rather than being skipped by itself. In each case there is a root to ask for its child
    // count.
    const Case cases[] = {
        {"no content", std::nullopt, 0},
        {"empty text: one empty paragraph", QString(), 1},
        {"not JSON", QStringLiteral("{not json"), 0},
        {"JSON but no map", QStringLiteral("[1,2]"), 0},
        {"no document", QStringLiteral(R"({"doc":{}})"), 0},
        {"document not a block", QStringLiteral(R"({"document":3})"), 0},
        {"a block without type", QStringLiteral(R"({"document":{"type":"page","children":[{"data":{}}]}})"), 0},
        {"a document", pageContent({textBlock("paragraph", "a"), textBlock("paragraph", "b")}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseDocumentJson(c.content).root().childCount(), c.blocks);
    }
}

TEST(FlattenDocumentNodes, ListsBlocksInDocumentOrderWithoutTableCells)
{
    // A parent comes before its children, and a whole branch before the next sibling: a1x is
    // listed ahead of a2.
    const QString nested = pageContent(
        {textBlock("bulleted_list", "a", nullptr, {textBlock("bulleted_list", "a1", nullptr, {textBlock("paragraph", "a1x")}),
                                                   textBlock("paragraph", "a2")}),
         textBlock("paragraph", "b")});
    EXPECT_EQ(walkedBlocks(nested), walkTexts({"a", "a1", "a1x", "a2", "b"}));

    // One row by two columns takes out 1 * 2 * 2 = 4 nodes after the table, the two cells and the
    // paragraph in each. The table itself stays in the list.
    const QString table = pageContent({textBlock("paragraph", "ab"),
                                       tableBlock(1, 2, {tableCell(0, 0, 100, "x"), tableCell(0, 1, 100, "y")}),
                                       textBlock("paragraph", "cd")});
    EXPECT_EQ(walkedBlocks(table), walkTexts({"ab", "table", "cd"}));

    // Only colsLen × rowsLen × 2 nodes go: a cell that holds a second block
    // leaves the last counted node's place to that block, and what follows stays.
    Json longCell = tableCell(0, 0, 100, "x");
    // The nodes after the table are now the cell, x, extra and next. The count 1 * 1 * 2 = 2
    // removes the cell and x.
    longCell["children"].push_back(textBlock("paragraph", "extra"));
    const QString overflowing =
        pageContent({tableBlock(1, 1, {longCell}), textBlock("paragraph", "next")});
    EXPECT_EQ(walkedBlocks(overflowing), walkTexts({"table", "extra", "next"}));
}

TEST(FlattenDocumentNodes, ATableThatCannotBeMeasuredLeavesEveryCellIn)
{
    // The first table has both its counts, yet its cell stays in as well: the second one, which
    // has no colsLen, stops the removal for both.
    const QString content = pageContent({tableBlock(1, 1, {tableCell(0, 0, 100, "x")}),
                                         tableBlock(1, nullptr, {tableCell(0, 0, 100, "y")})});
    EXPECT_EQ(walkedBlocks(content), walkTexts({"table", "table/cell", "x", "table", "table/cell", "y"}));

    // A range past the end stops the taking out there: the later table is
    // measured past the end, the earlier one is never reached.
    const QString pastTheEnd = pageContent({tableBlock(1, 1, {tableCell(0, 0, 100, "x")}),
                                            tableBlock(2, 2, {tableCell(0, 0, 100, "y")})});
    // The list has six nodes and the second table is the fourth. It claims 2 * 2 * 2 = 8 nodes
    // after itself where only two follow.
    EXPECT_EQ(walkedBlocks(pastTheEnd), walkTexts({"table", "table/cell", "x", "table", "table/cell", "y"}));

    EXPECT_EQ(walkedBlocks(pageContent({tableBlock(0, 5, {}), textBlock("paragraph", "z")})),
              walkTexts({"table", "z"}))
        << "an empty range takes nothing";
}

TEST(FlattenDocumentNodes, AnEmptyDocumentHasNoBlocks)
{
    // A page whose single block is an empty text lists nothing, whether that block is a paragraph
    // or a heading. Two empty paragraphs are no longer an empty document and are both listed.
    EXPECT_TRUE(walkedBlocks(QString()).empty());
    EXPECT_TRUE(walkedBlocks(pageContent({textBlock("paragraph", "")})).empty());
    EXPECT_TRUE(walkedBlocks(pageContent({textBlock("heading", "")})).empty());
    EXPECT_EQ(walkedBlocks(pageContent({textBlock("paragraph", ""), textBlock("paragraph", "")})).size(), 2u);
    EXPECT_EQ(walkedBlocks(pageContent({test::imageBlock("https://a.b/c.png")})), walkTexts({"image"}))
        << "an image alone is not empty";
}

TEST(DocumentPlainText, JoinsTheTextsOfTheListedBlocks)
{
    struct Case {
        const char* name;
        Nullable<QString> content;
        const char* text;
    };
    // Texts are joined with no separator, so "ab" and "cd" around a table give "abcd". Images and
    // dividers add nothing, and content that does not read gives an empty text.
    const Case cases[] = {
        {"paragraph, table, paragraph",
         pageContent({textBlock("paragraph", "ab"), tableBlock(1, 1, {tableCell(0, 0, 100, "x")}),
                      textBlock("paragraph", "cd")}),
         "abcd"},
        {"a table without colsLen keeps its cells",
         pageContent({textBlock("paragraph", "ab"), tableBlock(1, nullptr, {tableCell(0, 0, 100, "x")}),
                      textBlock("paragraph", "cd")}),
         "abxcd"},
        {"nested blocks and images", pageContent({textBlock("numbered_list", "1", nullptr, {textBlock("paragraph", "2")}),
                                                  test::imageBlock("u"), textBlock("divider", "")}),
         "12"},
        {"empty text", QString(), ""},
        {"no content", std::nullopt, ""},
        {"not JSON", QStringLiteral("plain words"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(documentPlainText(c.content), QString::fromUtf8(c.text));
        // The limit is far above the length of these texts, so the start has to equal the whole.
        EXPECT_EQ(documentPlainTextStart(c.content, 100000), QString::fromUtf8(c.text)) << "the start of a short text";
    }
}

TEST(DocumentPlainText, ItsStartIsAPrefixHoldingAtLeastTheLimit)
{
    std::vector<Json> blocks;
    for (int i = 0; i < 2000; ++i)
        blocks.push_back(textBlock("paragraph", "段落" + std::to_string(i)));
    const Nullable<QString> content = pageContent(blocks);
    const QString whole = documentPlainText(content);
    // The whole text has 30 + 360 + 4500 + 6000 = 10890 characters, so the limit of 100000 is the
    // case where the start can hold no more than everything; std::min lowers the expected size for
    // it.
    for (const qsizetype limit : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(256), qsizetype(100000)}) {
        SCOPED_TRACE(limit);
        const QString start = documentPlainTextStart(content, limit);
        EXPECT_TRUE(whole.startsWith(start));
        EXPECT_GE(start.size(), std::min(limit, whole.size()));
    }
    // A quarter of 10890 is 2722, so a start for 256 that had read the whole document would fail
    // here.
    EXPECT_LT(documentPlainTextStart(content, 256).size(), whole.size() / 4) << "reads no further than it needs";
    EXPECT_EQ(documentPlainTextStart(std::nullopt, 10), "");
    EXPECT_EQ(documentPlainTextStart(QStringLiteral("plain words"), 10), "");
    // Read from the top, the line stops before a block it never needed.
    const Nullable<QString> brokenLater = pageContent({textBlock("paragraph", "开头的话"), Json{{"type", 5}}});
    // The limit of 2 does not cut the block: its four characters come back whole.
    EXPECT_EQ(documentPlainTextStart(brokenLater, 2), "开头的话");
    EXPECT_EQ(documentPlainText(brokenLater), "") << "the whole reading still refuses it";
}

TEST(WholeNumberIn, IntegersAndRealsWithoutAFraction)
{
    EXPECT_EQ(wholeNumberIn(Json(3)), 3);
    EXPECT_EQ(wholeNumberIn(Json(-2)), -2);
    EXPECT_EQ(wholeNumberIn(Json(4.0)), 4);
    EXPECT_EQ(wholeNumberIn(Json(4.5)), std::nullopt);
    EXPECT_EQ(wholeNumberIn(Json("3")), std::nullopt);
    EXPECT_EQ(wholeNumberIn(Json(nullptr)), std::nullopt);
    // 1e300 has no fraction but lies far outside the range of any built-in integer. The value on
    // the next line, 18446744073709551615, is an integer and is refused as well, being above the
    // signed 64-bit maximum.
    EXPECT_EQ(wholeNumberIn(Json(1e300)), std::nullopt);
    EXPECT_EQ(wholeNumberIn(Json(std::uint64_t(-1))), std::nullopt);
}

TEST(BlockPlainText, ReadsTheStoredTextAsTheEditorDoes)
{
    // The second list mixes in a bare number, an insert that is not text, a retain, a delete and
    // an empty insert; the third has no entries.
    const char* const deltas[] = {
        R"([{"insert":"a"},{"insert":"中😀","attributes":{"bold":true}}])",
        R"([3,{"insert":5},{"retain":2},{"insert":"b"},{"delete":1},{"insert":""}])",
        R"([])",
    };
    for (const char* delta : deltas) {
        SCOPED_TRACE(delta);
        const QString content = QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":)")
            + QString::fromUtf8(delta) + QStringLiteral("}}]}}");
        const EditorDocument document = readEditorDocumentText(content.toStdString());
        const Node& block = *document.root().firstChild();
        // The expected value is what the editor's own node reports, not a literal, so the two
        // readings are held together even for odd entries.
        EXPECT_EQ(blockPlainText(block), block.plainText());
    }
    // A delta that is a string instead of a list counts as no text.
    const Node noText(QStringLiteral("image"), Json{{"delta", "text"}});
    EXPECT_EQ(blockPlainText(noText), QString());
}
