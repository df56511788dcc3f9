// The editor's own floating toolbar items: which show for which selection,
// what pressing them writes, and the colour and link menus they open.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/color_menu_row.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "platform/editor/view/overlays/floating_toolbar_button.h"
#include "platform/editor/view/overlays/link_menu.h"
#include "platform/editor/view/overlays/standard_floating_toolbar_items.h"

#include <QLineEdit>

namespace mofan {
namespace {

// Sets a selection, clicks the toolbar's real buttons and reads the outcome from the document's
// nodes and from the state of the buttons or menus. SetUp opens the same small document for each
// test and gives the overlays the standard items. item() finds a button by its short id and
// pressItem() clicks it, so a selection in which that item shows has to be set first. The colour
// and link items do not write at once but open a menu, which the tests then fetch from the frame
// or the overlays.
class StandardFloatingToolbarItemsTest : public test::EditorViewTest {
protected:
    void SetUp() override
    {
        // Block 0 reads "plain red", with offsets 0 to 6 uncoloured and 6 to 9 red; 1 is "second",
        // 2 the divider and 3 "after". The selections in the tests rest on these paths and
        // offsets.
        open(test::blockJson("paragraph", test::insertJson("plain ") + "," + test::insertJson("red", R"({"font_color":"0xfff44336"})"))
                 + "," + test::paragraphJson("second") + R"(,{"type":"divider"},)" + test::paragraphJson("after"),
             std::nullopt, {700, 500});
        EditorOverlayOptions options;
        options.floatingToolbarItems = standardFloatingToolbarItems();
        overlays = new EditorOverlays(*editor, std::move(options));
    }

