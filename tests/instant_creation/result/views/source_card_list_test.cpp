// The sources row of a result: how many cards and when the more-card comes,
// what a card says, and the show-all callback.
#include "instant_creation/result/views/source_card_list.h"

#include "side_views_env.h"

#include "kit/text/general_text.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/theme_style.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace mofan {
namespace {

// Builds sources rows and reads back their cards, texts, geometry and pixels. SideViewsEnv
// supplies the window and theme, and host() places a list there, while the first test shows lists
// of its own. Layout and show events come through the event loop, so pending events are run
// between changing a list and reading its sizes or visibility. The dark fixture at the end
// compares pixels of the grabbed window with the theme's colours.
class SourceCardListTest : public test::SideViewsEnv {};

// The more-card starts at four sources, and its number counts the whole result, not what was left
// out: 12 sources give 8 cards and "查看更多 12", though four have no card. The pairs 3/4 and 8/9 in
// the table sit on the two limits.
TEST_F(SourceCardListTest, CardsUpToEightAndTheMoreCardAfterThreeSources)
{
    struct Case {
        int sources;
        int cards;
        QString more; // "" without a more-card
    };
    const Case cases[] = {
        {0, 0, ""},  {1, 1, ""},  {3, 3, ""},  {4, 4, "查看更多 4"}, {7, 7, "查看更多 7"},
        {8, 8, "查看更多 8"}, {9, 8, "查看更多 9"}, {12, 8, "查看更多 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources);
        // A new list per case keeps cards from carrying over; changing the sources of a living
        // list is tested further down.
        SourceCardList list(test::numberedSources(c.sources), {});
        list.resize(800, 200);
        list.show();
        test::processPendingEvents();
        const GeneralText* header = list.findChild<GeneralText*>(SourceCardList::kHeaderText);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), "来源");
        EXPECT_TRUE(header->isVisible());
        // Ends the test on a mismatch, because the loop below indexes the cards up to c.cards.
        ASSERT_EQ(list.cards().size(), c.cards);
        for (int i = 0; i < c.cards; ++i) {
            EXPECT_EQ(list.cards()[i]->source().name, QStringLiteral("来源 %1").arg(i + 1));
            EXPECT_EQ(list.cards()[i]->position(), i + 1);
        }
        if (c.more.isEmpty()) {
            EXPECT_EQ(list.moreCard(), nullptr);
        } else {
            ASSERT_NE(list.moreCard(), nullptr);
            EXPECT_EQ(list.moreCard()->text(), c.more);
            EXPECT_EQ(list.moreCard()->size(), QSize(SourceCard::kWidth, SourceCard::kHeight));
        }
        // Without sources only the header shows.
        EXPECT_EQ(list.cardRow()->isVisible(), c.sources > 0);
    }
}

TEST_F(SourceCardListTest, TheMoreCardCallsShowAllAndTheRowScrollsSideways)
{
    int shownAll = 0;
    auto* list = host(new SourceCardList(test::numberedSources(12), [&] { ++shownAll; }));
    list->setFixedWidth(640);
    test::processPendingEvents();

    // The cards lie side by side in source order, the more-card last.
    for (int i = 1; i < list->cards().size(); ++i)
        EXPECT_GT(list->cards()[i]->x(), list->cards()[i - 1]->x());
    // last() needs a non-empty list, which twelve sources ensure.
    EXPECT_GT(list->moreCard()->x(), list->cards().last()->x());
    QScrollBar* bar = list->cardRow()->horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "nine cards are wider than 640";
    // The row is exactly one card high, so it leaves no room for a scroll bar of its own; the dark
    // test below finds the bar under it.
    EXPECT_EQ(list->cardRow()->height(), SourceCard::kHeight);

    // The more-card is the last item, so the row goes to its end first and the click lands where a
    // user would see the card.
    bar->setValue(bar->maximum());
    test::processPendingEvents();
    QTest::mouseClick(list->moreCard(), Qt::LeftButton);
    EXPECT_EQ(shownAll, 1);
}

// The position line is the position, " - " and the host. An address that does not parse gives
// "unknown", while an empty one or a valid one without a host, such as mailto:, leaves the part
// after the dash empty.
TEST_F(SourceCardListTest, ACardShowsItsTitleInThreeLinesAndItsPositionAndHostOnOneLine)
{
    const QString longTitle = QStringLiteral(
        "2024 年新能源汽车销量再创新高，多家车企公布全年目标完成情况，行业分析人士认为价格战仍将持续，"
        "二三线品牌面临更大的压力，而出口成为新的增长点，这一趋势预计在明年继续保持下去");
    QList<SearchContext> sources{
        test::sideViewSource(longTitle, "https://www.very-long-host-name-of-a-news-site.example.com/a", 1),
        test::sideViewSource("短标题", "", 2),
        test::sideViewSource("坏地址", "http://exa mple.com", 3),
        test::sideViewSource("无主机", "mailto:someone@example.com", 4),
    };
    auto* list = host(new SourceCardList(sources, {}));
    ASSERT_EQ(list->cards().size(), 4);

    SourceCard* first = list->cards()[0];
    EXPECT_EQ(first->size(), QSize(SourceCard::kWidth, SourceCard::kHeight));
    // Asks for the lines at the width the text really has in the card, so the cut is the one
    // drawn.
    const QStringList titleLines = first->titleText()->visibleLines(first->titleText()->width());
    ASSERT_EQ(titleLines.size(), SourceCard::kTitleLines);
    EXPECT_TRUE(titleLines.last().endsWith(QChar(0x2026))) << titleLines.last().toStdString();
    // The title stays above the position line.
    EXPECT_LE(first->titleText()->geometry().bottom(), first->positionText()->geometry().top());

    GeneralText* position = first->positionText();
    EXPECT_EQ(position->text(), "1 - www.very-long-host-name-of-a-news-site.example.com");
    // text() keeps the whole host; the shortening shows up in the visible lines alone.
    const QStringList positionLines = position->visibleLines(position->width());
    ASSERT_EQ(positionLines.size(), 1);
    EXPECT_TRUE(positionLines.front().startsWith("1 - www.very"));
    EXPECT_TRUE(positionLines.front().endsWith(QChar(0x2026))) << positionLines.front().toStdString();
    EXPECT_LE(position->geometry().right(), first->width() - SourceCard::kPadding);

    EXPECT_EQ(list->cards()[1]->titleText()->visibleLines(200), QStringList{"短标题"});
    EXPECT_EQ(list->cards()[1]->positionText()->text(), "2 - ");
    EXPECT_EQ(list->cards()[2]->positionText()->text(), "3 - unknown");
    EXPECT_EQ(list->cards()[3]->positionText()->text(), "4 - ");
}

