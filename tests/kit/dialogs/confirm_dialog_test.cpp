// The confirmation box as a user sees it: confirm first, then cancel, with
// equal space around each button.
#include "kit/buttons/general_button.h"
#include "kit/dialogs/confirm_dialog.h"
#include "kit/dialogs/show_confirm_dialog.h"
#include "core/state/run_detached.h"
#include "support/kit_test_util.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The two buttons are measured from their laid-out geometry, then the left one is pressed to prove
// that it is the one wired to the callback. Measuring first matters, because a press on confirm
// may take the box away.
TEST(ConfirmDialogButtons, ConfirmComesFirstWithEqualSpaceAroundEachButton)
{
    int confirmed = 0;
    ConfirmDialog dialog(QStringLiteral("确定要重置工作区吗？"), [&] { ++confirmed; });
    dialog.resize(520, dialog.sizeHint().height());
    dialog.show();
    // The buttons get their final places when the pending layout events run, so geometry read
    // before this would mean nothing.
    QApplication::processEvents();

    // geometry() is relative to the parent, so the gap at the right edge has to be taken from the
    // width of that same parent.
    const QWidget* row = dialog.okButton()->parentWidget();
    const QRect ok = dialog.okButton()->geometry();
    const QRect cancel = dialog.cancelButton()->geometry();
    ASSERT_LT(ok.right(), cancel.left()) << "confirm stands left of cancel";
    const int before = ok.left();
    // QRect::right() is left + width - 1, hence the extra 1. A button at 10 that is 100 wide has
    // right() 109, and with the next one at 130 the gap is 130 - 109 - 1 = 20.
    const int between = cancel.left() - ok.right() - 1;
    const int after = row->width() - cancel.right() - 1;
    EXPECT_GT(before, 0);
    EXPECT_NEAR(before, after, 1);
    EXPECT_NEAR(between, 2 * before, 2) << "space around: half a gap at each edge";

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(confirmed, 1) << "the first button is the one that confirms";
}

class ConfirmDialogShown : public test::WithFakeClock {};

// The box is shown over a narrow and a wide window, and its corners are mapped into window
// coordinates to see whether it sticks out.
TEST_F(ConfirmDialogShown, TheBoxFitsInsideTheNarrowSignInWindow)
{
    for (int width : {400, 960}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 640);
        test::showActive(&window);
        // The guarded pointer turns null if the box is destroyed early, so the assertion below
        // fails instead of reading a dead object.
        QPointer<ConfirmDialog> dialog = new ConfirmDialog(QStringLiteral("重置工作区后，本地尚未同步到服务器的文档将会丢失，确定要继续吗？"), {});
        runDetached(showConfirmDialog(dialog, &window));
        advance(300);
        QApplication::processEvents();
        ASSERT_TRUE(dialog && dialog->isVisible());
        const QRect box(dialog->mapTo(&window, QPoint(0, 0)), dialog->size());
        EXPECT_TRUE(window.rect().contains(box)) << "box from " << box.left() << " to " << box.right();
        // The box may use the window less 32: 368 of 400, and 928 of 960. It takes kMinWidth
        // unless that limit is smaller.
        EXPECT_EQ(dialog->width(), std::min(ConfirmDialog::kMinWidth, width - 32));
        EXPECT_LE(dialog->okButton()->mapTo(&window, QPoint(0, 0)).x() + dialog->okButton()->width(),
                  dialog->cancelButton()->mapTo(&window, QPoint(0, 0)).x());
        // The box is closed before the window goes out of scope at the end of the pass.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        advance(300);
    }
}

} // namespace
} // namespace mofan
