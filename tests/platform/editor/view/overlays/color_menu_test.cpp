// The text and highlight colour menu: where it opens over the selection,
// what it lists, and that a choice sets the colour of every text run of the
// selection in one transaction while the editor's keys wait.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/color_menu_row.h"
#include "platform/editor/view/overlays/editor_overlays.h"

#include <QLineEdit>

namespace mofan {
namespace {

// Checks the placement arithmetic without an editor. The selection's centre decides the direction,
// and exactly one of top and bottom is set. Below, top is the selection's bottom plus 5: 100 + 20
// + 5 = 125. Left is the selection's left plus 10 either way.
TEST(ColorMenuPlacement, OpensUpwardsWhenTheSelectionIsNearTheEditorsLowerEdge)
{
    struct Case {
        QRectF selection;
        qreal editorBottom;
        std::optional<qreal> top;
        // Measured upwards from the editor's lower edge, unlike top: for a selection at y 580 in
        // an editor ending at 600 it is 600 - 580 - 5 = 15.
        std::optional<qreal> bottom;
        qreal left;
    };
    const std::vector<Case> cases = {
        // Centre at 110, far above 600 - 250: below the selection.
        {{40, 100, 80, 20}, 600, 125, std::nullopt, 50},
        // Centre at 350 is exactly 600 - 250: still below.
        {{0, 340, 10, 20}, 600, 365, std::nullopt, 10},
        // Centre at 360: upwards, its bottom 600 - 350 - 5 above the editor's edge.
        {{0, 350, 10, 20}, 600, std::nullopt, 245, 10},
        {{200, 580, 30, 16}, 600, std::nullopt, 15, 210},
    };
    for (const Case& c : cases) {
        const auto placement = ColorMenu::placement(c.selection, c.editorBottom);
        EXPECT_EQ(placement.top, c.top);
        EXPECT_EQ(placement.bottom, c.bottom);
        EXPECT_EQ(placement.left, c.left);
    }
}

// Opens a paragraph of three runs, one coloured, one plain and one bold, followed by a second
// paragraph. The default range starts and ends inside a run, so applying a colour has to split
// runs as well as cross a block boundary.
class ColorMenuTest : public test::EditorViewTest {
protected:
    void SetUp() override
    {
        open(test::blockJson("paragraph", test::insertJson("red", R"({"font_color":"0xfff44336"})") + ","
                                              + test::insertJson("plain") + "," + test::insertJson("bold", R"({"bold":true})"))
                 + "," + test::paragraphJson("second"),
             std::nullopt, {600, 500});
        overlays = new EditorOverlays(*editor, {});
        // From after the "r" of "red" to after the "sec" of "second".
        range = Selection{{{0}, 1}, {{1}, 3}};
        state->setSelection(range);
    }

    // The menu gets the stored range and not the state's selection, so a test that selects
    // something else has to update range too.
    ColorMenu* show(bool isTextColor, bool showReset = true, std::optional<QString> current = std::nullopt)
    {
        return overlays->showColorMenu(range, std::move(current), isTextColor, showReset);
    }

    // Clicks the row as a user would, found by its label. A failed ASSERT returns only from this
    // helper, so the calling test goes on to its own checks.
    void choose(const QString& label)
    {
        ColorMenu* menu = overlays->colorMenu();
        ASSERT_NE(menu, nullptr);
        // indexOf gives -1 for a label that is not listed, which the next check turns into a
        // readable failure.
        const int index = static_cast<int>(menu->rowLabels().indexOf(label));
        ASSERT_GE(index, 0) << label.toStdString();
        QTest::mouseClick(menu->row(index), Qt::LeftButton);
    }

