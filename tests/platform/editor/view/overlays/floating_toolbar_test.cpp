// The floating toolbar follows the selection: shown over a range with the
// items whose show tests pass and separators between groups, never at a
// caret or when the selection asks for no toolbar.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/floating_toolbar.h"

#include <QLineEdit>
#include <QToolButton>

namespace mofan {
namespace {

// Gives the toolbar five small buttons in three groups and drives it through the editor state's
// selection. Tests compare the layout it reports, where "|" stands for a separator, and its
// geometry in the frame's coordinates.
class FloatingToolbarTest : public test::EditorViewTest {
protected:
    void SetUp() override
    {
        open(test::paragraphJson("first line of text") + "," + test::paragraphJson("second line"));
        // The selection is tested first because the state may have none.
        const auto single = [](EditorState& s) { return s.selection() && s.selection()->isSingleBlock(); };
        // Returns a builder for a button with the given label. The label is captured as a pointer,
        // which is fine for the literals used below.
        const auto button = [](const char* label) {
            return [label](EditorWidget& editor, QWidget* parent) -> QWidget* {
                auto* widget = new QToolButton(parent);
                widget->setText(QString::fromUtf8(label));
                // Pressing collapses the selection, which rebuilds the toolbar.
                QObject::connect(widget, &QToolButton::clicked, &editor, [&editor] {
                    editor.state().setSelection(Selection::collapsed({{0}, 0}));
                });
                return widget;
            };
        };
        EditorOverlayOptions options;
        // The numbers are groups. "b" needs a range within one block and "d" never passes, so
        // group 3 shows only "e" and must not gain a separator for the hidden item.
        options.floatingToolbarItems = {
            {"a", 1, {}, button("A")},
            {"b", 1, single, button("B")},
            {"c", 2, {}, button("C")},
            {"d", 3, [](EditorState&) { return false; }, button("D")},
            {"e", 3, {}, button("E")},
        };
        overlays = new EditorOverlays(*editor, std::move(options));
    }

    // Dereferences without a check, so it may only be used once SetUp() has made the overlays.
    FloatingToolbar& toolbar() const { return *overlays->floatingToolbar(); }

