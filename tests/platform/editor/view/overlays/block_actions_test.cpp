// The block action bar beside the block under the pointer, as the block's
// builder allows, kept while its state asks; and the handles of table rows
// and columns that call the table menu builder.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/block_action_host.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/standard_block_builders.h"
#include "platform/editor/view/table_block_component.h"

namespace mofan {
namespace {

// Opens a paragraph, a heading and a second paragraph, with the paragraph builder's two action
// hooks replaced: one refuses a bar by the block's text, the other builds a plain widget and
// records the context it was given. Tests move the pointer, then compare what the host reports
// with the nodes and component geometry of the same document.
class BlockActionsTest : public test::EditorViewTest {
protected:
    void SetUp() override
    {
        // The builders are changed here, before open() takes them by move; the hooks have to be in
        // place when the document's components are made.
        BlockComponentBuilders builders = standardBlockComponentBuilders();
        auto& paragraph = *builders.at(QStringLiteral("paragraph"));
        paragraph.showActions = [](const Node& node) { return node.plainText() != u"no bar"; };
        // Each call appends to contexts, so its size counts how often a bar was built. The lambda
        // captures the fixture, which therefore has to outlive the editor's use of the builders.
        paragraph.actionBuilder = [this](const BlockComponentContext& context, QWidget* parent) {
            contexts.push_back(context);
            auto* bar = new QWidget(parent);
            bar->setFixedSize(44, 24);
            return bar;
        };
        open(test::paragraphJson("with a bar") + "," + test::blockJson("heading", test::insertJson("Title"), R"(,"level":2)")
                 + "," + test::paragraphJson("no bar"),
             std::nullopt, {600, 400}, std::move(builders));
        // A margin wide enough for the bar.
        EditorStyle style;
        // QMarginsF takes left, top, right, bottom: 60 on the left leaves 16 to spare beside the
        // 44 wide bar.
        style.padding = QMarginsF(60, 12, 24, 12);
        editor->setEditorStyle(style);
        overlays = new EditorOverlays(*editor, {});
    }

    // Aims at the caret position after the block's first character, so the block needs some text.
    // No button is held, which makes it a hover and not a drag.
    void hover(const Path& path) { sendMouse(QEvent::MouseMove, caretPoint(path, 1), Qt::NoButton); }
    void leaveEditor() { test::pointerLeaves(editor); }
    BlockActionHost& host() const { return overlays->blockActions(); }

    EditorOverlays* overlays = nullptr;
    std::vector<BlockComponentContext> contexts;
};

TEST_F(BlockActionsTest, TheBarShowsBesideTheHoveredBlockWhenItsBuilderAllows)
{
    hover({0});
    ASSERT_NE(host().bar(), nullptr);
    EXPECT_TRUE(host().bar()->isVisible());
    // Compares addresses: the host has to point at the document's own node, not at an equal one.
    EXPECT_EQ(host().barNode(), &node({0}));
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts[0].node, &node({0}));
    EXPECT_EQ(contexts[0].actionState, &host().state());
    // In the margin at the block's start, level with its top.
    const QRect block = component({0})->geometry();
    // QRect::right() is the last pixel inside, so adding 1 gives the first one past the bar. With
    // a block starting at x 60, a 44 wide bar covers 16 to 59.
    EXPECT_EQ(host().bar()->geometry().right() + 1, block.left());
    EXPECT_EQ(host().bar()->y(), block.top());

