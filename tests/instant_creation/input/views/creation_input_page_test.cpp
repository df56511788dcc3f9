// The input page as it starts: the spinner before any persona, which persona
// it selects and what it logs and stores, the list of personas (rows or
// avatars, the chosen one, the animations, a tap), the layout of the middle
// column that folds and opens the list, and the button back to its top.
#include "instant_creation/input/views/creation_input_page_env.h"

#include "instant_creation/input/views/creation_options_panel.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/tap_area.h"
#include "kit/inputs/app_text_field.h"
#include "platform/lottie/lottie_view.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Opens the page on prepared values and checks each result in several places: the widgets shown,
// the state of choices and settings, the stored keys and the log. Stored values have to be set
// before opening, because they decide the starting persona, the fold of the list and the domain.
// Choosing a persona is asynchronous, so those tests first wait with pumpUntil() for the state,
// then settle() so the page can rebuild, and only then look at widgets. Fades and scrolling move
// with advance(), which lets a test stop halfway through an animation.
class CreationInputPageTest : public test::CreationInputPageEnv {
protected:
    // Resizes the window so that the middle column is `width` wide, and lets
    // the page answer the new width.
    void makeMiddleColumn(int width)
    {
        QScrollArea* middle = page_->middleColumn();
        ASSERT_NE(middle, nullptr);
        // Everything in the window beside the middle column. It is measured anew on each call
        // because folding the list changes it: the list column is 200 wide when open and 66 when
        // folded.
        const int offset = window_->width() - middle->width();
        window_->resize(width + offset, window_->height());
        settle();
    }

    // Reads the state, not the widget, so tests also check the width of the list column to see
    // that the page followed.
    bool listExpanded() const { return page_->settings()->state().virtualHumanListExpanded; }
};

} // namespace

TEST_F(CreationInputPageTest, WithoutAnyPersonaThePageIsOnlyACentredSpinner)
{
    // Before the answer, and after an answer without personas.
    const auto gate = holdPersonas(Json::array());
    openPage();
    // Round 0 looks at the page while the answer is held back. Opening the gate at its end
    // delivers the empty array, so round 1 sees the same page after loading.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(page_->spinner(), nullptr) << round;
        EXPECT_EQ(page_->content(), nullptr) << round;
        EXPECT_EQ(page_->inputPanel(), nullptr) << round;
        const QPoint centre = page_->spinner()->geometry().center();
        // One pixel of tolerance covers the integer halving of odd sizes and QRect's centre, which
        // is computed from inclusive edges.
        EXPECT_NEAR(centre.x(), page_->width() / 2, 1);
        EXPECT_NEAR(centre.y(), page_->height() / 2, 1);
        gate->open();
        ASSERT_TRUE(test::pumpUntil([this] { return !humans()->state().isLoading; }));
        settle();
    }
    EXPECT_TRUE(pageLines().isEmpty()) << "nothing to start with";
}

TEST_F(CreationInputPageTest, AFirstVisitSelectsTheFirstPersonaStoresItAndSaysSo)
{
    openStartedPage();
    ASSERT_NE(page_->content(), nullptr);
    EXPECT_EQ(page_->spinner(), nullptr);
    EXPECT_EQ(choices().selectedVirtualHuman->id, "vh-1");
    EXPECT_EQ(stored(QString::fromLatin1(kLastChooseVirtualHumanKey)), "vh-1");
    // The controller has to learn of the persona as well, since it exposes the id and name
    // separately from the page's own choices.
    EXPECT_EQ(controller_->virtualHumanId(), Nullable<QString>(QStringLiteral("vh-1")));
    EXPECT_EQ(controller_->virtualHumanName(), Nullable<QString>(QStringLiteral("小帆")));
    EXPECT_EQ(page_->virtualHumans().size(), 3);
    EXPECT_EQ(page_->hoveredVirtualHumans().size(), 3);
    // The default of true makes a missing entry fail: the persona must already be in the map,
    // marked as not hovered.
    EXPECT_FALSE(page_->hoveredVirtualHumans().value(QStringLiteral("vh-2"), true));
    // The prefix changes from 未初始化 to vh-1 partway, because the first two lines are written before
    // a persona is selected. The exact list also rules out a second selection during the start.
    EXPECT_EQ(pageLines(), (QStringList{"【计划任务创作:未初始化】初始化虚拟人数据: 3个", "【计划任务创作:未初始化】正常模式",
                                        "【计划任务创作:vh-1】选择虚拟人: 小帆", "【计划任务创作:vh-1 通过页面选择初始化"}));
    EXPECT_EQ(page_->inputPanel()->inputs().virtualHuman->id, "vh-1");
    EXPECT_DOUBLE_EQ(page_->contentOpacity(), 1.0);
}

