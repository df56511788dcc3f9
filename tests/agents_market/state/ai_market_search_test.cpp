// AIMarketBloc's search over the cards in view, by title and by pinyin, and
// the category filter.
#include "agents_market/state/ai_market_bloc_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Fixture for search and category filter. The tests load a small market, post events and compare
// what the state lists, both the result cards and the categories in view.
class AIMarketSearchTest : public AIMarketBlocTest {
protected:
    // Ids in result order with repeats kept, since the tests pin both the order and a card listed
    // twice.
    QStringList resultIds() const
    {
        QStringList ids;
        for (const AICard& card : state().searchedResultCards)
            ids << card.id;
        return ids;
    }
};

// Two categories; "c-exact-a" and "c-exact-b" are both titled "Copy".
Json agentSearchMarket(bool withCustomCard = true)
{
    std::vector<Json> writing = {agentCardJson("c-xhs", "小红书文案", "cat-1"), agentCardJson("c-exact-a", "Copy", "cat-1"),
                                 agentCardJson("c-long", "长文生成", "cat-1")};
    // This card is what a search without a match falls back to. Leaving it out lets a test see the
    // empty result.
    if (withCustomCard)
        writing.push_back(agentCardJson("c-custom", "自定义撰写", "cat-1"));
    // The title is lower case here and "Copy" in the first category, so the two are equal to a
    // query only when case is ignored.
    std::vector<Json> marketing = {agentCardJson("c-exact-b", "copy", "cat-2"),
                                   agentCardJson("c-copywriter", "Copywriter Pro", "cat-2"),
                                   agentCardJson("c-bank", "银行营销", "cat-2")};
    return Json::array({agentCategoryJson("cat-1", "写作", writing), agentCategoryJson("cat-2", "营销", marketing)});
}

// Runs the queries one after another on the same bloc without clearing in between, so each search
// must replace the results of the one before.
TEST_F(AIMarketSearchTest, FindsCardsByTitleAndPinyinInPassOrder)
{
    loadMarket(agentSearchMarket());
    struct Case {
        QString query;
        QStringList ids;
    };
    // Two cases traced: " COPY " loses its spaces and its case, equals the titles of c-exact-b and
    // c-exact-a, and is then contained in "Copywriter Pro". "xhswa" is no run of letters in
    // xiaohongshuwenan, but x, h, s, w and a occur there in that order.
    const std::vector<Case> cases = {
        // Only spaces: every card of the view, in order.
        {QStringLiteral("  "),
         {"c-xhs", "c-exact-a", "c-long", "c-custom", "c-exact-b", "c-copywriter", "c-bank"}},
        // Exact matches met as A then B list B, A; then titles containing it.
        {QStringLiteral(" COPY "), {"c-exact-b", "c-exact-a", "c-copywriter"}},
        // Full pinyin without spaces is an exact match.
        {QStringLiteral("xiaohongshuwenan"), {"c-xhs"}},
        // Part of the pinyin is contained.
        {QStringLiteral("hongshu"), {"c-xhs"}},
        // Initials in order, through the pinyin.
        {QStringLiteral("xhs"), {"c-xhs"}},
        {QStringLiteral("xhswa"), {"c-xhs"}},
        // Polyphones read as the word.
        {QStringLiteral("changwen"), {"c-long"}},
        {QStringLiteral("yinhang"), {"c-bank"}},
        // Chinese text is contained in the title.
        {QStringLiteral("文案"), {"c-xhs"}},
        // Exact "自定义撰写" first.
        {QStringLiteral("自定义撰写"), {"c-custom"}},
        // Nothing matches: the "自定义撰写" cards.
        {QStringLiteral("qqqq"), {"c-custom"}},
    };
    for (const Case& c : cases) {
        add(AIMarketEventSearchCards{c.query});
        // A query of nothing but spaces also counts as searching, although it lists the whole
        // view.
        EXPECT_TRUE(state().isSearching) << c.query.toStdString();
        EXPECT_EQ(resultIds(), c.ids) << c.query.toStdString();
    }
}

// The fallback has no card to offer, so the list is empty, yet the state still says a search is
// on.
TEST_F(AIMarketSearchTest, NoMatchWithoutACustomCardListsNothing)
{
    loadMarket(agentSearchMarket(false));
    add(AIMarketEventSearchCards{QStringLiteral("qqqq")});
    EXPECT_TRUE(state().isSearching);
    EXPECT_TRUE(state().searchedResultCards.isEmpty());
}