    EditorOverlays* overlays = nullptr;
};

TEST_F(FloatingToolbarTest, ShowsTheItemsWhoseTestsPassWithSeparatorsBetweenGroups)
{
    struct Case {
        const char* what;
        Selection selection;
        Json extraInfo;
        QStringList layout; // empty: hidden
    };
    const std::vector<Case> cases = {
        {"a caret", Selection::collapsed({{0}, 3}), nullptr, {}},
        {"a range in one block", Selection::single({0}, 0, 5), nullptr, {"a", "b", "|", "c", "|", "e"}},
        {"a range over two blocks", Selection{{{0}, 2}, {{1}, 3}}, nullptr, {"a", "|", "c", "|", "e"}},
        {"a backward range", Selection{{{1}, 3}, {{0}, 2}}, nullptr, {"a", "|", "c", "|", "e"}},
        {"a range that disables the toolbar", Selection::single({0}, 0, 5),
         Json{{selectionExtraInfoDisableToolbar, true}}, {}},
    };
    // The cases share one editor, so each also tests the change from the layout before it, such as
    // going from hidden to shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The extra info travels with this one selection update. The last case repeats the range
        // of the second, so only the flag can account for the hidden toolbar.
        state->updateSelectionWithReason(c.selection, SelectionUpdateReason::uiEvent, c.extraInfo);
        EXPECT_EQ(toolbar().isVisible(), !c.layout.isEmpty());
        EXPECT_EQ(toolbar().shownLayout(), c.layout);
    }
}

TEST_F(FloatingToolbarTest, FloatsAboveTheSelectionInsideTheWindow)
{
    // The second paragraph is used because the line above it leaves room for the toolbar.
    state->setSelection(Selection::single({1}, 0, 6));
    ASSERT_TRUE(toolbar().isVisible());
    const QRectF bounds = *editor->selectionBounds();
    // The bounds are in viewport coordinates while the toolbar's geometry is in the frame's, so
    // they are shifted before comparing.
    const QRect selection = bounds.translated(QPointF(editor->viewport()->mapTo(frame.get(), QPoint()))).toRect();
    const QRect box = toolbar().geometry();
    EXPECT_LE(box.bottom(), selection.top());
    EXPECT_TRUE(frame->rect().contains(box));
    // Nothing of an item is cut off.
    for (const char* id : {"a", "c", "e"}) {
        // One item from each visible group, so the start, middle and end of the row are all
        // checked.
        const QWidget* item = toolbar().itemWidget(QString::fromUtf8(id));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(toolbar().rect().contains(item->geometry())) << id;
    }
}

TEST_F(FloatingToolbarTest, StaysOverTheEditorWhenTheSelectionStartsAtItsEdge)
{
    // The editor stands right of a list and under a title, as on the publish page.
    frame->resize(900, 600);
    // Leaves 300 to the left and 120 above inside the frame. Keeping to the frame alone would let
    // the toolbar cover that space, so the editor's own edges are checked.
    editor->setGeometry(300, 120, 500, 400);
    QCoreApplication::processEvents();
    state->setSelection(Selection::single({0}, 0, 2));
    ASSERT_TRUE(toolbar().isVisible());
    const QRect box = toolbar().geometry();
    EXPECT_GE(box.left(), 300) << "not over the list";
    EXPECT_GE(box.top(), 120) << "not over the title";
    EXPECT_TRUE(frame->rect().contains(box));
}

// An item whose size is known only once it shows, as a button whose style
// and font are settled when it is first polished on a desktop.
class FloatingToolbarLateItem : public QWidget {
public:
    using QWidget::QWidget;
    // The hint jumps from 20 to 460 wide, so a position worked out before the first show is wrong
    // afterwards.
    QSize sizeHint() const override { return shown_ ? QSize(460, 24) : QSize(20, 24); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!shown_) {
            // Set before updateGeometry(), so that a layout asking again gets the larger hint. The
            // guard makes the change happen only on the first show.
            shown_ = true;
            updateGeometry();
        }
    }

private:
    bool shown_ = false;
};

TEST_F(FloatingToolbarTest, AToolbarThatGrowsAsItShowsStaysOverTheEditor)
{
    frame->resize(900, 600);
    editor->setGeometry(300, 120, 500, 400);
    QCoreApplication::processEvents();
    overlays->setFloatingToolbarItems(
        {{"late", 1, {}, [](EditorWidget&, QWidget* parent) -> QWidget* { return new FloatingToolbarLateItem(parent); }}});
    // The range lies towards the right, where a toolbar that grows in place would run past the
    // editor's edge.
    state->setSelection(Selection::single({0}, 11, 18)); // "of text", at the line's end
    ASSERT_TRUE(toolbar().isVisible());
    // updateGeometry() only posts a layout request; the events have to run before the final size
    // and position can be read.
    QCoreApplication::processEvents();
    const QRect box = toolbar().geometry();
    EXPECT_GE(box.width(), 460);
    EXPECT_GE(box.left(), 300);
    // The editor starts at 300 and is 500 wide, so its last pixel is 799. The 460 wide item fits,
    // but with little room to spare.
    EXPECT_LE(box.right(), 799) << "not over what stands right of the editor";
}