TEST_F(CreationInputPageTest, TheStartingPersonaComesFromTheGivenIdOrTheStoredOneOrElseTheFirst)
{
    // An empty preset counts as no given id, so the stored one is used. A preset that matches no
    // persona does not fall back to the stored one: with vh-2 stored and vh-gone given, the first
    // persona, vh-1, is selected.
    const struct {
        const char* name;
        const char* storedId; // nullptr: nothing stored
        const char* preset;
        const char* selected;
    } cases[] = {
        {"a stored persona", "vh-2", "", "vh-2"},
        {"a stored persona that was deleted", "vh-gone", "", "vh-1"},
        {"a given persona wins over the stored one", "vh-2", "vh-3", "vh-3"},
        {"a given persona that does not exist", "vh-2", "vh-gone", "vh-1"},
    };
    for (const auto& c : cases) {
        store(QString::fromLatin1(kLastChooseVirtualHumanKey), QString::fromUtf8(c.storedId));
        // Drops the personas kept from the previous case before the page is opened again.
        humans_.reset();
        openStartedPage(pageParams(QString::fromUtf8(c.preset)));
        EXPECT_EQ(choices().selectedVirtualHuman->id, QString::fromUtf8(c.selected)) << c.name;
        // The outcome is written back whatever its source, so a stored vh-gone becomes vh-1 and a
        // given vh-3 replaces the stored vh-2.
        EXPECT_EQ(stored(QString::fromLatin1(kLastChooseVirtualHumanKey)), QString::fromUtf8(c.selected)) << c.name;
    }
}

TEST_F(CreationInputPageTest, TheListShowsThePersonasInTwoHundredPixelsWithTheChosenOneBorderedAndChecked)
{
    openStartedPage();
    VirtualHumanChoiceList* list = page_->virtualHumanList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 200);
    EXPECT_EQ(page_->listColumn()->width(), 200);
    ASSERT_NE(page_->listTitle(), nullptr);
    EXPECT_EQ(page_->listTitle()->text(), "选择虚拟人");
    ASSERT_EQ(list->tiles().size(), 3);
    for (VirtualHumanChoiceTile* tile : list->tiles()) {
        const bool chosen = tile->virtualHuman().id == "vh-1";
        EXPECT_EQ(tile->isChosen(), chosen);
        // The check mark is not merely hidden on the other tiles; it must not exist there.
        EXPECT_EQ(tile->check() != nullptr, chosen);
        EXPECT_EQ(tile->isAnimating(), chosen) << "only the chosen one plays";
    }
    QStringList names;
    for (GeneralText* text : list->findChildren<GeneralText*>())
        names << text->text();
    // Three personas give five texts: two have a title under the name, and 小舟 has none, so no
    // label is made for it.
    EXPECT_EQ(names, (QStringList{"小帆", "科技博主", "小墨", "生活家", "小舟"})) << "no empty title line";

    // The pointer over a tile plays it and is kept per persona.
    VirtualHumanChoiceTile* other = list->tile(QStringLiteral("vh-2"));
    test::pointerEnters(other);
    EXPECT_TRUE(other->isAnimating());
    EXPECT_TRUE(page_->hoveredVirtualHumans().value(QStringLiteral("vh-2")));
    test::pointerLeaves(other);
    EXPECT_FALSE(other->isAnimating());
    // Again the default is true, so leaving must set the entry to false rather than remove it.
    EXPECT_FALSE(page_->hoveredVirtualHumans().value(QStringLiteral("vh-2"), true));

    // A tap selects as the user does.
    logs_.clear();
    click(other);
    ASSERT_TRUE(test::pumpUntil([this] { return choices().selectedVirtualHuman->id == "vh-2"; }));
    settle();
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-2 通过页面选择初始化"));
    EXPECT_EQ(stored(QString::fromLatin1(kLastChooseVirtualHumanKey)), "vh-2");
    // Tiles are fetched from the page again, because the list may have been rebuilt by the
    // selection and older pointers may no longer be the tiles shown.
    EXPECT_TRUE(page_->virtualHumanList()->tile(QStringLiteral("vh-2"))->isChosen());
    EXPECT_FALSE(page_->virtualHumanList()->tile(QStringLiteral("vh-1"))->isChosen());
    EXPECT_FALSE(page_->virtualHumanList()->tile(QStringLiteral("vh-1"))->isAnimating());
}

