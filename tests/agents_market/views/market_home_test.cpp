// The market home through the composed main frame: the empty market, the
// search as the user types (Latin and Chinese), the category list and its
// filter, the grid's columns, the tiles' cost lines and counts, and the
// home's motion on the app clock.
#include "agents_market/views/agent_card_page_env.h"

#include "agents_market/models/card_cost_line.h"
#include "agents_market/state/card_search.h"

#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "shell/sidebar/navigation_list.h"
#include "shell/sidebar/sidebar_item.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"
#include "support/typed_keys.h"

#include <QLabel>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives the market page inside the real main frame, with a scripted server answering the
// categories request and a test clock moving the animations. A test that needs its own cards sets
// the server's reply before openMarket(), because the page loads the categories as it opens.
// Typing and clicking change the market state, and the tests then compare that state with what the
// banner, the bar and the grid show. Several expectations rest on the fixture's default market of
// two categories and five cards, three of them with 文案 in the title.
class MarketHomeTest : public AgentCardPageEnv {
protected:
    // The category list's row named `name`.
    TapArea* listRow(const QString& name) const
    {
        // The match is on a label's whole text, and the first row that carries it wins.
        for (TapArea* row : bar()->listRows())
            for (GeneralText* text : row->findChildren<GeneralText*>())
                if (text->text() == name)
                    return row;
        // Callers pass the result straight to click() without checking it, so the name has to be
        // in the list and the list has to be open.
        return nullptr;
    }
    QStringList listRowNames() const
    {
        QStringList names;
        // A row counts by its first label, and a row without labels is skipped, so the result can
        // be shorter than listRows().
        for (TapArea* row : bar()->listRows())
            if (auto texts = row->findChildren<GeneralText*>(); !texts.isEmpty())
                names << texts.front()->text();
        return names;
    }
    // Runs the search function itself over the categories the market holds at this moment, with a
    // fresh index. The expectation therefore follows a category filter that is in force, and it
    // checks that the page shows what searchCards() gives, not that the search ranks well.
    QStringList expectedSearch(const QString& query) const
    {
        CardSearchIndex index;
        QStringList titles;
        for (const AICard& card : searchCards(market().state().categories, query, index))
            titles << card.title;
        return titles;
    }
};

// Gives the text back when a label inside `area` shows exactly it, otherwise a null string, so a
// failed EXPECT_EQ prints the text that was missing. isVisibleTo() looks only at hidden widgets
// between the label and `area`, not at the window. A null QString equals an empty one, so the
// helper means something only for a text that is not empty.
QString shownText(QWidget* area, const QString& text)
{
    for (GeneralText* label : area->findChildren<GeneralText*>())
        if (label->text() == text && label->isVisibleTo(area))
            return text;
    return QString();
}

} // namespace

TEST_F(MarketHomeTest, TheSidebarEntryOpensTheMarketHome)
{
    // The market is opened and left once before the sidebar is used. That makes page() null a real
    // check that the old page went, and it accounts for the first of the two category requests
    // counted at the end.
    openMarket();
    RouteHistory::instance().pushRoute(routes::my);
    processPendingEvents();
    ASSERT_EQ(page(), nullptr);

    auto* frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
    ASSERT_NE(frame, nullptr);
    SidebarItem* entry = nullptr;
    // Sidebar items carry their route as object name, which finds the entry whatever its label
    // says.
    for (SidebarItem* item : frame->sidebar()->findChild<SidebarPanel*>()->list()->items())
        if (item->objectName() == routes::aiMarket)
            entry = item;
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(50, entry->height() / 2));
    processPendingEvents();
    ASSERT_NE(page(), nullptr) << "the market page, not a placeholder";
    // The click goes round openMarket(), so the test has to wait for the load itself before it
    // reads any tiles.
    ASSERT_TRUE(pumpUntil([this] { return !market().state().isLoading; }));
    settle();
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(tileTitles(), (QStringList{"小红书文案", "公众号文案", "自定义撰写", "广告文案", "活动策划"}));
    EXPECT_EQ(body()->banner()->scenesLine(), "✍️写文章、找灵感、脚本创作等、发现 5 个创作场景");
    EXPECT_EQ(server_.requestCount(kAgentCategoriesPath), 2u) << "a new market holder with each page";
}