// Goes from none to five to two sources, so the more-card has to appear and then go away again on
// the same list.
TEST_F(SourceCardListTest, NewSourcesReplaceTheCardsInPlace)
{
    int shownAll = 0;
    auto* list = host(new SourceCardList({}, [&] { ++shownAll; }));
    EXPECT_FALSE(list->cardRow()->isVisible());
    EXPECT_TRUE(list->cards().isEmpty());

    list->setSources(test::numberedSources(5));
    test::processPendingEvents();
    ASSERT_EQ(list->cards().size(), 5);
    EXPECT_TRUE(list->cardRow()->isVisible());
    ASSERT_NE(list->moreCard(), nullptr);
    EXPECT_EQ(list->moreCard()->text(), "查看更多 5");
    QTest::mouseClick(list->moreCard(), Qt::LeftButton);
    EXPECT_EQ(shownAll, 1);

    // Pending events run before the count below, so old cards deleted through the event loop are
    // no longer found. findChildren walks the widget tree and would also find cards that cards()
    // has forgotten.
    list->setSources(test::numberedSources(2));
    test::processPendingEvents();
    EXPECT_EQ(list->cards().size(), 2);
    EXPECT_EQ(list->moreCard(), nullptr);
    EXPECT_EQ(list->findChildren<SourceCard*>().size(), 2) << "the old cards are gone";
    EXPECT_EQ(list->findChildren<MoreSourcesCard*>().size(), 0);
}

class SourceCardListDarkTest : public test::SideViewsEnv {
protected:
    SourceCardListDarkTest() : SideViewsEnv(Brightness::dark) {}
};

// The bar under the cards is drawn as the app's other scroll bars are: a thin
// thumb in the theme's thumb colour on the background behind, no light strip
// across the row in the dark theme; dragging it scrolls the cards.
TEST_F(SourceCardListDarkTest, TheSidewaysBarIsAThumbOnTheBackgroundLikeTheAppsOtherBars)
{
    auto* list = host(new SourceCardList(test::numberedSources(12), {}));
    list->setFixedWidth(640);
    test::processPendingEvents();
    ASSERT_TRUE(themeOf(list).isDark());

    // The image is read with window coordinates, which match its pixels at a device pixel ratio of
    // 1.
    const QImage shot = window_.grab().toImage();
    const QPoint under = list->cardRow()->mapTo(&window_, QPoint(0, list->cardRow()->height()));
    // This pixel serves as the background, so it must lie in the gap between the cards and the
    // bar.
    const QColor background = shot.pixelColor(under.x() + 10, under.y() + 1);
    const int startX = under.x() + 10;
    const int endX = under.x() + list->cardRow()->width() - 3;
    // Scrolled to the start: the first row under the cards that is not the
    // background is the thumb, at the start; the end of that row is still
    // the background.
    int barY = -1;
    // Walks down from the gap and stops at the first row that differs, as barY is then no longer
    // negative.
    for (int y = under.y() + 1; y < shot.height() && barY < 0; ++y)
        if (shot.pixelColor(startX, y) != background)
            barY = y;
    ASSERT_GE(barY, 0) << "no bar under the cards";
    EXPECT_EQ(shot.pixelColor(startX, barY), scrollBarThumbColor(themeOf(list), false));
    EXPECT_EQ(shot.pixelColor(endX, barY), background) << "a strip across the row";

    // The row's scroll area has two bars of its own; with both taken out of the search, the one
    // bar left is the one drawn under the cards.
    QScrollBar* own = list->cardRow()->horizontalScrollBar();
    // With a maximum of 0 the value checks below would compare 0 with 0 and prove nothing.
    ASSERT_GT(own->maximum(), 0);
    auto bars = list->findChildren<QScrollBar*>();
    bars.removeAll(own);
    bars.removeAll(list->cardRow()->verticalScrollBar());
    ASSERT_EQ(bars.size(), 1);
    QScrollBar* bar = bars.first();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), own->maximum());
    EXPECT_EQ(bar->pageStep(), own->pageStep());
    // The two bars follow each other: first the drawn bar moves the row, then the row moves the
    // drawn bar back.
    bar->setValue(bar->maximum());
    EXPECT_EQ(own->value(), own->maximum());
    own->setValue(0);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
} // namespace mofan