TEST_F(CreationInputPageTest, FoldedTheListShowsRingedAvatarsThatChooseToo)
{
    // The key holds the folded state, the opposite of virtualHumanListExpanded, so "true" here
    // means not expanded.
    store(CreationInputSettings::kListCollapsedKey, QStringLiteral("true"));
    openStartedPage();
    EXPECT_FALSE(listExpanded());
    EXPECT_EQ(page_->listColumn()->width(), 66);
    EXPECT_EQ(page_->listTitle(), nullptr);
    VirtualHumanChoiceList* rail = page_->virtualHumanList();
    ASSERT_NE(rail, nullptr);
    ASSERT_EQ(rail->tiles().size(), 3);
    for (VirtualHumanChoiceTile* tile : rail->tiles()) {
        // The 40 pixel avatar in a 48 pixel tile leaves eight pixels in each direction for the
        // ring.
        EXPECT_EQ(tile->size(), QSize(48, 48));
        EXPECT_EQ(tile->avatar()->size(), QSize(40, 40));
        EXPECT_EQ(tile->isAnimating(), tile->virtualHuman().id == "vh-1");
    }
    test::pointerEnters(rail->tile(QStringLiteral("vh-3")));
    EXPECT_TRUE(rail->tile(QStringLiteral("vh-3"))->isAnimating());
    EXPECT_TRUE(page_->hoveredVirtualHumans().value(QStringLiteral("vh-3")));
    click(rail->tile(QStringLiteral("vh-3")));
    ASSERT_TRUE(test::pumpUntil([this] { return choices().selectedVirtualHuman->id == "vh-3"; }));
    settle();
    EXPECT_EQ(stored(QString::fromLatin1(kLastChooseVirtualHumanKey)), "vh-3");
    EXPECT_TRUE(page_->virtualHumanList()->tile(QStringLiteral("vh-3"))->isChosen());
}

TEST_F(CreationInputPageTest, TheArrowFoldsAndOpensTheListAndStoresIt)
{
    openStartedPage();
    ASSERT_NE(page_->listToggle(), nullptr);
    click(page_->listToggle());
    EXPECT_FALSE(listExpanded());
    EXPECT_EQ(page_->listColumn()->width(), 66);
    // Both directions are written out: opening again stores "false" instead of removing the key,
    // so a choice by hand differs from never having chosen.
    EXPECT_EQ(stored(CreationInputSettings::kListCollapsedKey), "true");
    click(page_->listToggle());
    EXPECT_TRUE(listExpanded());
    EXPECT_EQ(page_->listColumn()->width(), 200);
    EXPECT_EQ(stored(CreationInputSettings::kListCollapsedKey), "false");
}

