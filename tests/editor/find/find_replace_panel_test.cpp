// The find and replace panel of the article editor, used as a person does:
// typing in the find field, the counter, the case button, Enter, Escape,
// the replace row and its buttons, and what the editor shows meanwhile.
#include "editor/editor_page_fixture.h"

#include "editor/find/find_replace_panel.h"
#include "kit/focus/focus_node.h"
#include "kit/menu/tooltip_icon_button.h"
#include "platform/editor/view/overlays/floating_toolbar.h"

#include <QLineEdit>

namespace mofan {
namespace {

using test::paragraphJson;

// Works on a whole editor page, so the panel, the selection and the overlays act together.
// openFind() has to come first, since it sets the panel the other helpers use.
class FindReplacePanelTest : public test::EditorPageTest {
protected:
    // Loads the blocks and opens the panel with Ctrl+F from the focused editor, as a user would. A
    // smaller size makes the page scroll.
    FindReplacePanel* openFind(const std::string& blocks, QSize size = {640, 420})
    {
        openPage(blocks, {}, size);
        editor()->setFocus();
        press(Qt::Key_F, Qt::ControlModifier);
        panel = qobject_cast<FindReplacePanel*>(page->overlays().findPanel().panel());
        EXPECT_TRUE(panel);
        return panel;
    }
    // Sends one key at a time and adds to what the field holds, so the search runs for every
    // prefix of the text and not just for the whole.
    void typeInFind(const QString& text) const { QTest::keyClicks(panel->findField(), text); }
    // The click goes to the inner button at the centre of its own rectangle, not to the widget
    // around it.
    void clickButton(TooltipIconButton* button) const
    {
        QTest::mouseClick(button->button(), Qt::LeftButton, Qt::NoModifier, button->button()->rect().center());
    }

