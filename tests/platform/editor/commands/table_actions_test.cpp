/*
 * Checks tables kept as a flat list of cell nodes, where a cell carries its own column and row and
 * the table node carries the two lengths. The tests build tables from texts or from JSON, run the
 * table actions through an EditorState, and read the outcome back through cellList or as dumped
 * JSON. An action may change the tree under a reference, so the tests look the table up again by
 * its path afterwards. The lengths and the cell positions have to agree at every step, which the
 * validity checks confirm.
 */
#include "platform/editor/commands/table_actions.h"
#include "platform/editor/model/block_shapes.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// The caller owns the returned node. The tests that dereference the result inside a call rely on
// the temporary living until the end of that full expression.
std::unique_ptr<Node> tableFromJson(const std::string& text)
{
    return Node::fromJson(Json::parse(text));
}

// "c,r:text" for every cell in child order.
QString cellList(const Node& table)
{
    QStringList cells;
    // Both positions are dereferenced without a check, so a cell must carry colPosition and
    // rowPosition. A cell with no child prints "-", while one whose first child is empty prints
    // nothing after the colon; an expected "1,0:" therefore also proves that the cell got a child.
    for (const auto& cell : table.children()) {
        cells << QStringLiteral("%1,%2:%3")
                     .arg(*TableNode::cellColumn(*cell))
                     .arg(*TableNode::cellRow(*cell))
                     .arg(cell->firstChild() ? cell->firstChild()->plainText() : QStringLiteral("-"));
    }
    return cells.join(' ');
}

} // namespace

TEST(EditorTable, CreationGoesColumnByColumn)
{
    // Compared as text, so the order of the keys counts as much as the values. Row varies fastest:
    // 0,0 then 0,1 then 1,0 then 1,1.
    EXPECT_EQ(TableNode::empty(2, 2)->toJson().dump(),
              R"({"type":"table","children":[)"
              R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":0,"rowPosition":0}},)"
              R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":0,"rowPosition":1}},)"
              R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":0}},)"
              R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":1}}],)"
              R"("data":{"colsLen":2,"rowsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}})");
    // The outer list holds columns, not rows: "a", "b", "c" fill column 0 from row 0 to 2, and "d"
    // starts column 1.
    const auto table = TableNode::fromTexts({{"a", "b", "c"}, {"d", "e", "f"}});
    EXPECT_EQ(cellList(*table), QStringLiteral("0,0:a 0,1:b 0,2:c 1,0:d 1,1:e 1,2:f"));
    EXPECT_TRUE(TableNode::isValid(*table));
}