TEST_F(CreationInputPageTest, ANarrowMiddleColumnFoldsTheListAndAWideOneOpensItWithoutStoring)
{
    openStartedPage();
    makeMiddleColumn(300);
    EXPECT_TRUE(listExpanded()) << "300 is still wide enough";
    // The limits for folding (below 300) and opening (from 480) lie 180 apart, more than the 134
    // pixels the list frees by folding. A column of 299 that gains them reaches 433, still short
    // of 480, so the list does not flip back and forth.
    makeMiddleColumn(299);
    EXPECT_FALSE(listExpanded());
    EXPECT_TRUE(page_->isListAutoCollapsed());
    EXPECT_EQ(page_->listToggle(), nullptr) << "no arrow while folded by the width";
    EXPECT_EQ(page_->listColumn()->width(), 66);

    makeMiddleColumn(479);
    EXPECT_FALSE(listExpanded());
    EXPECT_EQ(page_->listToggle(), nullptr);
    // Opening takes the 134 pixels back, which leaves about 346 for the column and stays above the
    // folding limit.
    makeMiddleColumn(480);
    EXPECT_TRUE(listExpanded());
    EXPECT_FALSE(page_->isListAutoCollapsed());
    EXPECT_NE(page_->listToggle(), nullptr);
    EXPECT_EQ(page_->listColumn()->width(), 200);
    // stored() gives "<missing>" for a key never written. Folding by width must leave it so, or a
    // narrow window would change how the page opens next time.
    EXPECT_EQ(stored(CreationInputSettings::kListCollapsedKey), "<missing>");
}

TEST_F(CreationInputPageTest, NearTheEndOfTheMiddleColumnAButtonFadesInAndTakesItBackToTheTop)
{
    // A remembered domain brings the template picker, taller than the column.
    store(lastDomainKey(QStringLiteral("vh-1")), QStringLiteral("d1"));
    openStartedPage(pageParams(), QSize(1440, 760));
    QScrollBar* bar = page_->middleColumn()->verticalScrollBar();
    // The positions below are counted back from the maximum. With a smaller one, maximum - 101
    // could fall below 0 and be clamped, and the limit would not be tested.
    ASSERT_GT(bar->maximum(), 150) << "the column must scroll for this test";
    EXPECT_FALSE(page_->isNearBottom());
    EXPECT_EQ(page_->backToTopButton(), nullptr);

    bar->setValue(bar->maximum() - 101);
    settle();
    EXPECT_FALSE(page_->isNearBottom()) << "101 pixels from the end";
    // The limit is inclusive: 100 pixels from the end counts as near, 101 does not.
    bar->setValue(bar->maximum() - 100);
    settle();
    EXPECT_TRUE(page_->isNearBottom());
    BackToTopButton* button = page_->backToTopButton();
    ASSERT_NE(button, nullptr);
    EXPECT_LT(button->opacity(), 0.1);
    // The fade lasts 200 milliseconds, so 100 is its middle. The wide bounds leave room for the
    // shape of the curve.
    advance(100);
    EXPECT_GT(button->opacity(), 0.3);
    EXPECT_LT(button->opacity(), 0.7);
    advance(100);
    EXPECT_DOUBLE_EQ(button->opacity(), 1.0);
    // 16 from the right and 24 from the bottom of the column.
    const QRect column = page_->middleColumn()->rect();
    // QRect's right() and bottom() are the last pixel inside, one less than left plus width. Both
    // sides use them, so the differences are exactly 16 and 24.
    EXPECT_EQ(button->geometry().right(), column.right() - 16);
    EXPECT_EQ(button->geometry().bottom(), column.bottom() - 24);

    const int from = bar->value();
    click(button);
    // The way back takes 500 milliseconds, checked here in two halves; a jump straight to the top
    // would fail the first.
    advance(250);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), from);
    EXPECT_NEAR(bar->value(), from / 2, from / 10) << "ease in and out: halfway at half the time";
    advance(250);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(page_->isNearBottom());
    // Reaching the top starts the fade out, and after its 200 milliseconds the button is gone, not
    // just transparent.
    advance(200);
    EXPECT_EQ(page_->backToTopButton(), nullptr) << "faded out again";
}