// The filter narrows categories and leaves originCategories whole. Search reads the narrowed view,
// so cards outside it are neither matched nor used as the fallback.
TEST_F(AIMarketSearchTest, SearchesTheCategoryInViewAndClearing)
{
    loadMarket(agentSearchMarket());
    AICategory marketing;
    marketing.id = QStringLiteral("cat-2");
    marketing.name = QStringLiteral("营销");
    add(AIMarketEventFilterByCategory{marketing});
    // The filter must have taken hold before searching, or the results below would cover both
    // categories.
    ASSERT_EQ(state().categories.size(), 1);
    EXPECT_EQ(state().originCategories.size(), 2);

    add(AIMarketEventSearchCards{QStringLiteral("copy")});
    // c-exact-a carries the same title but sits in cat-1, which is out of view.
    EXPECT_EQ(resultIds(), (QStringList{"c-exact-b", "c-copywriter"}));
    // The view has no "自定义撰写" card: nothing.
    add(AIMarketEventSearchCards{QStringLiteral("qqqq")});
    EXPECT_TRUE(state().searchedResultCards.isEmpty());

    add(AIMarketEventClearSearch{});
    // Clearing drops the flag and the results together. The category filter is undone by its own
    // event, AIMarketEventResetCategories.
    EXPECT_FALSE(state().isSearching);
    EXPECT_TRUE(state().searchedResultCards.isEmpty());
    add(AIMarketEventResetCategories{});
    EXPECT_EQ(state().categories, state().originCategories);
}

// Shows what the filter goes by: the name 全部 wins over the id, and other categories are looked up
// by id, even with no name set.
TEST_F(AIMarketSearchTest, TheCategoryNamedAllShowsEveryCategoryWhateverItsId)
{
    loadMarket(agentSearchMarket());
    AICategory marketing;
    marketing.id = QStringLiteral("cat-2");
    add(AIMarketEventFilterByCategory{marketing});
    ASSERT_EQ(state().categories.size(), 1);

    AICategory all;
    // This id belongs to a real category. If the id decided, the view would shrink to 写作 instead
    // of showing both.
    all.id = QStringLiteral("cat-1");
    all.name = QStringLiteral("全部");
    add(AIMarketEventFilterByCategory{all});
    // The view held cat-2 alone before this, so the filter must work from originCategories and not
    // from what was already narrowed.
    EXPECT_EQ(state().categories, state().originCategories);

    AICategory unknown;
    unknown.id = QStringLiteral("nope");
    add(AIMarketEventFilterByCategory{unknown});
    // An id that no category has gives an empty view; it does not fall back to showing everything.
    EXPECT_TRUE(state().categories.isEmpty());
}

// Results are not merged by card id: c1 is met once in each category and listed both times. The
// query zbzs takes its letters in order from zhoubaozhushou.
TEST_F(AIMarketSearchTest, ACardInTwoCategoriesIsListedTwice)
{
    loadMarket(Json::array({agentCategoryJson("cat-1", "写作", {agentCardJson("c1", "周报助手", "cat-1")}),
                            agentCategoryJson("cat-2", "热门", {agentCardJson("c1", "周报助手", "cat-1")})}));
    add(AIMarketEventSearchCards{QStringLiteral("zbzs")});
    EXPECT_EQ(resultIds(), (QStringList{"c1", "c1"}));
}

// The first argument's letters must all occur in the second in the same order, with gaps allowed.
// An empty query fits anything, "abcd" fails on its last letter, and "aa" fits "aba" because each
// letter uses up a position of its own.
TEST(AgentCardSearch, LettersInOrder)
{
    EXPECT_TRUE(lettersInOrder(u"", u"abc"));
    EXPECT_TRUE(lettersInOrder(u"ac", u"abc"));
    EXPECT_FALSE(lettersInOrder(u"ca", u"abc"));
    EXPECT_FALSE(lettersInOrder(u"abcd", u"abc"));
    EXPECT_TRUE(lettersInOrder(u"aa", u"aba"));
}

// 好 turns into hao, while the second character has no reading and puts the whole title in its
// place, so the result is hao followed by both original characters.
TEST(AgentCardSearch, AnUnreadableHanCharacterStandsForTheWholeTitle)
{
    // The second character lies outside the basic plane and takes two QChars, so this also covers
    // a title whose length differs from its number of characters.
    const QString title = QStringLiteral("好") + QString::fromUcs4(U"𠀀");
    EXPECT_EQ(titlePinyin(title), QStringLiteral("hao") + title);
}

} // namespace