    FloatingToolbar& toolbar() const { return *overlays->floatingToolbar(); }
    // Gives null both when the toolbar has no such item and when its widget is of another type.
    // Call it again after each press instead of keeping the button.
    FloatingToolbarButton* item(const char* id) const
    {
        return qobject_cast<FloatingToolbarButton*>(toolbar().itemWidget(QStringLiteral("editor.") + QString::fromUtf8(id)));
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void pressItem(const char* id)
    {
        FloatingToolbarButton* button = item(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        // Objects given up with deleteLater() normally wait for the event loop. Asking for this
        // event type by name destroys them now, so widgets replaced by the press are not found by
        // later lookups.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    EditorOverlays* overlays = nullptr;
};

TEST_F(StandardFloatingToolbarItemsTest, ItemsShowByTheirSelectionTests)
{
    const QStringList everything{"editor.h1", "editor.h2", "editor.h3", "|", "editor.underline", "editor.bold",
                                 "editor.italic", "editor.strikethrough", "editor.code", "|", "editor.bulleted_list",
                                 "editor.numbered_list", "editor.quote", "|", "editor.link", "editor.textColor",
                                 "editor.highlightColor", "|", "editor.text_direction_auto", "editor.text_direction_ltr",
                                 "editor.text_direction_rtl"};
    // Against the full list this lacks the three headings, the quote and the link, which show for
    // a selection within one block. "|" is a separator: it stands only between groups that show
    // something, so none is left at the front when the headings go.
    const QStringList twoBlocks{"editor.underline", "editor.bold", "editor.italic", "editor.strikethrough", "editor.code",
                                "|", "editor.bulleted_list", "editor.numbered_list", "|", "editor.textColor",
                                "editor.highlightColor", "|", "editor.text_direction_auto", "editor.text_direction_ltr",
                                "editor.text_direction_rtl"};
    const std::vector<std::pair<Selection, QStringList>> cases = {
        {Selection::single({0}, 0, 5), everything},
        {Selection{{{0}, 2}, {{1}, 3}}, twoBlocks},
        // A divider in the range: nothing of the text items.
        {Selection{{{1}, 2}, {{3}, 3}}, {}},
    };
    for (const auto& [selection, layout] : cases) {
        SCOPED_TRACE(selection.toString().toStdString());
        state->setSelection(selection);
        EXPECT_EQ(toolbar().shownLayout(), layout);
    }
}

TEST_F(StandardFloatingToolbarItemsTest, PressingAnItemChangesTheSelectedBlocksAndShowsItActive)
{
    state->setSelection(Selection::single({0}, 0, 5));
    EXPECT_FALSE(item("bold")->isActive());
    pressItem("bold");
    // Bold on 0 to 5 splits the run "plain " before its space, so the first operation is exactly
    // the selected text.
    EXPECT_EQ(node({0}).delta()->operations().front().attributes, (Json{{"bold", true}}));
    EXPECT_TRUE(item("bold")->isActive());

    // The heading item is a switch: the first press makes a level 2 heading, the second turns the
    // block back into a paragraph.
    pressItem("h2");
    EXPECT_EQ(node({0}).type(), QStringLiteral("heading"));
    EXPECT_TRUE(item("h2")->isActive());
    pressItem("h2");
    EXPECT_EQ(node({0}).type(), QStringLiteral("paragraph"));

    state->setSelection(Selection{{{0}, 2}, {{1}, 3}});
    pressItem("bulleted_list");
    EXPECT_EQ(node({0}).type(), QStringLiteral("bulleted_list"));
    EXPECT_EQ(node({1}).type(), QStringLiteral("bulleted_list"));
    pressItem("text_direction_rtl");
    EXPECT_EQ(node({1}).attribute("textDirection"), "rtl");
    EXPECT_TRUE(item("text_direction_rtl")->isActive());
    // Pressed again while every selected block has it: the direction goes.
    pressItem("text_direction_rtl");
    EXPECT_TRUE(node({0}).attribute("textDirection").is_null());
    EXPECT_TRUE(node({1}).attribute("textDirection").is_null());
    // Blocks of mixed directions all take the pressed one.
    state->setSelection(Selection::single({1}, 0, 2));
    // Prepares the mixed case: block 1 is now ltr while block 0 has no direction. A press removes
    // the direction only if every selected block has it, so the next one sets ltr on both.
    pressItem("text_direction_ltr");
    state->setSelection(Selection{{{0}, 2}, {{1}, 3}});
    pressItem("text_direction_ltr");
    EXPECT_EQ(node({0}).attribute("textDirection"), "ltr");
    EXPECT_EQ(node({1}).attribute("textDirection"), "ltr");
}

TEST_F(StandardFloatingToolbarItemsTest, ColourItemsOpenTheMenuWithTheCurrentColourAndTheResetEntryWhenNeeded)
{
    struct Case {
        Selection selection;
        bool reset;
        QString marked; // empty: none
    };
    // A range that is red throughout offers the reset entry and marks Red. From 3 to 9 it is part
    // plain, part red: there is a colour to reset, but no single one to mark. From 0 to 3 there is
    // neither.
    const std::vector<Case> cases = {
        {Selection::single({0}, 6, 9), true, "Red"},
        {Selection::single({0}, 3, 9), true, ""},
        {Selection::single({0}, 0, 3), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.toString().toStdString());
        state->setSelection(c.selection);
        pressItem("textColor");
        auto menus = frame->findChildren<ColorMenu*>();
        // A closed menu can remain a child of the frame until it is deleted, so the one from the
        // previous case must not be counted.
        menus.removeIf([](const ColorMenu* m) { return m->isClosing(); });
        ASSERT_EQ(menus.size(), 1);
        const QStringList labels = menus[0]->rowLabels();
        // The reset entry, when offered, is the first row, so looking at the front label is
        // enough.
        EXPECT_EQ(labels.front() == u"Reset to default color", c.reset);
        QString marked;
        for (int i = 0; i < labels.size(); ++i)
            marked = menus[0]->row(i)->isSelected() ? labels[i] : marked;
        EXPECT_EQ(marked, c.marked);
        // Closed so that the next case starts with no open menu.
        menus[0]->close();
    }
}

TEST_F(StandardFloatingToolbarItemsTest, TheLinkItemSetsAndRemovesTheAddress)
{
    state->setSelection(Selection::single({1}, 0, 3));
    pressItem("link");
    LinkMenu* menu = overlays->linkMenu();
    ASSERT_NE(menu, nullptr);
    // The editor's keys are suspended while the menu is open, so that typing goes into the address
    // field and not over the selected text.
    EXPECT_TRUE(state->keyboardSuspended());
    // "sec" has no link yet, so there is nothing to remove.
    EXPECT_EQ(menu->removeEntry(), nullptr);
    QTest::keyClicks(menu->addressField(), QStringLiteral("https://example.com"));
    QTest::keyClick(menu->addressField(), Qt::Key_Return);
    EXPECT_EQ(overlays->linkMenu(), nullptr);
    EXPECT_FALSE(state->keyboardSuspended());
    // Only the selected three letters of "second" carry the address; the rest becomes a separate
    // run.
    EXPECT_EQ(blocks().find(R"({"insert":"sec","attributes":{"href":"https://example.com"}},{"insert":"ond"})") != std::string::npos,
              true);

    // The link's menu shows its address and removes it.
    state->setSelection(Selection::single({1}, 0, 3));
    pressItem("link");
    // Fetched again, because the pointer from before belongs to the menu that Return closed.
    menu = overlays->linkMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->addressField()->text(), QStringLiteral("https://example.com"));
    ASSERT_NE(menu->removeEntry(), nullptr);
    QTest::mouseClick(menu->removeEntry(), Qt::LeftButton);
    // With the address gone, "sec" and "ond" have equal attributes and must be joined into one
    // operation again.
    EXPECT_EQ(node({1}).delta()->operations().size(), 1u);
}

} // namespace
} // namespace mofan
