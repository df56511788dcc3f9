/*
 * Checks path and selection arithmetic, the place a new block gets for a given selection, and the
 * deletion of ranges that cross nested blocks and tables. The tests work on the document model and
 * the editor state directly, without key input. The path and insertion tests use six short
 * paragraphs, one with children, and the deletion test reads a page with a list and a table from
 * JSON. Some ranges run backward on purpose, because callers may pass them in either direction.
 */
#include "platform/editor/commands/delete_selection.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/insert_path.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

std::unique_ptr<Node> paragraphNode(const QString& text)
{
    return Node::paragraph(Delta().insert(text));
}

// Paragraphs "p0".."p5" at the top level; [3] has two nested children.
Document sampleDocument()
{
    Document document;
    for (int i = 0; i < 6; ++i)
        document.root().appendChild(paragraphNode(QStringLiteral("p%1").arg(i)));
    // Paths are child indexes from the root, so c0 ends up at {3, 0} and c1 at {3, 1}.
    document.nodeAtPath({3})->appendChild(paragraphNode(QStringLiteral("c0")));
    document.nodeAtPath({3})->appendChild(paragraphNode(QStringLiteral("c1")));
    return document;
}

} // namespace

TEST(EditorSelection, PositionsAndPaths)
{
    // A block sorts before its own children; otherwise the first differing index decides, so {2}
    // comes after {1, 5} although it is shorter.
    EXPECT_EQ(comparePaths({1}, {1, 0}), -1);
    EXPECT_EQ(comparePaths({2}, {1, 5}), 1);
    EXPECT_EQ(comparePaths({1, 2}, {1, 2}), 0);
    EXPECT_EQ(pathNext({1, 2}), (Path{1, 3}));
    // The first sibling has none before it, so the index stays at 0 and does not become -1.
    EXPECT_EQ(pathPrevious({0}), (Path{0}));
    EXPECT_EQ(pathParent({1, 2}), (Path{1}));
    // Starts at offset 2 in {3, 1} and ends at offset 4 in {1}, so the start lies later in the
    // document than the end.
    const Selection backward{{{3, 1}, 2}, {{1}, 4}};
    EXPECT_TRUE(backward.isBackward());
    EXPECT_EQ(backward.normalized(), (Selection{{{1}, 4}, {{3, 1}, 2}}));
    EXPECT_EQ(backward.toString(),
              QStringLiteral("Selection(start: Position(path: [3, 1], offset: 2), end: Position(path: [1], offset: 4))"));
    EXPECT_EQ(Selection::fromJson(backward.toJson()), backward);
    EXPECT_EQ(backward.toJson().dump(), R"({"start":{"path":[3,1],"offset":2},"end":{"path":[1],"offset":4}})");

    const Document document = sampleDocument();
    QStringList touched;
    // The nodes come in document order even for a backward selection, with a parent before its
    // children. p4 is left out because the range stops at {3, 1}, which is c1.
    for (const Node* node : document.nodesInSelection(backward))
        touched << node->plainText();
    EXPECT_EQ(touched.join(','), QStringLiteral("p1,p2,p3,c0,c1"));
    // The outer blocks are cut at the offsets and the ones between are taken whole: "p1" from
    // offset 1 gives "1", and "c0" up to offset 1 gives "c".
    EXPECT_EQ(document.plainTextInSelection(Selection{{{1}, 1}, {{3, 0}, 1}}), QStringLiteral("1\np2\np3\nc"));
}

TEST(EditorSelection, InsertPathForNewBlock)
{
    // A caret in a top-level block gives that block's own index, so {3} stays {3} and the new
    // block pushes it down. A caret in a nested block gives the place after its top-level
    // ancestor, so {3, 1} becomes {4}. A range goes after the top-level block holding its end,
    // even when it lies within one block. No selection or an empty path gives {0}.
    const std::vector<std::pair<std::optional<Selection>, Path>> cases = {
        {std::nullopt, {0}},
        {Selection::collapsed({{3}, 1}), {3}},
        {Selection::collapsed({{3, 1}, 0}), {4}},
        {Selection::collapsed({{}, 0}), {0}},
        {Selection{{{2}, 0}, {{5}, 1}}, {6}},
        {Selection{{{5}, 1}, {{2}, 0}}, {6}},      // a backward range ends in [5] once normalised
        {Selection{{{1}, 0}, {{3, 1}, 1}}, {4}},
        {Selection::single({3}, 0, 2), {4}},
    };
    for (const auto& [selection, path] : cases)
        EXPECT_EQ(insertPathForSelection(selection), path) << (selection ? selection->toString().toStdString() : "none");

    EditorState state(sampleDocument());
    const Selection caret = Selection::collapsed({{3, 1}, 1});
    state.setSelection(caret);
    EXPECT_EQ(insertPathForNewBlock(state, Node::create("ai_assistant")), (Path{4}));
    EXPECT_EQ(state.getNodeAtPath({4})->type(), QStringLiteral("ai_assistant"));
    // The new block lands at {4}, behind the block that holds the caret, so no index in {3, 1}
    // shifts.
    EXPECT_EQ(state.selection(), caret);
    EXPECT_TRUE(state.canUndo());

    EditorState none(sampleDocument());
    insertPathForNewBlock(none, Node::create("ai_image_generator"));
    EXPECT_EQ(none.getNodeAtPath({0})->type(), QStringLiteral("ai_image_generator"));
}

