// The find panel opens on ctrl+f and ctrl+h from the builder the
// application gives, over the editor's top right corner, and goes when the
// panel dismisses itself.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/editor_overlays.h"

namespace mofan {
namespace {

// Supplies a builder that counts its calls and keeps the dismiss callback, so a test can act as
// the panel closing itself. Without a builder the option stays unset, which is the case where the
// keys are not taken.
class FindPanelHostTest : public test::EditorViewTest {
protected:
    void openWithPanel(bool withBuilder)
    {
        open(test::paragraphJson("some text"), Selection::collapsed({{0}, 0}));
        // Reset here because one test opens the editor twice and expects a count of one each time.
        built = 0;
        EditorOverlayOptions options;
        if (withBuilder) {
            options.findPanelBuilder = [this](EditorState& s, std::function<void()> onDismiss, QWidget* parent) {
                EXPECT_EQ(&s, state.get());
                dismiss = std::move(onDismiss);
                ++built;
                auto* panel = new QWidget(parent);
                panel->setFixedSize(260, 48);
                return panel;
            };
        }
        overlays = new EditorOverlays(*editor, std::move(options));
    }

    EditorOverlays* overlays = nullptr;
    std::function<void()> dismiss;
    int built = 0;
};

TEST_F(FindPanelHostTest, BothFindKeysOpenOnePanelOverTheTopRightCorner)
{
    // A fresh editor for each key, so that both are tried as the key that opens the panel and not
    // only as one pressed while it is open.
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_H}) {
        openWithPanel(true);
        press(key, Qt::ControlModifier);
        QWidget* panel = overlays->findPanel().panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        // Placed 40 in from the right and 52 down: an editor 600 wide puts the 260 wide panel at x
        // 300.
        EXPECT_EQ(panel->geometry(), QRect(editor->width() - 40 - 260, 52, 260, 48));
        // Pressing again keeps the open panel.
        press(Qt::Key_F, Qt::ControlModifier);
        press(Qt::Key_H, Qt::ControlModifier);
        // The count tells a kept panel from one that was rebuilt in the same place.
        EXPECT_EQ(built, 1);
        EXPECT_EQ(overlays->findPanel().panel(), panel);
        // The panel follows the editor's width.
        editor->resize(500, editor->height());
        EXPECT_EQ(panel->x(), 500 - 40 - 260);
    }
}

TEST_F(FindPanelHostTest, DismissingClosesThePanelAndGivesTheKeysBack)
{
    openWithPanel(true);
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(dismiss);
    // QPointer turns null when the widget is deleted, so the check below holds whether the panel
    // is deleted at once or hidden first and deleted later.
    QPointer<QWidget> panel = overlays->findPanel().panel();
    dismiss();
    EXPECT_EQ(overlays->findPanel().panel(), nullptr);
    EXPECT_FALSE(panel && panel->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    // Typing proves more than the focus check: the key reaches the document, at the caret left at
    // offset 0.
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_EQ(node({0}).plainText(), QStringLiteral("xsome text"));
    // It opens anew.
    press(Qt::Key_H, Qt::ControlModifier);
    // A second build shows that the dismissed panel was not simply shown again.
    EXPECT_EQ(built, 2);
}

TEST_F(FindPanelHostTest, WithoutABuilderTheKeysAreLeftAlone)
{
    openWithPanel(false);
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_H}) {
        // Asks the shortcut handling directly, because "ignored" is what lets the key go on to
        // others; a missing panel alone would not show that.
        EXPECT_EQ(editor->keyboard().handleKeyPress(*KeyBinding::fromKeyPress(key, Qt::ControlModifier)),
                  ShortcutResult::ignored);
    }
    EXPECT_EQ(overlays->findPanel().panel(), nullptr);
}

} // namespace
} // namespace mofan
