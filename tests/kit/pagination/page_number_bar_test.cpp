// The page-number bar as a user of a paged list meets it.
#include "support/kit_test_util.h"

#include "kit/buttons/general_button.h"
#include "kit/pagination/page_number_bar.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QAbstractButton>
#include <QTest>

namespace mofan {
namespace {

// Checks which page numbers the bar shows, what its buttons report and how they are coloured.
// labelsOf() reads the numbers back from the buttons' labels, which have to be GeneralText for the
// cast to hold, and pages() builds the list to compare with. A press only reports a page through
// onPageChanged; the shown window and the current page move when the caller passes new values to
// setPages(). The tests therefore play the caller's part between presses.
QStringList labelsOf(const PageNumberBar& bar)
{
    QStringList labels;
    for (GeneralButton* button : bar.pageButtons())
        labels << static_cast<GeneralText*>(button->params().label)->text();
    return labels;
}

// Both ends are included, so pages(2, 10) gives nine labels; a first above last gives an empty
// list.
QStringList pages(int first, int last)
{
    QStringList out;
    for (int page = first; page <= last; ++page)
        out << QString::number(page);
    return out;
}

TEST(ControlsPageNumberBar, ShowsTheWindowOfPagesAndEnablesTheArrowsAtTheEnds)
{
    struct Case {
        int total, max, current;
        QStringList shown;
        bool previous, next;
    };
    // With ten pages allowed, page 6 of 20 shows four neighbours on each side, 2 to 10, which
    // makes nine. Page 16 is close enough to the end to show the full last ten, 11 to 20. An arrow
    // is disabled when there is no page on its side, so a single page disables both.
    const Case cases[] = {
        {7, 10, 1, pages(1, 7), false, true},   {20, 10, 6, pages(2, 10), true, true},
        {20, 10, 15, pages(11, 19), true, true}, {20, 10, 16, pages(11, 20), true, true},
        {12, 5, 12, pages(8, 12), true, false},  {1, 10, 1, pages(1, 1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T=" << c.total << " M=" << c.max << " C=" << c.current);
        PageNumberBar bar({.totalPages = c.total, .currentPage = c.current, .maxVisiblePages = c.max, .gap = 20});
        EXPECT_EQ(labelsOf(bar), c.shown);
        EXPECT_EQ(bar.previousButton()->isEnabled(), c.previous);
        EXPECT_EQ(bar.nextButton()->isEnabled(), c.next);
    }
}

TEST(ControlsPageNumberBar, PressesAskForAPageAndLeaveTheCurrentPageToTheCaller)
{
    QList<int> asked;
    PageNumberBar bar({.totalPages = 20,
                       .currentPage = 6,
                       .maxVisiblePages = 10,
                       .onPageChanged = [&](int page) { asked << page; }});
    bar.resize(700, 40);
    test::showActive(&bar);
    const auto buttons = bar.pageButtons();
    // The window is 2 to 10, which puts page 6 at index 4 and page 2 at index 0.
    ASSERT_EQ(labelsOf(bar).indexOf("6"), 4);
    QTest::mouseClick(buttons[4], Qt::LeftButton); // the current page asks too
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
    QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
    // The arrows give 5 and 7, not neighbours of page 2, because the press on 2 did not move the
    // current page.
    EXPECT_EQ(asked, (QList<int>{6, 2, 5, 7}));
    EXPECT_EQ(bar.currentPage(), 6);

    bar.setPages(20, 16);
    EXPECT_EQ(labelsOf(bar), pages(11, 20));
    // Drops the earlier requests so that the next comparison sees this press alone.
    asked.clear();
    QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QList<int>{17});

    bar.setPages(20, 20);
    asked.clear();
    QTest::mouseClick(bar.nextButton(), Qt::LeftButton); // disabled at the last page
    EXPECT_TRUE(asked.isEmpty());
}

TEST(ControlsPageNumberBar, CurrentPageIsWhiteOnItsStyleAndTheOthersTakeTheCallersTextStyle)
{
    const QColor primary = themeOf(nullptr).colors.main1;
    const TextStyle others = buildTextStyle(QColor(10, 20, 30), 14, 700);
    PageNumberBar bar({.totalPages = 3,
                       .currentPage = 2,
                       .maxVisiblePages = 10,
                       .selectedStyle = {.backgroundColor = primary, .shape = {}},
                       .textStyle = others});
    const auto buttons = bar.pageButtons();
    ASSERT_EQ(buttons.size(), 3);
    // Pages 1 to 3 are all shown, so index 1 is the current page 2 and index 0 is page 1.
    const auto* current = static_cast<GeneralText*>(buttons[1]->params().label);
    const auto* other = static_cast<GeneralText*>(buttons[0]->params().label);
    EXPECT_EQ(current->textColor(), QColor(Qt::white));
    EXPECT_EQ(current->textFont().weight(), QFont::Bold);
    EXPECT_EQ(buttons[1]->resolvedBackground(), primary);
    EXPECT_EQ(other->textColor(), others.color);
    // Alpha 0 means that selectedStyle's fill does not reach a page that is not current.
    EXPECT_EQ(buttons[0]->resolvedBackground().alpha(), 0);
}

} // namespace
} // namespace mofan
