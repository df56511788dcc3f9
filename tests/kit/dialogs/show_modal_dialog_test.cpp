// The modal barrier: how the user may dismiss a dialog, and a wait only its
// owner can end.
#include "kit/dialogs/show_modal_dialog.h"

#include "kit/overlay/overlay_layer.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace mofan {
namespace {

class ShowModalDialogTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QLabel>("page");
        host_->resize(800, 600);
        test::showActive(host_.get());
    }

    QWidget* barrier() const
    {
        const auto entries = OverlayLayer::of(host_.get())->entries();
        return entries.isEmpty() ? nullptr : entries.front();
    }

    std::unique_ptr<QLabel> host_;
};

QCoro::Task<> show(QWidget* dialog, QWidget* context, ModalDismissal dismissal, int* closedCalls, bool* done)
{
    co_await showModalDialog(dialog, context, [closedCalls] { ++*closedCalls; }, dismissal);
    *done = true;
}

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
            QPointer<QLabel> alive(dialog);
            int closedCalls = 0;
            bool done = false;
            auto task = show(dialog, host_.get(), dismissal, &closedCalls, &done);
            ASSERT_NE(barrier(), nullptr);
            gesture(barrier());
            test::processPendingEvents();
            const bool dismissed = dismissal == ModalDismissal::byUser;
            EXPECT_EQ(done, dismissed);
            EXPECT_EQ(closedCalls, dismissed ? 1 : 0);
            if (!dismissed) {
                EXPECT_TRUE(alive && alive->isVisible());
                closeModalDialog(alive);
                if (alive)
                    closeModalDialog(alive); // a second close changes nothing
                ASSERT_TRUE(test::pumpUntil([&] { return done; }));
                EXPECT_EQ(closedCalls, 1);
            }
            advance(1000);
            test::processPendingEvents();
            EXPECT_FALSE(alive) << "the dialog goes with its barrier";
        }
    }
}

} // namespace
} // namespace mofan