TEST_F(CreationInputPageTest, AnotherPersonaStartsTheColumnOverAsNotNearItsEnd)
{
    store(lastDomainKey(QStringLiteral("vh-1")), QStringLiteral("d1"));
    openStartedPage(pageParams(), QSize(1440, 760));
    QScrollBar* bar = page_->middleColumn()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
    // Without this the last check would pass even if the flag had never been set.
    ASSERT_TRUE(page_->isNearBottom());
    // 小舟 has no domains: nothing below the options, nothing to scroll.
    click(page_->virtualHumanList()->tile(QStringLiteral("vh-3")));
    ASSERT_TRUE(test::pumpUntil([this] { return choices().selectedVirtualHuman->id == "vh-3"; }));
    settle();
    // In a column that cannot scroll, value and maximum are both 0, a distance that would count as
    // near the end. The flag must still be false, or the button would show with nowhere to go.
    EXPECT_FALSE(page_->isNearBottom());
    EXPECT_EQ(page_->taxonomyPicker(), nullptr);
    ASSERT_NE(page_->templatePlaceholder(), nullptr);
    EXPECT_EQ(page_->templatePlaceholder()->text(), "请先选择创作领域");
}

TEST_F(CreationInputPageTest, TheTopicFieldStartsWithTheGivenTopicAndTheCardFollowsItsTextAndFocus)
{
    openStartedPage(pageParams({}, QStringLiteral("春日限定")));
    EXPECT_EQ(page_->topicTextController()->text(), "春日限定");
    EXPECT_TRUE(page_->hasTopicText());
    EXPECT_TRUE(page_->inputPanel()->inputs().hasTopicText);
    // Compares pointers: the controller holds the page's own text controller and focus node, so a
    // change made through either is seen by both.
    EXPECT_EQ(controller_->topicTextController(), page_->topicTextController());
    EXPECT_EQ(controller_->topicFocusNode(), page_->topicFocusNode());

    // Focus goes to the inner editor, the widget that takes the typing, and must be reported up to
    // the page and on to the card.
    page_->inputPanel()->topicField()->editorWidget()->setFocus();
    settle();
    EXPECT_TRUE(page_->isTopicFieldFocused());
    EXPECT_TRUE(page_->inputPanel()->inputs().isTopicFieldFocused);
    page_->topicTextController()->clear();
    settle();
    EXPECT_FALSE(page_->inputPanel()->inputs().hasTopicText);
}

TEST_F(CreationInputPageTest, TheOptionsFormsChangesAreSavedAndItsPlatformToldToTheController)
{
    openStartedPage();
    CreationOptionsPanel* form = page_->optionsPanel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->params().fields.size(), 3);
    // Calls the callback as the form would. The new object replaces the options as a whole: the
    // stored text below has no trace of the default style.
    form->params().onOptionsChanged(Json{{"model", "DeepSeek-V3"}, {"content_length", 2000}, {"platform", "知乎"}});
    ASSERT_TRUE(test::pumpUntil([this] { return controller_->platformId().hasValue(); }));
    settle();
    EXPECT_EQ(controller_->platformId(), Nullable<QString>(QStringLiteral("知乎")));
    // An exact match of the text, so it also fixes the order of the keys as given, the whole
    // number without decimals and the Chinese characters left unescaped.
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey),
              R"({"model":"DeepSeek-V3","content_length":2000,"platform":"知乎"})");
    // 2000 / 500 is exactly 4, so nothing is rounded up here.
    EXPECT_EQ(page_->inputPanel()->inputs().estimatedPoints, 4) << "2000 characters at 500 a point";
    EXPECT_EQ(page_->optionsPanel()->params().selectedOptions.value("content_length", Json()), 2000);

    CreationCategories categories;
    categories.insert(QStringLiteral("platform"), QStringLiteral("社区"));
    // Categories come through their own callback and are stored under their own key, apart from
    // the options saved above.
    form->params().onCategoriesChanged(categories);
    settle();
    EXPECT_EQ(stored(CreationInputSettings::kSelectedCategoriesKey), R"({"platform":"社区"})");
}