    // Two ways to have no bar: the heading's builder was left as the standard one, and the last
    // paragraph is refused by showActions. Moving there from block 0 also has to take the first
    // bar away.
    for (const Path& path : {Path{1}, Path{2}}) {
        hover(path);
        EXPECT_EQ(host().bar(), nullptr);
        EXPECT_FALSE(host().state().isShown());
    }
    // The loop ends without a bar, so one has to be shown again before leaving can be seen to
    // remove it.
    hover({0});
    leaveEditor();
    EXPECT_EQ(host().bar(), nullptr);
}

TEST_F(BlockActionsTest, AMoveOverABlockAsTheWindowDeliversItShowsTheBar)
{
    // The window gives a move to the innermost widget under the pointer; Qt
    // drops a move without buttons at a widget that does not track the mouse.
    const QPoint point = caretPoint({0}, 1);
    QWidget* under = editor->viewport()->childAt(point);
    ASSERT_NE(under, nullptr);
    // If the point lay on the bare viewport, the event would reach it directly and the way through
    // a block's own widget would go untested.
    ASSERT_NE(under, editor->viewport());
    const QPoint local = under->mapFrom(editor->viewport(), point);
    // A mouse event carries its position in the receiver's coordinates, so the viewport point is
    // mapped into the child first.
    QMouseEvent move(QEvent::MouseMove, local, under->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sending through QApplication applies its rules for moves, including the tracking check and
    // passing the event on to parents; calling a handler directly would skip them.
    QApplication::sendEvent(under, &move);
    EXPECT_EQ(host().barNode(), &node({0}));
}

TEST_F(BlockActionsTest, InRightToLeftLayoutTheBarSitsInTheRightMargin)
{
    EditorStyle style;
    // The wide margin moves to the right side, where a block starts in right-to-left layout.
    style.padding = QMarginsF(24, 12, 60, 12);
    editor->setEditorStyle(style);
    editor->setLayoutDirection(Qt::RightToLeft);
    hover({0});
    ASSERT_NE(host().bar(), nullptr);
    const QRect block = component({0})->geometry();
    // The mirror of the left-to-right case: the bar's first pixel is the one just past the block's
    // last.
    EXPECT_EQ(host().bar()->x(), block.right() + 1);
    EXPECT_LE(host().bar()->geometry().right(), editor->viewport()->width());
}

TEST_F(BlockActionsTest, AKeptBarStaysUntilLetGo)
{
    hover({0});
    // Has to come before the pointer leaves, since leaving removes a bar that is not kept.
    host().state().setKeepShown(true);
    leaveEditor();
    // The heading gets no bar of its own, yet hovering it must not take away the kept one.
    hover({1});
    EXPECT_EQ(host().barNode(), &node({0}));
    // The pointer is over the heading by now, so nothing else holds the bar and it goes at once,
    // without another mouse event.
    host().state().setKeepShown(false);
    EXPECT_EQ(host().bar(), nullptr);

    // Let go while the pointer is still over the block: the bar stays.
    hover({0});
    host().state().setKeepShown(true);
    host().state().setKeepShown(false);
    EXPECT_EQ(host().barNode(), &node({0}));
}

TEST_F(BlockActionsTest, TheBarGoesWithItsBlock)
{
    hover({0});
    Transaction transaction;
    // No mouse event follows the hover, so the bar has to go because of the document change alone.
    transaction.deleteNode(node({0}));
    state->apply(std::move(transaction));
    EXPECT_EQ(host().bar(), nullptr);
}

// Opens a table of two columns and three rows whose menu builder returns an 18 by 18 widget and
// records its context. The order of contexts is therefore the order in which handles were built,
// and tests use it to pick one handle's callbacks by index.
class TableHandlesTest : public test::EditorViewTest {
protected:
    void SetUp() override
    {
        BlockComponentBuilders builders = standardBlockComponentBuilders();
        builders.at(QStringLiteral("table"))->tableMenuBuilder = [this](const TableMenuContext& context, QWidget* parent) {
            contexts.push_back(context);
            auto* handle = new QWidget(parent);
            handle->setFixedSize(18, 18);
            return handle;
        };
        std::string cells;
        // Columns run in the outer loop, so the cell at column c and row r is child c * 3 + r;
        // column 1, row 2 is child 5. The geometry checks rely on this order.
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < 3; ++r) {
                cells += std::string(cells.empty() ? "" : ",") + R"({"type":"table/cell","data":{"colPosition":)"
                    + std::to_string(c) + R"(,"rowPosition":)" + std::to_string(r) + R"(},"children":[)"
                    + test::paragraphJson("c" + std::to_string(c) + "r" + std::to_string(r)) + "]}";
            }
        }
        open(R"({"type":"table","data":{"colsLen":2,"rowsLen":3},"children":[)" + cells + "]}", std::nullopt,
             {600, 400}, std::move(builders));
    }