TEST(EditorTable, ShapeTest)
{
    // The cells have no children, so the accepted cases below also show that the shape test does
    // not ask for cell content.
    const auto cell = [](int c, int r) {
        return QStringLiteral(R"({"type":"table/cell","data":{"colPosition":%1,"rowPosition":%2}})").arg(c).arg(r).toStdString();
    };
    const auto table = [](const std::string& data, const std::vector<std::string>& cells) {
        std::string children;
        for (const auto& c : cells)
            children += (children.empty() ? "" : ",") + c;
        // With no cells the "children" key is left out altogether instead of being written as an
        // empty array.
        return R"({"type":"table","data":)" + data + (cells.empty() ? "" : R"(,"children":[)" + children + "]") + "}";
    };
    const std::string lens = R"({"colsLen":2,"rowsLen":1})";
    // A 2 by 1 table needs exactly the pairs 0,0 and 1,0, in whatever order. Counting cells is not
    // enough: 0,0 twice gives the right count but leaves 1,0 uncovered. A length written as 2.0
    // still passes, while a missing length or lengths of zero fail.
    const std::vector<std::pair<std::string, bool>> cases = {
        {table(lens, {cell(1, 0), cell(0, 0)}), true},
        {table(R"({"colsLen":2.0,"rowsLen":1})", {cell(0, 0), cell(1, 0)}), true},
        {table(lens, {cell(0, 0), cell(0, 0)}), false},            // a pair repeated, one missing
        {table(lens, {cell(0, 0), cell(2, 0)}), false},            // a pair outside the table
        {table(lens, {cell(0, 0)}), false},                        // too few cells
        {table(lens, {cell(0, 0), cell(1, 0), cell(1, 0)}), false}, // too many
        {table(R"({"colsLen":2})", {cell(0, 0), cell(1, 0)}), false},
        {table(lens, {}), false},
        {table(R"({"colsLen":0,"rowsLen":0})", {}), false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(passesStandardShapeTest(*tableFromJson(text)), valid) << text;
    // A table without data has no lengths to check against, and a cell needs its row as well as
    // its column.
    EXPECT_FALSE(passesStandardShapeTest(*tableFromJson(R"({"type":"table"})")));
    EXPECT_FALSE(passesStandardShapeTest(*tableFromJson(R"({"type":"table/cell","data":{"colPosition":0}})")));
}

TEST(EditorTable, RowAndColumnOperations)
{
    struct Case {
        const char* name;
        std::function<void(EditorState&, const Node&)> run;
        const char* cells;
        int columns;
        int rows;
    };
    using D = TableDirection;
    // Each case starts with a and b in column 0 and c and d in column 1. Adding or duplicating
    // renumbers the later cells where they stand and appends the new ones, so child order stops
    // following the columns: a column added before 1 turns c from 1,0 into 2,0, and the new 1,0
    // comes last. Adding at an index equal to the length, as with row 2, appends. An index past
    // the end leaves the table as it was.
    const std::vector<Case> cases = {
        {"add column before 1", [](EditorState& s, const Node& t) { TableActions::add(s, t, 1, D::col); },
         "0,0:a 0,1:b 2,0:c 2,1:d 1,0: 1,1:", 3, 2},
        {"add row after the last", [](EditorState& s, const Node& t) { TableActions::add(s, t, 2, D::row); },
         "0,0:a 0,1:b 1,0:c 1,1:d 0,2: 1,2:", 2, 3},
        {"remove row 0", [](EditorState& s, const Node& t) { TableActions::remove(s, t, 0, D::row); },
         "0,0:b 1,0:d", 2, 1},
        {"duplicate column 0", [](EditorState& s, const Node& t) { TableActions::duplicate(s, t, 0, D::col); },
         "0,0:a 0,1:b 2,0:c 2,1:d 1,0:a 1,1:b", 3, 2},
        {"clear row 1", [](EditorState& s, const Node& t) { TableActions::clear(s, t, 1, D::row); },
         "0,0:a 0,1: 1,0:c 1,1:", 2, 2},
        {"index outside the table", [](EditorState& s, const Node& t) { TableActions::remove(s, t, 5, D::col); },
         "0,0:a 0,1:b 1,0:c 1,1:d", 2, 2},
    };
    for (const auto& c : cases) {
        Document document;
        document.root().appendChild(TableNode::fromTexts({{"a", "b"}, {"c", "d"}}));
        EditorState state(std::move(document));
        const std::string before = writeEditorDocument(state.document()).dump();
        c.run(state, *state.getNodeAtPath({0}));
        // Fetched after the run rather than reused, because the action may have replaced the node.
        const Node& table = *state.getNodeAtPath({0});
        EXPECT_EQ(cellList(table), QString::fromUtf8(c.cells)) << c.name;
        EXPECT_EQ(TableNode::columnCount(table), c.columns) << c.name;
        EXPECT_EQ(TableNode::rowCount(table), c.rows) << c.name;
        // Catches lengths that were not updated together with the cells.
        EXPECT_TRUE(TableNode::isValid(table)) << c.name;
        // An action that changes nothing need not leave an undo step. Where there is one, a single
        // undo must restore the whole document, renumbered positions included.
        if (state.canUndo()) {
            state.undo();
            EXPECT_EQ(writeEditorDocument(state.document()).dump(), before) << c.name;
        }
    }
}

TEST(EditorTable, BackgroundsSizesAndRemovingTheLastLine)
{
    Document document;
    document.root().appendChild(TableNode::fromTexts({{"a", "b"}, {"c", "d"}}));
    EditorState state(std::move(document));
    // A row has no node of its own, so its colour is stored on the cells of that row: 0,1 and 1,1
    // get it and 0,0 does not.
    TableActions::setBackgroundColor(state, *state.getNodeAtPath({0}), 1, "them_color_tint3", TableDirection::row);
    const Node& table = *state.getNodeAtPath({0});
    EXPECT_EQ(TableNode::cellAt(table, 0, 1)->attribute("rowBackgroundColor"), "them_color_tint3");
    EXPECT_EQ(TableNode::cellAt(table, 1, 1)->attribute("rowBackgroundColor"), "them_color_tint3");
    EXPECT_TRUE(TableNode::cellAt(table, 0, 0)->attribute("rowBackgroundColor").is_null());

    // A new column keeps the row colours.
    TableActions::add(state, *state.getNodeAtPath({0}), 2, TableDirection::col);
    // Index 2 equals the old column count, so the new column comes last and its cell in row 1 must
    // have received the colour on creation.
    EXPECT_EQ(TableNode::cellAt(*state.getNodeAtPath({0}), 2, 1)->attribute("rowBackgroundColor"), "them_color_tint3");

    // Sizes: from column 0 of the row and row 0 of the column, else the defaults.
    auto sized = Node::fromJson(Json::parse(R"({"type":"table","data":{"colsLen":2,"rowsLen":2,"colDefaultWidth":150,"rowDefaultHeight":30},"children":[
        {"type":"table/cell","data":{"colPosition":0,"rowPosition":0,"height":55}},
        {"type":"table/cell","data":{"colPosition":1,"rowPosition":0,"width":99.5}},
        {"type":"table/cell","data":{"colPosition":0,"rowPosition":1}},
        {"type":"table/cell","data":{"colPosition":1,"rowPosition":1,"height":70,"width":10}}]})"));
    TableNode::fillCellSizes(*sized);
    QStringList sizes;
    for (const auto& cell : sized->children())
        sizes << QString::fromStdString(cell->attribute("width").dump() + "x" + cell->attribute("height").dump());
    // Cell 1,0 has no height and takes 55 from cell 0,0, the column 0 cell of its row. Cell 1,1
    // keeps its own 10 and 70, although row 0 of its column says 99.5 and its row would fall back
    // to 30.
    EXPECT_EQ(sizes.join(' '), QStringLiteral("150x55 99.5x55 150x30 10x70"));

    // Removing the only remaining row removes the table.
    Document single;
    // Two columns with one row, so row 0 is also the last row. The paragraph after the table shows
    // that nothing else goes with it.
    single.root().appendChild(TableNode::fromTexts({{"a"}, {"b"}}));
    single.root().appendChild(Node::paragraph());
    EditorState singleState(std::move(single));
    TableActions::remove(singleState, *singleState.getNodeAtPath({0}), 0, TableDirection::row);
    EXPECT_EQ(writeEditorDocument(singleState.document()).dump(),
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})");
}
