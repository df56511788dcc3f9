// The modal loading dialog: it cannot be dismissed by the user and
// hideLoadingDialog closes only loading dialogs.
#include "support/kit_test_util.h"

#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/overlay/overlay_layer.h"

#include <QLineEdit>
#include <QTest>

namespace mofan {
namespace {

// Fixture with a focused text field on the page, which shows both whether keys leak through to it
// and whether the focus comes back to it.
class ControlsLoadingDialog : public test::WithFakeClock {
protected:
    ControlsLoadingDialog()
    {
        window.resize(500, 300);
        field = new QLineEdit(&window);
        field->setGeometry(10, 10, 200, 30);
        test::showActive(&window);
        field->setFocus();
    }
    // Picks the loading dialogs out of the layer's entries, oldest first. The cast is needed
    // because a const method sees the window as const, while the layer is asked for with a plain
    // pointer.
    QList<LoadingDialog*> dialogs() const
    {
        QList<LoadingDialog*> out;
        for (QWidget* entry : OverlayLayer::of(const_cast<QWidget*>(&window))->entries())
            if (auto* dialog = qobject_cast<LoadingDialog*>(entry))
                out << dialog;
        return out;
    }

    QWidget window;
    QLineEdit* field = nullptr;
};

TEST_F(ControlsLoadingDialog, NeitherClicksBesideItNorKeysCloseItOrReachThePage)
{
    showLoadingDialog(&window);
    ASSERT_EQ(dialogs().size(), 1);
    LoadingDialog* dialog = dialogs().front();
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_TRUE(dialog->spinner()->isVisible());
    // The point (20, 20) is also inside the text field below, so a click let through would land
    // there.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(20, 20));
    // Keys go to whatever holds the focus, as real ones would. Sending them to the dialog directly
    // would miss a focus left on the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialogs().size(), 1);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(window.childAt(field->geometry().center()), dialog);

    hideLoadingDialog(&window);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(field->hasFocus()) << "the focus goes back where it was";
}

// Calls may be nested: each hide undoes one show, the newest first, and other overlays in the same
// layer are left alone.
TEST_F(ControlsLoadingDialog, HideClosesOnlyTheNewestLoadingDialogAndNothingElse)
{
    auto* other = new QWidget;
    OverlayLayer::of(&window)->insert(other);
    hideLoadingDialog(&window); // none open: nothing happens
    EXPECT_TRUE(OverlayLayer::of(&window)->entries().contains(other));

    showLoadingDialog(&window);
    showLoadingDialog(&window);
    ASSERT_EQ(dialogs().size(), 2);
    LoadingDialog* older = dialogs().front();
    hideLoadingDialog(&window);
    EXPECT_EQ(dialogs(), QList<LoadingDialog*>{older});
    hideLoadingDialog(&window);
    // One call more than there are dialogs, to show that a surplus hide does not take the other
    // entry.
    hideLoadingDialog(&window);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(OverlayLayer::of(&window)->entries().contains(other));
}

} // namespace
} // namespace mofan