TEST_F(MarketHomeTest, AnEmptyMarketShowsTheBannerTheBarAndTheEmptyPicture)
{
    // An empty array is a successful answer, so this is the empty state and not the error state of
    // the next test.
    server_.replyJson("GET", kAgentCategoriesPath, ok(Json::array()));
    openMarket();
    ASSERT_NE(body(), nullptr);
    EXPECT_TRUE(body()->banner()->scenesLine().endsWith("发现 0 个创作场景"));
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(body()->showsEmpty());
    EXPECT_FALSE(grid()->isVisible());
    auto* empty = body()->findChild<QWidget*>(QStringLiteral("marketEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(shownText(empty, "没有找到 AI 应用"), "没有找到 AI 应用");
    auto* picture = empty->findChild<QLabel*>(QStringLiteral("marketEmptyPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(240, 240));
    EXPECT_FALSE(picture->pixmap().isNull()) << "the picture is in the assets";
    // From top to bottom: the banner, the bar, the picture.
    EXPECT_LT(body()->banner()->geometry().top(), bar()->geometry().top());
    EXPECT_EQ(bar()->geometry().top(), AgentMarketBody::kSearchBarTop);
    // The picture sits inside the empty area, so its own geometry would be relative to that
    // parent. Mapping its corner to the body puts it on the same scale as the bar.
    EXPECT_LT(bar()->geometry().bottom(), picture->mapTo(body(), QPoint(0, 0)).y());
}

TEST_F(MarketHomeTest, WhileLoadingOnlyASpinnerShowsAndAFailureOnlyItsText)
{
    // The open stream leaves the categories request unanswered, so the loading state lasts until
    // the test pushes a reply and closes the stream. The root view is built by hand here so that
    // the page can be looked at in between.
    auto gate = server_.openStream("GET", kAgentCategoriesPath, "application/json");
    RootViewOptions options = shellRootViewOptions(
        std::make_shared<const ShellContributions>(app_->contributions()), *registry_, *clock_);
    options.profileAvailable = {};
    root_.reset(runTask(RootView::create(options)));
    root_->resize(1280, 860);
    showActive(root_.get());
    RouteHistory::instance().pushRoute(routes::aiMarket);
    // Waits for a page that is there and still loading, since the widgets checked next depend on
    // both.
    ASSERT_TRUE(pumpUntil([this] { return page() && body() && market().state().isLoading; }));
    EXPECT_TRUE(body()->showsSpinner());
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(body()->banner(), nullptr);
    gate->push(refused("busy").dump());
    gate->close();
    ASSERT_TRUE(pumpUntil([this] { return !market().state().isLoading; }));
    processPendingEvents();
    // The page shows its own fixed text; the server's message \"busy\" does not reach the user.
    EXPECT_EQ(body()->shownError(), "Failed to load categories");
    EXPECT_EQ(bar(), nullptr);
    EXPECT_FALSE(body()->showsSpinner());
}

TEST_F(MarketHomeTest, TypingSearchesAtOnceAndDeletingClearsTheSearch)
{
    openMarket();
    struct Seen {
        bool searching;
        QStringList titles;
    };
    // Declared before the listener that captures it by reference, so it is destroyed after the
    // listener.
    std::vector<Seen> seen;
    auto listening = market().listen([&seen](const AIMarketState& state) {
        QStringList titles;
        for (const AICard& card : state.searchedResultCards)
            titles << card.title;
        // Only a change in the search flag or in the result titles is recorded, so other state
        // updates do not disturb the counts below. One key press must add exactly one entry, which
        // would fail if the search were delayed or ran in visible stages.
        if (seen.empty() || seen.back().searching != state.isSearching || seen.back().titles != titles)
            seen.push_back({state.isSearching, titles});
    });
    typeInSearch("a");
    processPendingEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].searching);
    EXPECT_EQ(seen[0].titles, expectedSearch("a")) << "searchCards(\"a\")";
    EXPECT_EQ(tileTitles(), seen[0].titles);
    EXPECT_TRUE(bar()->clearButton()->isVisible());

    QTest::keyClick(searchEditor(), Qt::Key_Backspace);
    processPendingEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].searching) << "clearSearch";
    // The results are empty while five tiles show: without a search the tiles come from the
    // categories and not from the result list.
    EXPECT_TRUE(seen[1].titles.isEmpty());
    EXPECT_EQ(tileTitles().size(), 5) << "every card of the view again";
    EXPECT_FALSE(bar()->clearButton()->isVisible());

    // Chinese as an input method commits it, and the clear icon.
    typeKeysInto(searchEditor(), QStringLiteral("文案"));
    processPendingEvents();
    EXPECT_EQ(tileTitles(), (QStringList{"小红书文案", "公众号文案", "广告文案"}));
    // The banner counts the cards in view, so it goes from 5 to 3 with the search.
    EXPECT_EQ(body()->banner()->scenesLine(), MarketWelcomeBanner::scenesText(3));
    click(bar()->clearButton());
    EXPECT_TRUE(bar()->text().isEmpty());
    EXPECT_FALSE(market().state().isSearching);
    EXPECT_EQ(tileTitles().size(), 5);
}