    // The cast is unchecked and holds only while block 0 is a table. The component is looked up on
    // each call, so a replaced one is not kept by mistake.
    TableBlockComponent& table() const { return *static_cast<TableBlockComponent*>(component({0})); }
    // True only if no handle of either direction is hidden. A false result means at least one is
    // hidden, and a table without handles would give true, so the counts are checked elsewhere.
    bool handlesShown() const
    {
        for (const auto direction : {TableDirection::row, TableDirection::col}) {
            for (QWidget* handle : table().handles(direction)) {
                if (!handle->isVisible())
                    return false;
            }
        }
        return true;
    }

    std::vector<TableMenuContext> contexts;
};

TEST_F(TableHandlesTest, EveryRowAndColumnHasAHandleForTheMenuBuilder)
{
    const auto columns = table().handles(TableDirection::col);
    const auto rows = table().handles(TableDirection::row);
    ASSERT_EQ(columns.size(), 2u);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(contexts.size(), 5u);
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        // Columns are built before rows: entries 0 and 1 are columns 0 and 1, and entries 2 to 4
        // are rows 0 to 2, hence i - 2 for a row's position.
        const bool column = i < 2;
        EXPECT_EQ(contexts[i].table, &node({0}));
        EXPECT_EQ(contexts[i].state, state.get());
        EXPECT_EQ(contexts[i].direction, column ? TableDirection::col : TableDirection::row);
        EXPECT_EQ(contexts[i].position, static_cast<int>(column ? i : i - 2));
    }
    // Column handles sit on the grid's top edge over their columns, row
    // handles on its start edge beside their rows, none cut off.
    const QRectF grid = table().gridRect();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QRect box = columns[c]->geometry();
        // QRect::center() rounds down for an even size: an 18 high box centred on an edge at y 9
        // spans 0 to 17 and reports 8, one less than the edge.
        EXPECT_EQ(box.center().y(), qRound(grid.top()) - 1);
        EXPECT_TRUE(table().rect().contains(box));
        // Child c * 3 is the top cell of column c, because each column contributes three cells in
        // a row.
        EXPECT_EQ(component({0, static_cast<int>(c * 3)})->geometry().center().x(), box.center().x()) << c;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QRect box = rows[r]->geometry();
        EXPECT_TRUE(table().rect().contains(box));
        // The first three children are column 0, one per row. One pixel of slack absorbs the
        // rounding of integer centres.
        EXPECT_NEAR(component({0, static_cast<int>(r)})->geometry().center().y(), box.center().y(), 1) << r;
    }
}

TEST_F(TableHandlesTest, HandlesShowOnHoverAndWhileAMenuIsOpen)
{
    EXPECT_FALSE(handlesShown());
    test::pointerEnters(&table());
    EXPECT_TRUE(handlesShown());
    // Entry 1 belongs to the second column. Its onBuild reports an open menu, which has to hold
    // the handles once the pointer has left.
    contexts[1].onBuild();
    test::pointerLeaves(&table());
    EXPECT_TRUE(handlesShown());
    contexts[1].onClose();
    EXPECT_FALSE(handlesShown());
}

TEST_F(TableHandlesTest, HandlesFollowTheTablesShape)
{
    // Drops the five contexts of the first build, so that the count below covers only what the new
    // column causes.
    contexts.clear();
    // Position 2 is just past the last of two columns, so the new column is appended.
    TableActions::add(*state, node({0}), 2, TableDirection::col);
    editor->ensureComponent(node({0}));
    ASSERT_EQ(table().handles(TableDirection::col).size(), 3u);
    EXPECT_EQ(table().handles(TableDirection::row).size(), 3u);
    // Three columns and three rows: all handles are built anew, not just the added one. Columns
    // still come first, so entry 2 is the new column.
    ASSERT_EQ(contexts.size(), 6u);
    EXPECT_EQ(contexts[2].position, 2);
    EXPECT_EQ(contexts[2].direction, TableDirection::col);
}

} // namespace
} // namespace mofan
