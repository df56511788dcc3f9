// Callouts in the article editor: their shape test, box, colour and
// alignment, and the change of their emoji through the picker.
#include "editor/editor_page_fixture.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/callout/callout_block.h"
#include "editor/callout/callout_block_component.h"
#include "editor/callout/emoji_icon_button.h"
#include "editor/emoji/emoji_picker.h"
#include "kit/menu/text_action_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/placeholder_block_component.h"

#include <QLayout>
#include <QTemporaryDir>

namespace mofan {
namespace {

// Opens pages that hold a single callout and checks how it is drawn and how its emoji changes.
// This function wraps the given data in a callout block, and its text serves both as the page's
// input and as the expected output of blocks(). The fixture looks up the component at {0} afresh
// on each call, so its helpers follow a callout that has been rebuilt. For a pick, openPicker
// clicks the icon and waits for the emojis, pickFirstOf clicks one, and the test then reads the
// blocks, the caret and the popover.
std::string calloutBlock(const std::string& data)
{
    return R"({"type":"callout","data":{)" + data + "}}";
}

class CalloutBlockTest : public test::EditorPageTest {
protected:
    void openCallout(const std::string& data, QSize size = {640, 420})
    {
        openPage(calloutBlock(data), options(), size);
    }
    // Every page of the fixture shares one emoji store, kept in a temporary directory, so picks
    // don't touch the preferences of the person running the tests.
    DocumentEditorPageOptions options() const
    {
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        options.emojiStore = store;
        return options;
    }
    // Null when the block at {0} is drawn by another component, as a malformed callout is. icon()
    // dereferences the result, so a test must have a real callout open before it uses the icon
    // helpers.
    CalloutBlockComponent* callout() const { return qobject_cast<CalloutBlockComponent*>(component({0})); }
    EmojiIconButton* icon() const { return callout()->iconButton(); }
    void clickIcon() const
    {
        TextActionButton* button = icon()->button();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    // Returns null if the click opened no panel, the panel holds no picker or the emojis don't
    // load in time, so callers assert on the result.
    EmojiPickerMenu* openPicker() const
    {
        clickIcon();
        QWidget* panel = icon()->popover()->panel();
        if (!panel)
            return nullptr;
        auto* menu = panel->findChild<EmojiPickerMenu*>();
        // The emojis aren't there as soon as the panel opens, so events are pumped until they have
        // loaded; a click on a cell needs them.
        if (!menu || !test::pumpUntil([&] { return menu->panel()->isLoaded(); }))
            return nullptr;
        return menu;
    }
    // Changes the tab before asking for the first cell, so that cell 0 belongs to the wanted tab.
    // The click goes to the grid's viewport, whose coordinates cellRect uses.
    static void pickFirstOf(EmojiPickerMenu* menu, int tab)
    {
        menu->panel()->view()->tapTab(tab);
        EmojiGridView* grid = menu->panel()->view()->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(0).center());
    }