TEST_F(MarketHomeTest, ACategoryChosenWhileTheFieldHoldsTextSearchesInsideItAndAllResets)
{
    openMarket();
    click(bar()->searchIcon());
    EXPECT_TRUE(searchEditor()->hasFocus()) << "the icon puts the focus into the field";
    typeInSearch("wenan");
    processPendingEvents();
    // The Latin letters find the titles by the sound of 文案, the same three that the Chinese text
    // finds.
    EXPECT_EQ(tileTitles(), (QStringList{"小红书文案", "公众号文案", "广告文案"}));

    // The chooser holds more than one icon and shows one at a time; this returns the visible one.
    // Comparing the pointers before and after opening tells that another icon took its place.
    const auto shownGlyph = [this] {
        SvgIcon* shown = nullptr;
        for (SvgIcon* icon : bar()->chooser()->findChildren<SvgIcon*>())
            if (icon->isVisible())
                shown = icon;
        return shown;
    };
    SvgIcon* closedGlyph = shownGlyph();
    ASSERT_NE(closedGlyph, nullptr);
    click(bar()->chooser());
    ASSERT_TRUE(bar()->isListOpen());
    EXPECT_EQ(listRowNames(), (QStringList{"全部", "写作", "营销"}));
    EXPECT_NE(shownGlyph(), closedGlyph) << "another glyph while the list is open";
    // Under the bar, as wide as it.
    QWidget* listPanel = bar()->listEntry()->panel();
    // The bar and the list panel have different parents, so both rectangles are taken in the root
    // view's coordinates before they are compared.
    const QRect barRect(bar()->bar()->mapTo(root_.get(), QPoint(0, 0)), bar()->bar()->size());
    const QRect listRect(listPanel->mapTo(root_.get(), QPoint(0, 0)), listPanel->size());
    EXPECT_NEAR(listRect.center().x(), barRect.center().x(), 1);
    // The list may overlap the bar's lower edge by a few pixels: with the bar's bottom at 100, a
    // list top of 93 passes and 92 does not.
    EXPECT_GT(listRect.top(), barRect.bottom() - 8);
    EXPECT_GE(listRect.width(), barRect.width());

    click(listRow("营销"));
    EXPECT_FALSE(bar()->isListOpen());
    EXPECT_EQ(bar()->categoryLabel(), "营销");
    // Choosing a category narrows the state's categories to that one, and the text still in the
    // field is searched again in what is left. Of the three matches only 广告文案 belongs to 营销.
    EXPECT_EQ(market().state().categories.size(), 1);
    EXPECT_EQ(tileTitles(), QStringList{"广告文案"}) << "searched again inside the category";

    click(bar()->chooser());
    click(listRow("全部"));
    EXPECT_EQ(bar()->categoryLabel(), "全部");
    // 全部 brings both categories back, so the filter must not have lost the full set, and the
    // search runs over it again.
    EXPECT_EQ(market().state().categories.size(), 2);
    EXPECT_EQ(tileTitles(), (QStringList{"小红书文案", "公众号文案", "广告文案"}));

    // Without text a category shows all its cards; a press beside the list closes it.
    bar()->field()->controller()->clear();
    // A letter typed and deleted after the clear takes the field to empty through real key
    // presses, the way a user drops a search.
    QTest::keyClick(searchEditor(), Qt::Key_A);
    QTest::keyClick(searchEditor(), Qt::Key_Backspace);
    processPendingEvents();
    click(bar()->chooser());
    click(listRow("写作"));
    // 自定义撰写 does not match the earlier search, so its tile proves that the text no longer filters.
    EXPECT_EQ(tileTitles(), (QStringList{"小红书文案", "公众号文案", "自定义撰写"}));
    click(bar()->chooser());
    ASSERT_TRUE(bar()->isListOpen());
    // The entry takes presses outside its panel, and a point near its corner lies beside the list.
    // The press must close the list and leave the chosen category alone.
    QTest::mouseClick(bar()->listEntry(), Qt::LeftButton, {}, QPoint(5, 5));
    processPendingEvents();
    EXPECT_FALSE(bar()->isListOpen());
    EXPECT_EQ(bar()->categoryLabel(), "写作") << "nothing chosen";
}

