// The confirmation box as a user sees it: confirm first, then cancel, with
// equal space around each button.
#include "kit/buttons/general_button.h"
#include "kit/dialogs/confirm_dialog.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(ConfirmDialogButtons, ConfirmComesFirstWithEqualSpaceAroundEachButton)
{
    int confirmed = 0;
    ConfirmDialog dialog(QStringLiteral("确定要重置工作区吗？"), [&] { ++confirmed; });
    dialog.resize(520, dialog.sizeHint().height());
    dialog.show();
    QApplication::processEvents();

    const QWidget* row = dialog.okButton()->parentWidget();
    const QRect ok = dialog.okButton()->geometry();
    const QRect cancel = dialog.cancelButton()->geometry();
    ASSERT_LT(ok.right(), cancel.left()) << "confirm stands left of cancel";
    const int before = ok.left();
    const int between = cancel.left() - ok.right() - 1;
    const int after = row->width() - cancel.right() - 1;
    EXPECT_GT(before, 0);
    EXPECT_NEAR(before, after, 1);
    EXPECT_NEAR(between, 2 * before, 2) << "space around: half a gap at each edge";

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(confirmed, 1) << "the first button is the one that confirms";
}

} // namespace
} // namespace mofan