TEST_F(FloatingToolbarTest, AFieldInsideABlockTakingTheKeysHidesItAndTheEditorTakingThemBackShowsIt)
{
    // The editor needs the focus first, otherwise the prompt would take nothing away from it.
    editor->setFocus(Qt::OtherFocusReason);
    state->setSelection(Selection::single({0}, 0, 5));
    ASSERT_TRUE(toolbar().isVisible());
    // As an AI block's prompt inserted after the selection takes the keys.
    auto* prompt = new QLineEdit(editor->viewport());
    prompt->show();
    prompt->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // Makes sure the focus really moved, or the next check would fail for the wrong reason.
    ASSERT_TRUE(prompt->hasFocus());
    EXPECT_FALSE(toolbar().isVisible()) << "it would cover the prompt";
    editor->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // The selection was not set again, so the toolbar has to return on the focus change alone.
    EXPECT_TRUE(toolbar().isVisible()) << "the range is still selected";
}

TEST_F(FloatingToolbarTest, FollowsARangeSetByATransactionThatRemovesABlock)
{
    state->setSelection(Selection::single({1}, 0, 6));
    Transaction transaction;
    transaction.deleteNode(node({0}));
    // The path counts after the deletion: the second paragraph has moved up and is now block 0.
    // The toolbar has to be placed by the new layout, not by where block 1 used to be.
    transaction.setAfterSelection(Selection::single({0}, 0, 6));
    state->apply(std::move(transaction));
    ASSERT_TRUE(toolbar().isVisible());
    EXPECT_EQ(toolbar().shownLayout(), (QStringList{"a", "b", "|", "c", "|", "e"}));
    const QRect selection = editor->selectionBounds()
                                ->translated(QPointF(editor->viewport()->mapTo(frame.get(), QPoint())))
                                .toRect();
    // No room above the first line: it floats below it.
    EXPECT_GE(toolbar().geometry().top(), selection.bottom());
    // Undo brings the first block back and the range with it.
    state->undo();
    // The range is back on block 1, and the toolbar has to survive the block's return without a
    // new selection being set.
    EXPECT_TRUE(toolbar().isVisible());
    EXPECT_EQ(toolbar().shownLayout(), (QStringList{"a", "b", "|", "c", "|", "e"}));
}

TEST_F(FloatingToolbarTest, AnItemThatEndsTheRangeHidesTheToolbar)
{
    state->setSelection(Selection::single({0}, 0, 5));
    // qobject_cast gives null for another kind of widget as well as for a missing item, so the
    // check covers both.
    auto* item = qobject_cast<QToolButton*>(toolbar().itemWidget(QStringLiteral("c")));
    ASSERT_NE(item, nullptr);
    // The click's handler collapses the selection, which hides the toolbar while the button is
    // still handling its own click. The button must not be deleted at that moment.
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_FALSE(toolbar().isVisible());
    EXPECT_EQ(state->selection(), Selection::collapsed({{0}, 0}));
    // The pressed item goes once its handler has returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FloatingToolbarTest, NewItemsShowAtOnce)
{
    state->setSelection(Selection::single({0}, 0, 5));
    ASSERT_EQ(toolbar().shownLayout(), (QStringList{"a", "b", "|", "c", "|", "e"}));
    // A copy, so changing it leaves the toolbar as it is until the list is handed back.
    std::vector<FloatingToolbarItem> items = toolbar().items();
    items.erase(items.begin());
    // Without a show test the item counts as passing, and without a builder it still takes its
    // place in the layout.
    items.push_back({"z", 9, {}, {}});
    overlays->setFloatingToolbarItems(items);
    // The selection has not changed since, so the new list itself has to cause the rebuild.
    // Removing "a" leaves "b" alone in group 1, and "z" opens a group with its own separator.
    EXPECT_EQ(toolbar().shownLayout(), (QStringList{"b", "|", "c", "|", "e", "|", "z"}));
    state->setSelection(Selection::collapsed({{0}, 1}));
    // Set while the toolbar is hidden at a caret, so the emptiness has to be noticed when the next
    // range is selected.
    overlays->setFloatingToolbarItems({});
    state->setSelection(Selection::single({0}, 0, 5));
    EXPECT_FALSE(toolbar().isVisible()) << "no items, no toolbar";
}

} // namespace
} // namespace mofan