TEST_F(MarketHomeTest, TheGridHasAColumnPer260PixelsMarginsIncludedAndAtLeastOne)
{
    struct ColumnCase {
        int width;
        int columns;
    };
    // The count is the width divided by 260, rounded down and never below one: 1040 / 260 gives 4,
    // 1039 falls back to 3, and 120 would give 0 but is raised to 1.
    for (const ColumnCase& c : {ColumnCase{1040, 4}, ColumnCase{1039, 3}, ColumnCase{780, 3}, ColumnCase{779, 2},
                                ColumnCase{260, 1}, ColumnCase{120, 1}, ColumnCase{0, 1}})
        EXPECT_EQ(AgentCardGrid::columnsFor(c.width), c.columns) << c.width;

    // The page's grid, as wide as the window leaves it.
    openMarket();
    for (const ColumnCase& c : {ColumnCase{1040, 4}, ColumnCase{1039, 3}}) {
        // The window grows or shrinks by the difference between the wanted and the present grid
        // width. This relies on the grid taking up the whole change, which the assertion after it
        // confirms.
        root_->resize(root_->width() + c.width - grid()->width(), root_->height());
        processPendingEvents();
        ASSERT_EQ(grid()->width(), c.width);
        EXPECT_EQ(grid()->columnCount(), c.columns) << c.width;
        const QSize cell = grid()->cellSize();
        // 32 is the 16 px margin on both sides and 12 the gap between columns. A viewport 1040 px
        // wide with 4 columns leaves 1040 - 32 - 36 = 972, so 243 for a cell. The viewport is
        // measured, not the grid, because the cells are laid out inside it.
        EXPECT_EQ(cell.width(), (grid()->viewport()->width() - 32 - 12 * (c.columns - 1)) / c.columns);
        // The height is in whole pixels, so the ratio can only come close to 1.1.
        EXPECT_NEAR(double(cell.width()) / cell.height(), 1.1, 0.01);
        // Tiles in row order, 12 px apart, the first one 16 px in and 12 down.
        const QList<AgentCardTile*> tiles = grid()->shownTiles();
        ASSERT_EQ(tiles.size(), 5);
        // A tile's geometry is larger than its card by this room, so the room comes off before
        // margins and gaps are measured.
        const QMargins room = AgentCardTile::tileRoom();
        const QRect first = tiles[0]->geometry().marginsRemoved(room);
        const QRect second = tiles[1]->geometry().marginsRemoved(room);
        EXPECT_EQ(first.topLeft(), QPoint(16, 12));
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A first card
        // from 16 to 258 and a second at 271 give 271 - 258 - 1 = 12.
        EXPECT_EQ(second.left() - first.right() - 1, 12);
        // The tile at index `columns` is the first of the second row; with 4 columns it is the
        // last of the five.
        const QRect nextRow = tiles[c.columns]->geometry().marginsRemoved(room);
        EXPECT_EQ(nextRow.top() - first.bottom() - 1, 12);
        EXPECT_EQ(nextRow.left(), first.left());
    }
}

