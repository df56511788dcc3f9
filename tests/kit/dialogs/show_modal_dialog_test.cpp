// The modal barrier: how the user may dismiss a dialog, and a wait only its
// owner can end.
#include "kit/dialogs/show_modal_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/overlay/overlay_layer.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace mofan {
namespace {

// A plain label serves as the page and any widget as the dialog, so what is tested is the barrier
// alone. Tests show a dialog through show(), act on the barrier or on a button, and read two signs
// of the end: how often the closed callback ran and whether the await returned.
class ShowModalDialogTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QLabel>("page");
        host_->resize(800, 600);
        test::showActive(host_.get());
    }

    // Null once the overlay has no entries, which callers must check before sending it a gesture.
    QWidget* barrier() const
    {
        const auto entries = OverlayLayer::of(host_.get())->entries();
        return entries.isEmpty() ? nullptr : entries.front();
    }

    std::unique_ptr<QLabel> host_;
};

// The flag is set after the await returns, so it stays false for as long as the dialog is open.
// The counter and the flag are written through pointers when the dialog closes, so both must
// outlive the task.
QCoro::Task<> show(QWidget* dialog, QWidget* context, ModalDismissal dismissal, int* closedCalls, bool* done)
{
    // Named before the await: GCC 12 destroys a lambda written in an awaited call twice.
    std::function<void()> closed = [closedCalls] { ++*closedCalls; };
    co_await showModalDialog(dialog, context, std::move(closed), dismissal);
    *done = true;
}

// Both gestures run under both rules, four passes in all. By user, the gesture alone must end the
// wait. By owner only, it must change nothing, and closeModalDialog() is what ends it.
TEST_F(ShowModalDialogTest, TheUserDismissesAnOrdinaryDialogButNotAWaitOnlyItsOwnerEnds)
{
    using Gesture = std::function<void(QWidget* barrier)>;
    const std::vector<std::pair<const char*, Gesture>> gestures = {
        {"escape", [](QWidget* b) { QTest::keyClick(b, Qt::Key_Escape); }},
        {"click beside", [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2)); }},
    };
    for (ModalDismissal dismissal : {ModalDismissal::byUser, ModalDismissal::byOwnerOnly}) {
        for (const auto& [name, gesture] : gestures) {
            SCOPED_TRACE(std::string(name) + (dismissal == ModalDismissal::byUser ? " by user" : " by owner only"));
            auto* dialog = new QLabel("dialog");
            dialog->setFixedSize(200, 100);
            // The dialog is destroyed along with its barrier, so from here on it is reached
            // through the guarded pointer, which turns null at that moment.
            QPointer<QLabel> alive(dialog);
            int closedCalls = 0;
            bool done = false;
            auto task = show(dialog, host_.get(), dismissal, &closedCalls, &done);
            ASSERT_NE(barrier(), nullptr);
            gesture(barrier());
            test::processPendingEvents();
            const bool dismissed = dismissal == ModalDismissal::byUser;
            // The flag and the counter have to agree: an ended wait with no callback, or a
            // callback during an open wait, fails the pass.
            EXPECT_EQ(done, dismissed);
            EXPECT_EQ(closedCalls, dismissed ? 1 : 0);
            if (!dismissed) {
                EXPECT_TRUE(alive && alive->isVisible());
                closeModalDialog(alive);
                if (alive)
                    closeModalDialog(alive); // a second close changes nothing
                ASSERT_TRUE(test::pumpUntil([&] { return done; }));
                // One call in spite of two close requests.
                EXPECT_EQ(closedCalls, 1);
            }
            // The widgets may outlast the answer for a while, so the fake clock is moved on before
            // the dialog is expected to be gone.
            advance(1000);
            test::processPendingEvents();
            EXPECT_FALSE(alive) << "the dialog goes with its barrier";
        }
    }
}

// The head and action rows are put into a bare widget, one button is pressed per pass, and a fresh
// dialog is built for the next. Close and cancel must end the wait by themselves, while confirm
// runs the callback and leaves the dialog open.
TEST_F(ShowModalDialogTest, TheSharedRowsCloseTheirDialogOrRunItsAction)
{
    enum class Press { close, cancel, confirm };
    for (const Press press : {Press::close, Press::cancel, Press::confirm}) {
        auto* dialog = new QWidget;
        auto* column = new QVBoxLayout(dialog);
        int confirmed = 0;
        const DialogHead head = dialogHead(dialog, new QLabel("标题"));
        const DialogActions actions = dialogActions(dialog, "保存", [&] { ++confirmed; });
        column->addLayout(head.row);
        column->addLayout(actions.row);
        EXPECT_EQ(actions.cancel->params().text, "取消");
        EXPECT_EQ(actions.confirm->params().text, "保存");
        int closedCalls = 0;
        bool done = false;
        // Under this rule no user gesture on the barrier closes the dialog, so an ended wait can
        // be credited to the button.
        auto task = show(dialog, host_.get(), ModalDismissal::byOwnerOnly, &closedCalls, &done);
        GeneralButton* button = press == Press::close    ? head.close
                                : press == Press::cancel ? actions.cancel
                                                         : actions.confirm;
        QTest::mouseClick(button, Qt::LeftButton);
        test::processPendingEvents();
        EXPECT_EQ(done, press != Press::confirm) << "the action is the dialog's to close";
        EXPECT_EQ(confirmed, press == Press::confirm ? 1 : 0);
        // After confirm the dialog is still there, so the raw pointer is valid. It is closed here
        // to give the next pass an empty page.
        if (!done) {
            closeModalDialog(dialog);
            test::processPendingEvents();
        }
        EXPECT_TRUE(done);
    }
}

} // namespace
} // namespace mofan
