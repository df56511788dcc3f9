// The lazy tile grid builds only the tiles whose rows show, places them in
// their columns at the grid's width with the shape it was given, lets rows go
// once they scroll out and scrolls a tile into view.
#include "support/kit_test_util.h"

#include "kit/scroll/lazy_tile_grid.h"

#include <QScrollBar>

#include <set>

namespace mofan {
namespace {

// Builds a two-column grid in a small window and checks which tiles exist after each layout or
// scroll. The fixture shows the grid and runs the event loop, so construction leaves it ready for
// assertions. Its build callback adds each index to a set that only grows, while a second query
// reads the tiles alive now; comparing live sets before and after scrolling shows which rows went
// or came back.
struct TileGridFixture {
    explicit TileGridFixture(int tiles, QSize size = {208, 200})
    {
        grid = std::make_unique<LazyTileGrid>(LazyTileGrid::Params{.tileCount = tiles,
                                                                   .columns = 2,
                                                                   .heightPerWidth = 9.0 / 16.0,
                                                                   .spacing = 8,
                                                                   .buildTile =
                                                                       [this](int index) {
                                                                           // The callback captures this fixture's address, so
                                                                           // the fixture must stay where it was constructed
                                                                           // while the grid can build tiles.
                                                                           made.insert(index);
                                                                           return new QWidget;
                                                                       }});
        grid->resize(size);
        grid->show();
        QApplication::processEvents();
    }
    std::set<int> builtNow() const
    {
        std::set<int> now;
        for (const auto& [index, tile] : grid->builtTiles())
            now.insert(index);
        return now;
    }
    std::unique_ptr<LazyTileGrid> grid;
    std::set<int> made;
};

TEST(LazyTileGrid, BuildsTheTilesOfTheRowsInViewWhateverTheCount)
{
    TileGridFixture few(20);
    TileGridFixture many(500);
    const QSize tile = many.grid->tileSize();
    const int viewport = many.grid->viewport()->width();
    EXPECT_EQ(tile.width(), (viewport - 8) / 2);
    // Whole-pixel sizes cannot hit the ratio exactly, hence the tolerance: 100 by 56 gives 0.56
    // against 0.5625.
    EXPECT_NEAR(double(tile.height()) / tile.width(), 9.0 / 16.0, 0.02);
    // Divides rounding up, so a partly visible row counts: with a view 200 high and tiles 56 high
    // the pitch is 64, and 263 / 64 gives 4 rows, or 8 tiles.
    const int rowsInView = (many.grid->viewport()->height() + tile.height() + 8 - 1) / (tile.height() + 8);
    EXPECT_EQ(many.grid->builtTileCount(), 2 * rowsInView);
    EXPECT_EQ(few.grid->builtTileCount(), many.grid->builtTileCount());
    EXPECT_EQ(many.made.size(), std::size_t(many.grid->builtTileCount()));

    // Columns side by side, rows one pitch apart.
    EXPECT_EQ(many.grid->tileWidget(0)->geometry(), QRect(QPoint(0, 0), tile));
    EXPECT_EQ(many.grid->tileWidget(1)->geometry(), QRect(QPoint(tile.width() + 8, 0), tile));
    EXPECT_EQ(many.grid->tileWidget(2)->geometry(), QRect(QPoint(0, tile.height() + 8), tile));
    // 500 tiles make 250 rows; the last has no gap below it, so one spacing comes off.
    EXPECT_EQ(many.grid->verticalScrollBar()->maximum(),
              250 * (tile.height() + 8) - 8 - many.grid->viewport()->height());
}

TEST(LazyTileGrid, RowsScrolledOutGoAndATileIsBroughtIntoView)
{
    TileGridFixture grid(500);
    const std::set<int> first = grid.builtNow();
    grid.grid->scrollToTile(401);
    QApplication::processEvents();
    const std::set<int> later = grid.builtNow();
    // Tiles 400 and 401 share row 200, and rows are built whole.
    EXPECT_TRUE(later.count(400) && later.count(401));
    EXPECT_FALSE(later.count(0)) << "the first rows went";
    // A scroll position between row boundaries can cut rows at both edges, showing one more row,
    // thus two more tiles.
    EXPECT_LE(later.size(), first.size() + 2);
    const QRect shown = grid.grid->tileWidget(401)->geometry();
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), grid.grid->viewport()->height());

    grid.grid->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(grid.builtNow(), first);
}

TEST(LazyTileGrid, AnOddCountLeavesTheLastRowHalfAndNoneBuildsNothing)
{
    TileGridFixture odd(3, {208, 400});
    EXPECT_EQ(odd.builtNow(), (std::set<int>{0, 1, 2}));
    TileGridFixture none(0);
    EXPECT_EQ(none.grid->builtTileCount(), 0);
    // With no rows the range stays at zero instead of going negative.
    EXPECT_EQ(none.grid->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace mofan