    // Declared before the store, because members are built in order and the store's path comes
    // from this directory.
    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
};

TEST_F(CalloutBlockTest, APinCalloutWithTextSitsOnTheCalloutColourFromTheStartEdge)
{
    openCallout(R"("icon":"📌","delta":[{"insert":"记得检查标题"}])");
    ASSERT_TRUE(callout());
    EXPECT_EQ(callout()->boxColor(), themeColorsOf(editor()).hoverBG3);
    EXPECT_EQ(CalloutBlockComponent::kBoxRadius, 8);
    // Without an align key the content takes up the whole box.
    EXPECT_EQ(callout()->contentRect(), callout()->boxRect());
    EXPECT_EQ(icon()->emoji(), QStringLiteral("📌"));
    EXPECT_LT(icon()->geometry().left() - callout()->boxRect().left(), 10);
    EXPECT_GT(callout()->textRect().left(), icon()->geometry().right());
    // The box spans the page's column.
    EXPECT_GT(callout()->boxRect().width(), editor()->viewport()->width() * 0.8);
}

TEST_F(CalloutBlockTest, AlignPlacesTheContent)
{
    struct Case {
        const char* align;
        const char* place; // "start", "center", "end", or "fill"
    };
    // The values are matched exactly: Center with a capital and justify are not known, so they
    // fill the box as if no alignment were stored.
    for (const Case c : {Case{"center", "center"}, Case{"right", "end"}, Case{"left", "start"}, Case{"Center", "fill"},
                         Case{"justify", "fill"}}) {
        SCOPED_TRACE(c.align);
        openCallout(std::string(R"("icon":"💡","align":")") + c.align + R"(","delta":[{"insert":"abc"}])");
        const QRectF box = callout()->boxRect();
        const QRectF content = callout()->contentRect();
        // The free space on each side of the content tells where it sits: none before it for
        // start, none after it for end, about the same on both sides for center.
        const qreal before = content.left() - box.left();
        const qreal after = box.right() - content.right();
        const std::string place = c.place;
        if (place == "fill") {
            // Content that fills the box can't be narrower than half of it, so this case skips the
            // checks below.
            EXPECT_EQ(content, box);
            continue;
        }
        // The content must shrink to its short text, or the three placements would look the same.
        EXPECT_LT(content.width(), box.width() / 2);
        // An uneven remainder can't be split into two equal halves of whole pixels, so the two
        // gaps may differ slightly.
        if (place == "center")
            EXPECT_LE(std::abs(before - after), 1.5);
        else if (place == "end")
            EXPECT_EQ(after, 0);
        else
            EXPECT_EQ(before, 0);
        EXPECT_GE(icon()->geometry().left(), content.left());
        EXPECT_LE(callout()->textRect().right(), content.right());
    }
}

TEST_F(CalloutBlockTest, CalloutsOfAnotherShapeArePlaceholdersKeptAsTheyAre)
{
    // The four shapes that are refused: no icon, an icon that isn't text, no delta, and a callout
    // with children.
    const std::string cases[] = {
        calloutBlock(R"("delta":[{"insert":"no icon"}])"),
        calloutBlock(R"("icon":7,"delta":[{"insert":"number icon"}])"),
        calloutBlock(R"("icon":"📌")"),
        R"({"type":"callout","children":[{"type":"paragraph","data":{"delta":[{"insert":"child"}]}}],"data":{"icon":"📌","delta":[{"insert":"parent"}]}})",
    };
    for (const std::string& block : cases) {
        SCOPED_TRACE(block);
        openPage(block, options());
        EXPECT_TRUE(qobject_cast<PlaceholderBlockComponent*>(component({0})));
        // The block must come back character for character, so opening an article doesn't change a
        // callout the editor can't draw.
        EXPECT_EQ(blocks(), block);
    }
}

TEST_F(CalloutBlockTest, BackgroundColours)
{
    // A page is opened first because the theme's colours are read from the editor.
    openCallout(R"("icon":"📌","delta":[])");
    const QColor calloutColor = themeColorsOf(editor()).hoverBG3;
    struct Case {
        const char* bgColor;
        QColor expected;
    };
    // Black with zero alpha falls back to the callout colour, whether written as hex or rgba, but
    // 0x00ff0000 stays a transparent red, so zero alpha alone isn't the test. A channel above 255
    // wraps around: 300 - 256 = 44. Unreadable text falls back as well.
    for (const Case& c : {Case{"theme_default_color", calloutColor}, Case{"#000000", QColor(0, 0, 0)},
                          Case{"#00000000", calloutColor}, Case{"rgba(0,0,0,0)", calloutColor},
                          Case{"rgb(300,0,0)", QColor(44, 0, 0)}, Case{"0x00ff0000", QColor(255, 0, 0, 0)},
                          Case{"no colour", calloutColor}, Case{"them_color_tint3", themeColorsOf(editor()).tint3}}) {
        SCOPED_TRACE(c.bgColor);
        openCallout(std::string(R"("icon":"📌","bgColor":")") + c.bgColor + R"(","delta":[{"insert":"x"}])");
        EXPECT_EQ(callout()->boxColor(), c.expected);
    }
    // The same id in a paragraph is transparent.
    openPage(R"({"type":"paragraph","data":{"delta":[{"insert":"p"}]}})", options());
    EXPECT_EQ(editor()->style().colorOf(node({0}), QStringLiteral("theme_default_color")), QColor(0, 0, 0, 0));
}

TEST_F(CalloutBlockTest, TheIconOpensThePickerBesideIt)
{
    openCallout(R"("icon":"📌","delta":[{"insert":"abc"}])", {900, 600});
    EmojiPickerMenu* menu = openPicker();
    ASSERT_TRUE(menu);
    AnchoredPopover* popover = icon()->popover();
    EXPECT_EQ(popover->params().direction, PopoverDirection::rightWithTopAligned);
    EXPECT_EQ(popover->params().windowPadding, QMarginsF(8, 8, 8, 8));
    EXPECT_EQ(popover->params().clickHandler, PopoverClickHandler::listener);
    // The positions are measured only after the opening animation has had time to end.
    advance(400);
    QWidget* panel = popover->panel();
    // Both rectangles are mapped to the screen, since the panel and the button have different
    // parents and their own positions can't be compared.
    const QRect button(icon()->button()->mapToGlobal(QPoint()), icon()->button()->size());
    const QRect card(panel->mapToGlobal(QPoint()), panel->size());
    EXPECT_GE(card.left(), button.right());
    EXPECT_LE(std::abs(card.top() - button.top()), AnchoredPopover::kShadowBlur);
    // Exactly 300 x 250 with a 6 margin; the picker inside with 4 of padding.
    const QWidget* holder = menu->parentWidget();
    EXPECT_EQ(holder->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
    // The holder is 288 x 238; the margin of 6 on both sides adds 12 each way and gives 300 x 250.
    EXPECT_EQ(menu->parentWidget()->size() + QSize(12, 12), QSize(300, 250));
}

TEST_F(CalloutBlockTest, APickSetsTheIconInOneStepAndClosesThePopover)
{
    // The caret is where the selection must stand after the pick: at the end of the text, so 3 for
    // abc and 0 for an empty delta.
    struct Case {
        const char* delta;
        int caret;
    };
    for (const Case c : {Case{R"([{"insert":"abc"}])", 3}, Case{"[]", 0}}) {
        SCOPED_TRACE(c.delta);
        openCallout(std::string(R"("icon":"📌","bgColor":"them_color_tint2","delta":)") + c.delta, {900, 600});
        // A QPointer turns null when its object is deleted, which lets the test watch the old
        // button, and further down the picker, go away.
        const QPointer<EmojiIconButton> first(icon());
        EmojiPickerMenu* menu = openPicker();
        ASSERT_TRUE(menu);
        const QPointer<EmojiPickerMenu> shown(menu);
        pickFirstOf(menu, 2); // the dog face
        // Only the icon's value changes; the colour and the text stay as they were, in the same
        // key order.
        EXPECT_EQ(blocks(), calloutBlock(std::string(R"("icon":"🐶","bgColor":"them_color_tint2","delta":)") + c.delta));
        ASSERT_TRUE(selection());
        EXPECT_EQ(*selection(), Selection::collapsed(Position{{0}, c.caret}));
        ASSERT_TRUE(first);
        // The popover counts as closed right after the pick, while its picker may live on until
        // the closing animation is over.
        EXPECT_FALSE(first->popover()->isOpen());
        // The closed picker goes, and with it its hold on Escape.
        advance(400);
        test::processPendingEvents();
        EXPECT_TRUE(shown.isNull());
        // One undo step brings the pin back.
        state->undo();
        EXPECT_EQ(blocks(), calloutBlock(std::string(R"("icon":"📌","bgColor":"them_color_tint2","delta":)") + c.delta));
        state->redo();
        test::processPendingEvents();
        // A new button for the new emoji, with a popover of its own.
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(icon()->emoji(), QStringLiteral("🐶"));
        ASSERT_TRUE(openPicker());
        EXPECT_TRUE(icon()->popover()->isOpen());
        // Closes the second picker before the next round opens another page.
        closePopover(icon()->handle());
    }
}

TEST_F(CalloutBlockTest, AnyIconTextStillOpensThePicker)
{
    // Several emojis, an empty text and a plain word are shown just as stored. The smallest width
    // of 35 leaves something to click even when the label is empty.
    for (const char* iconText : {"😀🐶🍇", "", "Note"}) {
        SCOPED_TRACE(iconText);
        openCallout(std::string(R"("icon":")") + iconText + R"(","delta":[{"insert":"x"}])");
        EXPECT_GE(icon()->button()->width(), 35);
        EXPECT_EQ(icon()->button()->label()->text(), QString::fromUtf8(iconText));
        EXPECT_EQ(icon()->button()->label()->params().fontSize, 18.0);
        EXPECT_TRUE(openPicker());
        closePopover(icon()->handle());
    }
}

// Reads the nodes directly, without a page. A missing icon and a null one both read as the pin,
// right becomes right aligned and vertically centred, and Center with a capital gives no
// alignment.
TEST(CalloutReaders, IconAndAlignment)
{
    const Document document = test::documentWith(calloutBlock(R"("delta":[],"align":"right")") + "," +
                                           calloutBlock(R"("icon":null,"delta":[],"align":"Center")"));
    const Node& first = *document.root().childAt(0);
    const Node& second = *document.root().childAt(1);
    EXPECT_EQ(calloutIcon(first), QStringLiteral("📌"));
    EXPECT_EQ(calloutIcon(second), QStringLiteral("📌"));
    EXPECT_EQ(calloutAlignment(first), Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(calloutAlignment(second), std::nullopt);
    // The pin is only a fallback for reading: the first node has no stored icon, so it still
    // doesn't count as a well-formed callout.
    EXPECT_FALSE(isCalloutBlock(first));
}

} // namespace
} // namespace mofan
