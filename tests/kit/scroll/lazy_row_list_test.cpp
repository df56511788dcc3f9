// The lazy row list builds only the rows that show, measures each at the
// list's width (wrapped rows are taller), lets far rows go, and keeps its
// scroll range to the rows' known heights.
#include "support/kit_test_util.h"

#include "kit/scroll/lazy_row_list.h"
#include "kit/scroll/row_heights.h"

#include <QScrollBar>

#include <set>

namespace mofan {
namespace {

// A row as high as one line per 10 px of text width beyond the list's width.
class LazyListTestRow : public QWidget {
public:
    explicit LazyListTestRow(int textWidth) : textWidth_(textWidth) {}
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return 20 * std::max(1, (textWidth_ + width - 1) / width); }

private:
    int textWidth_;
};

struct LazyListFixture {
    explicit LazyListFixture(int rows, int wideEvery = 0)
    {
        list = std::make_unique<LazyRowList>(LazyRowList::Params{
            .rowCount = rows,
            .buildRow =
                [this, wideEvery](int row) {
                    built.insert(row);
                    return new LazyListTestRow(wideEvery && row % wideEvery == 0 ? 250 : 50);
                },
            .estimatedRowHeight = 20,
            .rowSpacing = 0});
        list->resize(100, 100);
        list->show();
        QApplication::processEvents();
    }
    std::unique_ptr<LazyRowList> list;
    std::set<int> built;
};

TEST(LazyRowList, BuildsOnlyTheRowsThatShow)
{
    LazyListFixture twenty(20);
    LazyListFixture many(20000);
    EXPECT_EQ(twenty.built, many.built);
    EXPECT_LE(many.list->builtRowCount(), 6);
    EXPECT_EQ(many.list->verticalScrollBar()->maximum(), 20000 * 20 - many.list->viewport()->height());

    many.list->scrollToRow(10000);
    QApplication::processEvents();
    ASSERT_NE(many.list->rowWidget(10000), nullptr);
    EXPECT_EQ(many.list->rowWidget(10000)->y(), 0);
    EXPECT_EQ(many.list->rowWidget(0), nullptr);
    EXPECT_LE(many.list->builtRowCount(), 2 * LazyRowList::kKeptRows + 6);
}

TEST(LazyRowList, MeasuresRowsAtItsWidthAndAgainWhenItChanges)
{
    LazyListFixture list(50, 2);
    // Rows 0, 2 and 4 wrap to three lines at 100 px.
    ASSERT_NE(list.list->rowWidget(0), nullptr);
    EXPECT_EQ(list.list->rowWidget(0)->height(), 60);
    EXPECT_EQ(list.list->rowWidget(1)->y(), 60);
    EXPECT_EQ(list.list->rowWidget(1)->height(), 20);
    list.list->resize(300, 100);
    QApplication::processEvents();
    EXPECT_EQ(list.list->rowWidget(0)->height(), 20);
    EXPECT_EQ(list.list->rowWidget(1)->y(), 20);
}

TEST(LazyRowList, WantsTheHeightOfItsRowsUpToItsMaximum)
{
    LazyListFixture few(3);
    EXPECT_EQ(few.list->sizeHint().height(), 60);
    EXPECT_EQ(few.list->verticalScrollBar()->maximum(), 0);
}

TEST(RowHeights, PrefixSumsAndLookUpFollowEachChange)
{
    RowHeights heights;
    heights.reset(5, 10);
    EXPECT_EQ(heights.total(), 50);
    heights.set(2, 30);
    EXPECT_EQ(heights.before(3), 50);
    EXPECT_EQ(heights.rowAt(0), 0);
    EXPECT_EQ(heights.rowAt(49), 2);
    EXPECT_EQ(heights.rowAt(50), 3);
    EXPECT_EQ(heights.rowAt(1000), 5);
}

} // namespace
} // namespace mofan