TEST_F(MarketHomeTest, TheGridBuildsOnlyTheTilesInViewAndKeepsThoseThatStay)
{
    Json cards = Json::array();
    for (int i = 0; i < 120; ++i)
        cards.push_back(marketCardJson("c" + std::to_string(i), "卡片" + std::to_string(i), "cat-w"));
    server_.replyJson("GET", kAgentCategoriesPath, ok(Json::array({agentCategoryJson("cat-w", "写作", cards)})));
    openMarket();
    const int columns = grid()->columnCount();
    const int built = grid()->builtCount();
    // The bound is loose on purpose, as the number of rows in view depends on the window; it only
    // has to stay far below 120.
    EXPECT_LT(built, 40) << "only the rows in view and one beyond";
    EXPECT_GE(built, columns);
    AgentCardTile* first = grid()->tileAt(0);
    ASSERT_NE(first, nullptr);
    // A card far below the view has no tile yet, and tileAt() answers null for it.
    EXPECT_EQ(grid()->tileAt(119), nullptr);

    // A keystroke whose result keeps the first cards keeps their tiles.
    typeKeysInto(searchEditor(), QStringLiteral("卡"));
    processPendingEvents();
    // Every title contains 卡, so the result is all 120 cards again and the first card keeps its
    // place. Its tile must be the same object, not an equal new one.
    EXPECT_EQ(grid()->cards().size(), 120);
    EXPECT_EQ(grid()->tileAt(0), first) << "the first card's tile stayed";
    // The field now holds 卡片1, so card 0 drops out and `first` is no longer compared.
    typeKeysInto(searchEditor(), QStringLiteral("片1"));
    processPendingEvents();
    ASSERT_EQ(tileTitles().front(), "卡片1");
    EXPECT_EQ(tileTitles(), expectedSearch(QStringLiteral("卡片1")));
    EXPECT_EQ(grid()->shownTiles().front()->card().title, "卡片1");
    click(bar()->clearButton());
    EXPECT_EQ(grid()->cards().size(), 120);

    // Scrolling to the end has to build the last card's tile and drop others; without the second
    // half the count would grow with every scroll.
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    processPendingEvents();
    EXPECT_NE(grid()->tileAt(119), nullptr);
    EXPECT_LT(grid()->builtCount(), 40) << "tiles far above went";
}

TEST_F(MarketHomeTest, TheHomeShowsItsBackdropWhereNothingLiesOnIt)
{
    Json cards = Json::array();
    for (int i = 0; i < 3; ++i)
        cards.push_back(marketCardJson("c" + std::to_string(i), "卡片" + std::to_string(i), "cat-w"));
    server_.replyJson("GET", kAgentCategoriesPath, ok(Json::array({agentCategoryJson("cat-w", "写作", cards)})));
    openMarket();
    // Twice: the first frame also paints what lies under the home, later
    // ones only the home, copied over whatever was there.
    for (int frame = 0; frame < 2; ++frame) {
        // The grab paints the body with its children, so a pixel equal to the backdrop's means
        // that nothing else was drawn there.
        const QImage shown = body()->grab().toImage();
        const QImage backdrop = body()->backdrop();
        // Both images are read at the same points, so differing sizes would make the pixel checks
        // below meaningless.
        ASSERT_EQ(shown.size(), backdrop.size());
        // Left of the first tile, and below the only row of tiles.
        for (const QPoint at : {QPoint(2, AgentMarketBody::kGridTop + 40),
                                QPoint(body()->width() / 2, body()->height() - 8)})
            EXPECT_EQ(shown.pixelColor(at), backdrop.pixelColor(at)) << frame << " " << at.x() << "," << at.y();
    }
}