TEST(EditorSelection, DeletingASelection)
{
    struct Case {
        const char* name;
        Selection selection;
        std::string expected;
        Selection caret;
    };
    // "Hello" is at {0}, the list item at {1} with its child at {1, 0}, the table at {2} and
    // "tail" at {3}. Text in a cell lies one level below the cell, so "two" is at {2, 1, 0}.
    const char* const text = R"({"document":{"type":"page","children":[
        {"type":"paragraph","data":{"delta":[{"insert":"Hello","attributes":{"bold":true}}]}},
        {"type":"bulleted_list","data":{"delta":[{"insert":"item"}]},"children":[{"type":"paragraph","data":{"delta":[{"insert":"sub"}]}}]},
        {"type":"table","data":{"colsLen":1,"rowsLen":2},"children":[
          {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"one"}]}}]},
          {"type":"table/cell","data":{"colPosition":0,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"two"}]}}]}]},
        {"type":"paragraph","data":{"delta":[{"insert":"tail"}]}}]}})";
    // Each argument is the delta list of one cell, so "[]" stands for a cell that lost its text
    // but is still in the table.
    const auto cells = [](const char* one, const char* two) {
        return std::string(R"({"type":"table","children":[{"type":"table/cell","children":[{"type":"paragraph","data":{"delta":)") + one
            + R"(}}],"data":{"colPosition":0,"rowPosition":0}},{"type":"table/cell","children":[{"type":"paragraph","data":{"delta":)" + two
            + R"(}}],"data":{"colPosition":0,"rowPosition":1}}],"data":{"colsLen":1,"rowsLen":2}})";
    };
    const std::string list = R"({"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"sub"}]}}],"data":{"delta":[{"insert":"item"}]}})";
    // The text before the range joins the text after it, each part keeping its own formatting:
    // bold "Hel" and plain "il" remain from "Hello" and "tail". Table cells are emptied but not
    // removed, which keeps them in step with rowsLen, and a rest such as "wo" stays in its cell.
    // Other blocks inside the range disappear. From parent to child, "it" and "ub" make "itub" and
    // the child is gone. The caret ends at the earlier end of the range.
    const std::vector<Case> cases = {
        {"inside one block", Selection::single({0}, 1, 4),
         R"({"type":"paragraph","data":{"delta":[{"insert":"Ho","attributes":{"bold":true}}]}},)" + list + "," + cells(R"([{"insert":"one"}])", R"([{"insert":"two"}])") + R"(,{"type":"paragraph","data":{"delta":[{"insert":"tail"}]}})",
         Selection::collapsed({{0}, 1})},
        {"from a paragraph into a table cell", Selection{{{0}, 2}, {{2, 1, 0}, 1}},
         R"({"type":"paragraph","data":{"delta":[{"insert":"He","attributes":{"bold":true}}]}},)" + cells("[]", R"([{"insert":"wo"}])") + R"(,{"type":"paragraph","data":{"delta":[{"insert":"tail"}]}})",
         Selection::collapsed({{0}, 2})},
        {"across a table into the next paragraph", Selection{{{3}, 2}, {{0}, 3}},
         R"({"type":"paragraph","data":{"delta":[{"insert":"Hel","attributes":{"bold":true}},{"insert":"il"}]}},)" + cells("[]", "[]"),
         Selection::collapsed({{0}, 3})},
        {"from a parent into its child", Selection{{{1}, 2}, {{1, 0}, 1}},
         R"({"type":"paragraph","data":{"delta":[{"insert":"Hello","attributes":{"bold":true}}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"itub"}]}},)" + cells(R"([{"insert":"one"}])", R"([{"insert":"two"}])") + R"(,{"type":"paragraph","data":{"delta":[{"insert":"tail"}]}})",
         Selection::collapsed({{1}, 2})},
    };
    for (const auto& c : cases) {
        EditorState state(readEditorDocumentText(text));
        // Taken from the written form, because the input text orders its fields differently and
        // would not compare equal.
        const std::string before = writeEditorDocument(state.document()).dump();
        ASSERT_TRUE(deleteSelection(state, c.selection)) << c.name;
        EXPECT_EQ(writeEditorDocument(state.document()).dump(),
                  R"({"document":{"type":"page","children":[)" + c.expected + "]}}")
            << c.name;
        EXPECT_EQ(state.selection(), c.caret) << c.name;
        // One undo has to restore text, formatting and removed blocks together, so a deletion must
        // be a single step in the history.
        state.undo();
        EXPECT_EQ(writeEditorDocument(state.document()).dump(), before) << c.name;
    }
    EditorState state(readEditorDocumentText(text));
    // A caret covers no text: the call reports false and leaves no empty step to undo.
    EXPECT_FALSE(deleteSelection(state, Selection::collapsed({{0}, 1})));
    EXPECT_FALSE(state.canUndo());
}
