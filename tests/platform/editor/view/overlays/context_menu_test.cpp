// The editor's context menu: a secondary click opens the application's
// groups at the pointer, with a line between groups; choosing runs the item
// on the editor's state and closes the menu; a press outside or Escape
// closes it; without items nothing opens.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/context_menu.h"
#include "platform/editor/view/overlays/editor_overlays.h"

#include <QContextMenuEvent>

namespace mofan {
namespace {

// Each test opens one paragraph with its first word selected and its own menu groups. A synthetic
// context menu event then takes the route of a real secondary click, and the items note what they
// were run on.
class ContextMenuTest : public test::EditorViewTest {
protected:
    void openWithMenu(ContextMenuGroups groups)
    {
        open(test::paragraphJson("some text"), Selection::single({0}, 0, 4));
        EditorOverlayOptions options;
        options.contextMenu = std::move(groups);
        overlays = new EditorOverlays(*editor, std::move(options));
    }
    // Gives null when the click opened nothing, so callers can test the result directly. The event
    // carries the same point in local and global coordinates.
    ContextMenu* secondaryClick(QPoint at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor->viewport(), &event);
        return overlays->contextMenu();
    }
    // Only the pointer to the label is captured, so the text has to outlive the menu, as string
    // literals do. Running the item dereferences the selection, which openWithMenu() has set.
    ContextMenuItem recorded(const char* label)
    {
        return {[label] { return QString::fromUtf8(label); },
                [this, label](EditorState& s) {
                    chosen.push_back(std::string(label) + " " + s.selection()->toString().toStdString());
                }};
    }

    EditorOverlays* overlays = nullptr;
    std::vector<std::string> chosen;
};

TEST_F(ContextMenuTest, OpensAtThePointerAndRunsTheChosenItem)
{
    // The empty middle group would give two lines in a row if it were counted.
    openWithMenu({{recorded("Copy"), recorded("Paste")}, {}, {recorded("Cut")}});
    ContextMenu* menu = secondaryClick(QPoint(30, 20));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->shownLabels(), (QStringList{"Copy", "Paste", "|", "Cut"})) << "empty groups leave no line";
    const QPoint corner = menu->mapTo(frame.get(), QPoint());
    EXPECT_EQ(corner, editor->viewport()->mapTo(frame.get(), QPoint(30, 20)));
    EXPECT_TRUE(state->keyboardSuspended()) << "the editor's keys wait while it is open";
    EXPECT_TRUE(state->keepsFocus());

    EXPECT_TRUE(menu->choose("Paste"));
    // The recorded selection shows that the item ran exactly once, on the editor's state, with the
    // range still in place after the click and the choice.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Paste " + Selection::single({0}, 0, 4).toString().toStdString()}));
    EXPECT_FALSE(overlays->contextMenu());
    EXPECT_FALSE(state->keyboardSuspended());
}

TEST_F(ContextMenuTest, EscapeOrAPressOutsideClosesIt)
{
    openWithMenu({{recorded("Copy")}});
    ASSERT_TRUE(secondaryClick(QPoint(30, 20)));
    // Sent to the editor and not to the menu: the editor's keys are suspended, yet Escape still
    // has to close it.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(overlays->contextMenu());

    ASSERT_TRUE(secondaryClick(QPoint(30, 20)));
    QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_FALSE(overlays->contextMenu());
    // Covers both ways of closing: neither may run an item.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ContextMenuTest, NothingOpensWithoutItems)
{
    openWithMenu({});
    EXPECT_FALSE(secondaryClick(QPoint(30, 20)));
    // Asking directly has to give the same result as the click, so the check for items cannot sit
    // in the event handling alone.
    EXPECT_EQ(overlays->showContextMenu(QPoint(30, 20)), nullptr);
}

} // namespace
} // namespace mofan