TEST_F(MarketHomeTest, ATileMovedOnToAnotherCardShowsAndOpensItAsANewTileWould)
{
    // Two kinds of cards, each kind with its own counts and price.
    Json cards = Json::array();
    for (int i = 0; i < 24; ++i) {
        // Cards 0 to 11 are 甲 and 12 to 23 are 乙. They differ in title, counts, price and
        // description, so anything a reused tile keeps from its old card becomes visible.
        const bool second = i >= 12;
        Json card = marketCardJson("c" + std::to_string(i), (second ? "乙" : "甲") + std::to_string(i), "cat-w");
        card["generate_count"] = second ? 98765 : 12;
        card["like_count"] = second ? 4321 : 3;
        card["pay_power"] = second ? 150 : 2;
        if (second)
            card["description"] = "短说明";
        cards.push_back(std::move(card));
    }
    server_.replyJson("GET", kAgentCategoriesPath, ok(Json::array({agentCategoryJson("cat-w", "写作", cards)})));
    openMarket();
    const QList<AgentCardTile*> before = grid()->shownTiles();
    ASSERT_FALSE(before.isEmpty());
    // The pointer rests on the first tile: that one is not moved on.
    pointerEnters(before.front());
    // 100 ms is the full length of the hover rise, so the first tile is standing raised when the
    // search replaces its card.
    clock_->advance(100);

    typeKeysInto(searchEditor(), QStringLiteral("乙"));
    processPendingEvents();
    EXPECT_EQ(tileTitles(), expectedSearch(QStringLiteral("乙")));
    const QList<AgentCardTile*> after = grid()->shownTiles();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_FALSE(after.contains(before.front())) << "the hovered tile went";
    int moved = 0;
    for (AgentCardTile* tile : after) {
        moved += before.contains(tile) ? 1 : 0;
        // The reference is a tile built directly for the same card, with the same parent and
        // geometry. It lives on the stack and leaves the viewport again at the end of each pass.
        AgentCardTile fresh(tile->card(), {}, grid()->viewport());
        fresh.setGeometry(tile->geometry());
        fresh.show();
        EXPECT_EQ(tile->titleText(), fresh.titleText());
        EXPECT_EQ(tile->descriptionText(), "短说明");
        EXPECT_EQ(tile->countsText(), "98765 4321");
        EXPECT_EQ(tile->costText(), fresh.costText());
        // The pixel comparison catches what the text getters cannot, such as old paint or a
        // leftover rise.
        EXPECT_EQ(tile->grab().toImage(), fresh.grab().toImage()) << tile->card().title.toStdString();
    }
    EXPECT_GT(moved, 0) << "tiles of cards that left the view show the new ones";

    // A moved tile opens its new card.
    AgentCardTile* target = nullptr;
    for (AgentCardTile* tile : after)
        if (before.contains(tile))
            target = tile;
    ASSERT_NE(target, nullptr);
    const QString title = target->card().title;
    // The tile is found by its title, which works because the number in each title makes it
    // unique.
    tapTile(title);
    ASSERT_TRUE(lastSelectedAgentCard().has_value());
    EXPECT_EQ(lastSelectedAgentCard()->title, title);
}