    // Null until openFind() has run. The page's overlays hold the panel; the fixture only points
    // to it.
    FindReplacePanel* panel = nullptr;
};

TEST_F(FindReplacePanelTest, TheCounterFollowsTypingAndTheCaseButtonAtOnce)
{
    openFind(paragraphJson("abc") + "," + paragraphJson("ABC"));
    EXPECT_EQ(panel->counterText(), i18n("findAndReplace.noResult"));
    typeInFind("abc");
    EXPECT_EQ(panel->counterText(), "1 of 2");
    // With case kept only "abc" is left. The counter changes with the click, without another key
    // in the find field.
    clickButton(panel->caseButton());
    EXPECT_TRUE(panel->search().caseSensitive());
    EXPECT_EQ(panel->counterText(), "1 of 1");
    clickButton(panel->caseButton());
    EXPECT_EQ(panel->counterText(), "1 of 2");
    // Added to the text already there, which makes "abcd".
    typeInFind("d");
    EXPECT_EQ(panel->counterText(), i18n("findAndReplace.noResult"));
}

TEST_F(FindReplacePanelTest, EnterAndTheArrowsMoveThroughTheMatches)
{
    // Four blocks with three matches each, twelve in all.
    std::string blocks;
    for (int i = 0; i < 4; ++i)
        blocks += (blocks.empty() ? "" : ",") + paragraphJson("e e e");
    openFind(blocks);
    typeInFind("e");
    EXPECT_EQ(panel->counterText(), "1 of 12");
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    EXPECT_EQ(panel->counterText(), "3 of 12");
    // The third match is the last "e" of the first block, at offset 4.
    EXPECT_EQ(selection(), (Selection{{{0}, 4}, {{0}, 5}}));
    // Three steps back from 3 lead over 2 and 1 and wrap around to 12.
    clickButton(panel->previousButton());
    clickButton(panel->previousButton());
    clickButton(panel->previousButton());
    EXPECT_EQ(panel->counterText(), "12 of 12");
    clickButton(panel->nextButton());
    EXPECT_EQ(panel->counterText(), "1 of 12");
    EXPECT_FALSE(page->overlays().floatingToolbar()->isVisible()) << "no floating toolbar on a match";
}

TEST_F(FindReplacePanelTest, EnterGivesTheFocusBackAfterAMoment)
{
    openFind(paragraphJson("one two one"));
    ASSERT_TRUE(panel->findField()->hasFocus()) << "the find field takes the focus as the panel opens";
    typeInFind("one");
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    EXPECT_EQ(panel->counterText(), "2 of 2");
    // Takes the focus away by hand, so that its return can be seen.
    editor()->setFocus();
    // One millisecond short of the delay, and then the last one: the focus must come back at that
    // point and not before.
    advance(FindReplacePanel::kRefocusDelayMs - 1);
    EXPECT_FALSE(panel->findField()->hasFocus());
    advance(1);
    EXPECT_TRUE(panel->findField()->hasFocus());

    // Enter in the replace field moves on without replacing.
    clickButton(panel->toggleButton());
    ASSERT_TRUE(panel->replaceRow()->isVisible());
    panel->replaceFocus()->requestFocus();
    QTest::keyClicks(panel->replaceField(), "1");
    // Goes from the second match of two to the first, wrapping around. The document stays as it is
    // although the replace field has text.
    QTest::keyClick(panel->replaceField(), Qt::Key_Return);
    EXPECT_EQ(panel->counterText(), "1 of 2");
    EXPECT_EQ(blocks(), paragraphJson("one two one"));
    editor()->setFocus();
    advance(FindReplacePanel::kRefocusDelayMs);
    // The focus returns to the field where Enter was pressed, not always to the find field.
    EXPECT_TRUE(panel->replaceField()->hasFocus());
}

TEST_F(FindReplacePanelTest, EscapeAndAnEmptiedFieldLeaveEverythingAsItIs)
{
    openFind(paragraphJson("find the word find"));
    typeInFind("find");
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    const auto highlighted = selection();
    ASSERT_EQ(highlighted, (Selection{{{0}, 14}, {{0}, 18}}));

    QTest::keyClick(panel->findField(), Qt::Key_Escape);
    EXPECT_EQ(page->overlays().findPanel().panel(), panel) << "the panel stays open";
    EXPECT_EQ(panel->findField()->text(), "find");
    EXPECT_EQ(blocks(), paragraphJson("find the word find"));

    panel->findField()->selectAll();
    // Empties the field with real keys. An empty text starts no search, so the counter and the
    // selection keep the last result.
    QTest::keyClick(panel->findField(), Qt::Key_Backspace);
    EXPECT_EQ(panel->findField()->text(), "");
    EXPECT_EQ(panel->counterText(), "2 of 2") << "the last result stays";
    EXPECT_EQ(selection(), highlighted);

    clickButton(panel->closeButton());
    // Lets a deferred removal of the panel finish before the checks.
    test::processPendingEvents();
    EXPECT_FALSE(page->overlays().findPanel().panel());
    EXPECT_TRUE(editor()->hasFocus()) << "the keys go back to the editor";
}

TEST_F(FindReplacePanelTest, TheReplaceRowReplacesOneOrAll)
{
    openFind(paragraphJson("banana"));
    EXPECT_FALSE(panel->replaceRow()->isVisible());
    clickButton(panel->toggleButton());
    EXPECT_TRUE(panel->replaceRow()->isVisible());
    typeInFind("a");
    EXPECT_EQ(panel->counterText(), "1 of 3");

    clickButton(panel->replaceButton());
    EXPECT_EQ(blocks(), paragraphJson("banana")) << "an empty replace field does nothing";
    QTest::keyClicks(panel->replaceField(), "o");
    clickButton(panel->replaceButton());
    EXPECT_EQ(blocks(), paragraphJson("bonana"));
    // The match at 1 is gone and those at 3 and 5 are left. Index 0 now names the one at 3, so the
    // counter reads 1 of 2.
    EXPECT_EQ(panel->counterText(), "1 of 2");

    // Hiding and showing the row keeps the result.
    clickButton(panel->toggleButton());
    clickButton(panel->toggleButton());
    EXPECT_EQ(panel->counterText(), "1 of 2");
    QTest::keyClicks(panel->replaceField(), "x");
    // The field still had the "o" from before when the key was typed; this makes the replacement
    // exactly "x".
    panel->replaceField()->setText("x");
    clickButton(panel->replaceAllButton());
    // Only the two remaining matches change. The "o" from the single replacement stays.
    EXPECT_EQ(blocks(), paragraphJson("bonxnx"));
    EXPECT_EQ(panel->counterText(), i18n("findAndReplace.noResult"));
}

TEST_F(FindReplacePanelTest, AMatchInANestedBlockIsSelectedAndScrolledTo)
{
    std::string blocks;
    // Fillers 0 to 39 put the list at block 40, the paragraph after it at 41 and the table at 42,
    // all below the first screen.
    for (int i = 0; i < 40; ++i)
        blocks += paragraphJson("filler line " + std::to_string(i)) + ",";
    blocks += R"({"type":"bulleted_list","data":{"delta":[{"insert":"list"}]},"children":[)"
              + paragraphJson("deep needle") + "]},";
    blocks += paragraphJson("more") + ",";
    blocks += R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)"
              R"({"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[)"
              + paragraphJson("cell needle") + "]}]}";
    // Enough blocks after the table that the page can still scroll until block 42 is at the top.
    for (int i = 0; i < 30; ++i)
        blocks += "," + paragraphJson("after " + std::to_string(i));
    openFind(blocks, {640, 300});
    ASSERT_EQ(editor()->verticalScrollBar()->value(), 0);
    // The first letters also occur in "filler line", so the early searches select a filler. From
    // "nee" on only the two needles match, and the number, still the first, moves to the one in
    // the list.
    typeInFind("needle");
    EXPECT_EQ(selection(), (Selection{{{40, 0}, 5}, {{40, 0}, 11}}));
    // Scrolling goes by the top-level block: the page stops at the top of the list, not at the
    // nested paragraph.
    EXPECT_EQ(editor()->verticalScrollBar()->value(), editor()->blockTop(40));
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    EXPECT_EQ(selection(), (Selection{{{42, 0, 0}, 5}, {{42, 0, 0}, 11}}));
    // The same holds two levels down: the match is in a cell's paragraph, and the page goes to the
    // top of the table.
    EXPECT_EQ(editor()->verticalScrollBar()->value(), editor()->blockTop(42));
    EXPECT_FALSE(page->overlays().floatingToolbar()->isVisible());
}

} // namespace
} // namespace mofan