    EditorOverlays* overlays = nullptr;
    Selection range;
};

TEST_F(ColorMenuTest, AChoiceSetsTheAttributeOnEveryRunOfTheSelectionInOneStep)
{
    struct Case {
        bool isTextColor;
        QString label;
        std::string expected;
    };
    // The "r" before the range keeps its red. With a text colour, "ed" loses its red and ends up
    // with the same attributes as "plain", so the two become one run "edplain". With a background,
    // "ed" keeps its red and stays a run of its own.
    const std::vector<Case> cases = {
        {true, "Blue",
         R"({"type":"paragraph","data":{"delta":[{"insert":"r","attributes":{"font_color":"0xfff44336"}},)"
         R"({"insert":"edplain","attributes":{"font_color":"0xff2196f3"}},)"
         R"({"insert":"bold","attributes":{"bold":true,"font_color":"0xff2196f3"}}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"sec","attributes":{"font_color":"0xff2196f3"}},{"insert":"ond"}]}})"},
        {false, "Blue background",
         R"({"type":"paragraph","data":{"delta":[{"insert":"r","attributes":{"font_color":"0xfff44336"}},)"
         R"({"insert":"ed","attributes":{"font_color":"0xfff44336","bg_color":"0x4c2196f3"}},)"
         R"({"insert":"plain","attributes":{"bg_color":"0x4c2196f3"}},)"
         R"({"insert":"bold","attributes":{"bold":true,"bg_color":"0x4c2196f3"}}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"sec","attributes":{"bg_color":"0x4c2196f3"}},{"insert":"ond"}]}})"},
    };
    // Both cases use the same document, so the second one depends on the undo at the end of the
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const std::string before = blocks();
        show(c.isTextColor);
        EXPECT_TRUE(state->keyboardSuspended());
        choose(c.label);
        EXPECT_EQ(overlays->colorMenu(), nullptr);
        EXPECT_FALSE(state->keyboardSuspended());
        EXPECT_EQ(blocks(), c.expected);
        // One step back gives the document as it was.
        state->undo();
        EXPECT_EQ(blocks(), before);
    }
}

TEST_F(ColorMenuTest, TheResetEntryRemovesTheColour)
{
    state->setSelection(Selection::single({0}, 0, 3));
    // Keeps range in step with the new selection, since show() passes range on.
    range = *state->selection();
    show(true);
    ASSERT_EQ(overlays->colorMenu()->rowLabels().front(), QStringLiteral("Reset to default color"));
    choose(QStringLiteral("Reset to default color"));
    // The colour was the run's only attribute. Once it is gone the attributes have to be null, not
    // an empty object or a colour set to null.
    EXPECT_EQ(node({0}).delta()->operations().front().attributes, Json());
    EXPECT_EQ(node({0}).plainText(), QStringLiteral("redplainbold"));
}

TEST_F(ColorMenuTest, ListsTheTitleResetAndOptionsWithTheCurrentColourMarked)
{
    // Without the reset entry the list starts at the first colour. The current colour mixes upper
    // and lower case digits, and exactly the green row has to be marked.
    ColorMenu* menu = show(false, false, QStringLiteral("0x4c4CAF50"));
    const QStringList labels = menu->rowLabels();
    EXPECT_EQ(labels,
              (QStringList{"Gray background", "Brown background", "Yellow background", "Green background",
                           "Blue background", "Purple background", "Pink background", "Red background"}));
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(menu->row(i)->isSelected(), labels[i] == u"Green background") << i;
    menu->close();

    menu = show(true);
    EXPECT_EQ(menu->rowLabels().front(), QStringLiteral("Reset to default color"));
    // Text colours have plain names; the word "background" belongs to the highlight list only.
    EXPECT_EQ(menu->rowLabels()[1], QStringLiteral("Gray"));
    // Nothing is cut off at the right.
    for (int i = 0; i < menu->rowLabels().size(); ++i)
        EXPECT_LE(menu->row(i)->mapTo(menu, QPoint(menu->row(i)->width(), 0)).x(), menu->width()) << i;
}

TEST_F(ColorMenuTest, ATypedColourWithItsOpacityIsStored)
{
    // Covers the whole of "second", so the block stays a single run and can be compared as a
    // whole.
    state->setSelection(Selection::single({1}, 0, 6));
    range = *state->selection();
    ColorMenu* menu = show(false);
    // Typed without a prefix and in upper case; the stored value has the prefix and lower case
    // digits.
    QTest::keyClicks(menu->colorField(), QStringLiteral("2196F3"));
    // The opacity is a percentage that becomes the leading byte: 30 percent of 255 is 76.5, stored
    // as 76, which is 4c in hexadecimal.
    QTest::keyClicks(menu->opacityField(), QStringLiteral("30"));
    // Return in the opacity field has to submit the colour typed in the other field as well.
    QTest::keyClick(menu->opacityField(), Qt::Key_Return);
    EXPECT_EQ(overlays->colorMenu(), nullptr);
    // Cuts the document's text from the start of the second paragraph to its end, so the check
    // also fails if anything follows it.
    EXPECT_EQ(blocks().substr(blocks().find(R"({"type":"paragraph","data":{"delta":[{"insert":"second")")),
              test::blockJson("paragraph", test::insertJson("second", R"({"bg_color":"0x4c2196f3"})")));
}

TEST_F(ColorMenuTest, APressOutsideOrEscapeClosesWithoutAChange)
{
    const std::string before = blocks();
    show(true);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, caretPoint({0}, 0));
    EXPECT_EQ(overlays->colorMenu(), nullptr);
    EXPECT_FALSE(state->keyboardSuspended());

    show(true);
    // The key goes to the menu's own text field, so Escape has to work while the field is being
    // typed in.
    QTest::keyClick(overlays->colorMenu()->colorField(), Qt::Key_Escape);
    EXPECT_EQ(overlays->colorMenu(), nullptr);
    EXPECT_FALSE(state->keyboardSuspended());
    EXPECT_EQ(blocks(), before);
}

TEST_F(ColorMenuTest, OpensBelowTheSelectionAndUpwardsNearTheEditorsLowerEdge)
{
    ColorMenu* menu = show(true);
    // Selection rectangles are in viewport coordinates and the menu's position is in the frame's,
    // so the former are shifted by this offset.
    const QPoint origin = editor->viewport()->mapTo(frame.get(), QPoint());
    // The range spans two blocks and gives several rectangles; the menu is placed by the highest,
    // whatever their order.
    const auto topmost = [&] {
        QRectF top = editor->selectionRects().front();
        for (const QRectF& rect : editor->selectionRects())
            top = rect.top() < top.top() ? rect : top;
        return top.translated(origin);
    };
    const QRectF first = topmost();
    EXPECT_EQ(menu->y(), qRound(first.bottom() + 5));
    EXPECT_EQ(menu->x(), qRound(first.left() + 10));
    menu->close();

    // A selection low in the editor: the menu's bottom sits 5 below its top.
    editor->resize(600, 220);
    // In an editor 220 high the limit of 250 above the lower edge lies above the editor itself, so
    // even a selection in the second line opens the menu upwards.
    state->setSelection(Selection::single({1}, 0, 3));
    range = *state->selection();
    menu = show(true);
    const QRectF low = topmost();
    // The distance from the editor's lower edge is height - top - 5, which puts the menu's bottom
    // at top + 5, a small overlap with the selection. QRect::bottom() is the last pixel inside,
    // hence the + 1.
    EXPECT_EQ(menu->geometry().bottom() + 1, qRound(low.top() + 5));
}

} // namespace
} // namespace mofan