TEST_F(MarketHomeTest, TilesShowTheirCountsAndTheirCostLine)
{
    struct CostCase {
        Json payMode;
        Json payPower;
        Json unitChars;
        // The fallback price. It is 1 in the rows that must not use it, so a wrong fallback would
        // show as \"1 积分\".
        double estimate;
        QString shown;
    };
    const std::vector<CostCase> cases = {
        {"fixed", 20, nullptr, 1, "20 积分"},
        {"per_chars", 5, 1000, 1, "1000 字 / 5 积分"},
        {nullptr, 5, 1000, 1, "1000 字 / 5 积分"},
        {"fixed", 2.5, nullptr, 1, "3 积分"},
        {"per_chars", 4.4, 500, 1, "500 字 / 4 积分"},
        // What the card leaves out: its estimate of one run.
        {"fixed", nullptr, nullptr, 6.6, "7 积分"},
        {"per_chars", 5, nullptr, 2, "2 积分"},
    };
    // Prices are rounded to whole points: 2.5 shows 3 and 4.4 shows 4. A card without a pay mode
    // but with a unit is priced per characters. In the last row the price is 5 but the unit is
    // missing, so the estimate of 2 shows instead.
    for (const CostCase& c : cases) {
        Json json = agentCardJson("c", "卡");
        json["pay_mode"] = c.payMode;
        json["pay_power"] = c.payPower;
        json["unit_chars"] = c.unitChars;
        json["estimate_power"] = c.estimate;
        EXPECT_EQ(agentCostLine(AICard::fromJson(json)), c.shown) << json.dump();
    }

    Json fixed = marketCardJson("f", "固定价", "cat-w");
    fixed["pay_power"] = 20;
    fixed["generate_count"] = 1234;
    fixed["like_count"] = 56;
    Json perChars = marketCardJson("p", "按字数", "cat-w");
    perChars["pay_mode"] = "per_chars";
    perChars["pay_power"] = 5;
    perChars["unit_chars"] = 1000;
    server_.replyJson("GET", kAgentCategoriesPath,
                      ok(Json::array({agentCategoryJson("cat-w", "写作", {fixed, perChars})})));
    openMarket();
    AgentCardTile* tile = tileTitled("固定价");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->costText(), "20 积分");
    // The generate count comes first, then the like count.
    EXPECT_EQ(tile->countsText(), "1234 56");
    EXPECT_EQ(tileTitled("按字数")->costText(), "1000 字 / 5 积分");
    EXPECT_EQ(tile->titleText(), "固定价");
    EXPECT_TRUE(tile->descriptionText().startsWith("固定价："));
}

TEST_F(MarketHomeTest, AHoveredTileRisesFivePixelsIn100Ms)
{
    openMarket();
    AgentCardTile* tile = tileTitled("小红书文案");
    ASSERT_NE(tile, nullptr);
    const int rest = tile->cardRect().top();
    EXPECT_EQ(tile->cursor().shape(), Qt::PointingHandCursor);
    pointerEnters(tile);
    clock_->advance(50);
    // The tolerance leaves room for the shape of the curve halfway through.
    EXPECT_NEAR(tile->riseOffset(), 2.5, 0.6);
    clock_->advance(50);
    EXPECT_DOUBLE_EQ(tile->riseOffset(), 5.0);
    // The card moves up within its tile, so the rise changes cardRect() and not the tile's
    // geometry.
    EXPECT_EQ(tile->cardRect().top(), rest - 5);
    // This difference is the top margin of tileRoom(), so at rest the card sits right below that
    // room and rises into it.
    EXPECT_EQ(tile->geometry().marginsRemoved(AgentCardTile::tileRoom()).top() - tile->geometry().top(),
              rest) << "the tile itself stays where it is";
    pointerLeaves(tile);
    clock_->advance(100);
    EXPECT_DOUBLE_EQ(tile->riseOffset(), 0.0);
    EXPECT_EQ(tile->cardRect().top(), rest);
}

TEST_F(MarketHomeTest, TheSloganTypesAt150MsACharacterAndTheBarFadesInLate)
{
    openMarket();
    // A new home: back from a card builds it anew, with its motion from the start.
    tapTile("小红书文案");
    ASSERT_NE(panel(), nullptr);
    click(panel()->backButton()->button());
    processPendingEvents();
    ASSERT_NE(body(), nullptr);
    MarketWelcomeBanner* banner = body()->banner();
    const QString slogan = MarketWelcomeBanner::kSlogan;
    // The time covers the slogan's characters and 8 more: a slogan of 20 would take 150 * 28 =
    // 4200 ms.
    EXPECT_EQ(MarketWelcomeBanner::typingMs(), 150 * (slogan.size() + 8));
    EXPECT_EQ(banner->shownSlogan(), "|");
    EXPECT_DOUBLE_EQ(banner->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(bar()->opacity(), 0.0);

    clock_->advance(MarketWelcomeBanner::typingMs() / 4);
    // One is taken off for the caret \"|\", which is part of the shown text. Typing at an even
    // pace would have reached a quarter of the slogan by now.
    const int quarter = int(banner->shownSlogan().size()) - 1;
    EXPECT_LT(quarter, slogan.size() / 4) << "easing in";
    clock_->advance(MarketWelcomeBanner::typingMs() / 4);
    EXPECT_TRUE(banner->shownSlogan().endsWith("|"));
    EXPECT_NEAR(banner->shownSlogan().size() - 1, slogan.size() / 2.0, 1.0) << "halfway";
    EXPECT_TRUE(slogan.startsWith(banner->shownSlogan().chopped(1)));
    // The two quarters above are integer divisions and can lose half a millisecond each; the extra
    // 1 makes sure the clock reaches the end.
    clock_->advance(MarketWelcomeBanner::typingMs() / 2 + 1);
    EXPECT_EQ(banner->shownSlogan(), slogan + "|");
    EXPECT_DOUBLE_EQ(banner->opacity(), 1.0) << "faded in within a second";
    EXPECT_DOUBLE_EQ(bar()->opacity(), 1.0);

    // Another home: the bar waits 800 ms, then fades in over 500 ms.
    tapTile("公众号文案");
    click(panel()->backButton()->button());
    processPendingEvents();
    // The old banner went with the old home, so the pointer has to be fetched again before it is
    // used.
    banner = body()->banner();
    clock_->advance(500);
    EXPECT_GT(banner->opacity(), 0.0);
    EXPECT_LT(banner->opacity(), 0.5) << "easing in";
    // 500 + 299 = 799 ms, the last millisecond of the wait. The next step reaches 1050, halfway
    // through the fade but still below half opacity because it eases in, and the last one reaches
    // 1300 = 800 + 500.
    clock_->advance(299);
    EXPECT_DOUBLE_EQ(bar()->opacity(), 0.0);
    clock_->advance(251);
    EXPECT_GT(bar()->opacity(), 0.0);
    EXPECT_LT(bar()->opacity(), 0.5);
    clock_->advance(250);
    EXPECT_DOUBLE_EQ(bar()->opacity(), 1.0);
}

TEST_F(MarketHomeTest, TheOpenCategoryListGoesWithTheHome)
{
    openMarket();
    click(bar()->chooser());
    // The list hangs in an entry under the root view and not inside the page, so leaving the page
    // does not by itself show that it is gone.
    ASSERT_EQ(root_->findChildren<AnchoredPanelEntry*>().size(), 1);
    RouteHistory::instance().pushRoute(routes::my);
    processPendingEvents();
    EXPECT_TRUE(root_->findChildren<AnchoredPanelEntry*>().isEmpty()) << "nothing left over the window";
}

TEST_F(MarketHomeTest, SearchResultsWithoutACategoryInViewWaitBehindASpinner)
{
    openMarket();
    typeInSearch("wenan");
    processPendingEvents();
    ASSERT_EQ(tileTitles().size(), 3);
    // A category the market does not hold leaves no category in view.
    AICategory unknown;
    unknown.id = QStringLiteral("cat-x");
    unknown.name = QStringLiteral("其他");
    // The event goes to the market directly, because the list offers no category that the market
    // does not hold.
    market().add(AIMarketEventFilterByCategory{unknown});
    processPendingEvents();
    EXPECT_TRUE(market().state().categories.isEmpty());
    // With a search still in force, no category in view counts as waiting: a spinner stands in the
    // grid's place, and the empty picture stays away, unlike in a market that loaded empty.
    EXPECT_TRUE(body()->showsGridSpinner());
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_FALSE(body()->showsEmpty());
}
