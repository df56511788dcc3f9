// The member status dialog against the loopback server: the two statuses it
// offers, "确定" without a change, a change sent and reported once, a refusal
// told to the user that keeps the dialog and the choice, and a tap outside in
// every state.
#include "studio/views/member_status_dialog.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "core/feedback/toast_presenter.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test opens the dialog over a member list that is already loaded and drives it with mouse
// clicks. A detached coroutine waits for the dialog, and two shared values record the outcome:
// closed_ turns true when that wait ends, and updates_ counts the calls of the update callback.
// Server replies for the status path must be scripted before the confirm click. Where a test looks
// at the time between request and answer, a gate holds the reply until the test opens it.
class MemberStatusDialogTest : public StudioTestEnv {
protected:
    const std::string kMembersPath = kStudiosPath + "/s1/members";
    const std::string kStatusPath = kMembersPath + "/m1/status";

    void SetUp() override
    {
        StudioTestEnv::SetUp();
        registry_->registerSingleton<ToastPresenter>(toasts_);
        server_.replyJson("GET", kMembersPath,
                          ok(Json::array({memberJson("m1", "vh1", "online"), memberJson("m2", "vh2", "offline")})));
        // The list must be in place before open(), which takes its first entry. That is m1,
        // online, so each test starts from the online status.
        runTask(members_->loadMembers("s1"));
        ASSERT_EQ(members_->state().members.size(), 2);
        window_.resize(960, 640);
        showActive(&window_);
    }
    // Some tests end with the dialog still up. Closing it and running the queued events lets the
    // coroutine from open() finish while the fixture's members still exist.
    void TearDown() override
    {
        if (MemberStatusDialog* shown = dialog())
            closeModalDialog(shown);
        processPendingEvents();
    }
    MemberStatusDialog* dialog() const { return window_.findChild<MemberStatusDialog*>(); }
    // Shows the dialog for the first member and returns it once it is in the window. EXPECT is
    // used because ASSERT needs a void function, so a timeout here gives back null.
    MemberStatusDialog* open()
    {
        const AIStudioMember member = members_->state().members.first();
        // A fresh flag for each opening: the second open() in a test starts at false again, and
        // the coroutine of the first keeps its own flag.
        closed_ = std::make_shared<bool>(false);
        // The lambda captures nothing on purpose. Captures would live in the temporary closure,
        // which is gone after this statement, while parameters are copied into the coroutine frame
        // and last across the co_await.
        runDetached([](QWidget* window, AIStudioMember m, std::shared_ptr<int> updates,
                       std::shared_ptr<VirtualMemberCubit> cubit, std::shared_ptr<bool> closed) -> QCoro::Task<> {
            std::function<void()> onUpdated = [updates] { ++*updates; };
            co_await showMemberStatusDialog(window, m, onUpdated, cubit);
            *closed = true;
        }(&window_, member, updates_, members_, closed_));
        EXPECT_TRUE(pumpUntil([this] { return dialog() != nullptr; }));
        clock_->advance(400); // past the barrier's fade
        processPendingEvents();
        return dialog();
    }
    bool isClosed() const { return *closed_; }
    // The dialog's parent is the barrier, and (5, 5) is its top left corner, away from the dialog.
    // A dialog must be open, since the pointer is used unchecked.
    void tapOutside()
    {
        QWidget* barrier = dialog()->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Order matters here: members_ is initialised from cubit_, and window_ comes last so that it
    // is destroyed first, with its child widgets, while the cubits are still held.
    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
    std::shared_ptr<VirtualMemberCubit> members_ = cubit_->memberCubit();
    std::shared_ptr<int> updates_ = std::make_shared<int>(0);
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    ThemedFrame window_;
};

TEST_F(MemberStatusDialogTest, OffersOnlineAndOfflineWithTheMembersOwnChosen)
{
    MemberStatusDialog* shown = open();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->options().size(), 2);
    EXPECT_EQ(shown->options()[0]->label(), "在线");
    EXPECT_EQ(shown->options()[1]->label(), "离线");
    EXPECT_TRUE(shown->options()[0]->isSelected());
    EXPECT_FALSE(shown->options()[1]->isSelected());
    EXPECT_EQ(shown->selectedStatus(), AIStudioMemberStatus::online);
    EXPECT_EQ(shown->memberName(), "Unknown") << "no nickname, no virtual human";
}

TEST_F(MemberStatusDialogTest, ConfirmingTheOwnStatusClosesWithoutARequest)
{
    MemberStatusDialog* shown = open();
    // Goes to offline and back, so the test shows that the final choice is compared with the
    // member's status, not whether an option was clicked.
    QTest::mouseClick(shown->options()[1], Qt::LeftButton);
    QTest::mouseClick(shown->options()[0], Qt::LeftButton);
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return isClosed(); }));
    EXPECT_TRUE(server_.requestsTo(kStatusPath).empty());
    EXPECT_EQ(*updates_, 0);
}

TEST_F(MemberStatusDialogTest, AChangeIsSentReportedOnceAndCloses)
{
    auto gate = std::make_shared<ReplyGate>();
    // The handler blocks until the gate opens, so the checks on the updating state can't race the
    // reply. It holds its own share of the gate.
    server_.handle("PUT", kStatusPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(nullptr));
    });
    MemberStatusDialog* shown = open();
    QTest::mouseClick(shown->options()[1], Qt::LeftButton);
    EXPECT_EQ(shown->selectedStatus(), AIStudioMemberStatus::offline);
    EXPECT_TRUE(server_.requestsTo(kStatusPath).empty()) << "choosing sends nothing";
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    // The request has arrived but is unanswered from here to gate->open(), so the checks between
    // see the dialog in mid-update.
    ASSERT_TRUE(server_.waitForRequestsTo(kStatusPath, 1));
    EXPECT_TRUE(shown->isUpdating());
    EXPECT_FALSE(shown->cancelButton()->isEnabled());
    EXPECT_TRUE(shown->confirmButton()->isLoading());
    EXPECT_EQ(members_->state().members.first().status, AIStudioMemberStatus::offline) << "shown at once";
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return isClosed(); }));
    EXPECT_EQ(*updates_, 1);
    const RecordedRequest sent = server_.requestsTo(kStatusPath).front();
    EXPECT_EQ(sent.method, "PUT");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The whole body is compared, so a further field would fail.
    EXPECT_EQ(sent.json(), (Json{{"status", "offline"}}));
}

TEST_F(MemberStatusDialogTest, ARefusalKeepsTheDialogTheButtonsAndTheChoice)
{
    server_.replyJson("PUT", kStatusPath, refused("不可用"));
    MemberStatusDialog* shown = open();
    QTest::mouseClick(shown->options()[1], Qt::LeftButton);
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kStatusPath, 1));
    // The request's arrival does not mean its answer has been handled, so the test waits for the
    // updating state to end before it checks what was put back.
    ASSERT_TRUE(pumpUntil([&] { return !shown->isUpdating(); }));
    EXPECT_FALSE(isClosed());
    EXPECT_EQ(dialog(), shown);
    EXPECT_TRUE(shown->cancelButton()->isEnabled());
    EXPECT_FALSE(shown->confirmButton()->isLoading());
    EXPECT_EQ(shown->confirmButton()->params().text, "确定");
    EXPECT_EQ(shown->selectedStatus(), AIStudioMemberStatus::offline);
    EXPECT_EQ(*updates_, 0);
    EXPECT_EQ(members_->state().members.first().status, AIStudioMemberStatus::online) << "the list put back";
    EXPECT_TRUE(members_->state().errorMessage->startsWith("更新成员状态失败: "));
    // The toast is built in layers: the dialog's "更新失败：", then "更新虚拟成员状态失败: ", then the server's
    // own "不可用". Comparing the whole list also proves there was just one error toast.
    EXPECT_EQ(toasts_->errors, QStringList{"更新失败：更新虚拟成员状态失败: 不可用"}) << "the user is told";
}

TEST_F(MemberStatusDialogTest, ATapOutsideClosesItIdleAndWhileUpdating)
{
    open();
    tapOutside();
    ASSERT_TRUE(pumpUntil([this] { return isClosed(); }));

    auto gate = std::make_shared<ReplyGate>();
    server_.handle("PUT", kStatusPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(nullptr));
    });
    MemberStatusDialog* shown = open();
    QTest::mouseClick(shown->options()[1], Qt::LeftButton);
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kStatusPath, 1));
    // The reply is still held, so this closes the dialog in mid-update. The test does not use
    // shown after this point.
    tapOutside();
    ASSERT_TRUE(pumpUntil([this] { return isClosed(); }));
    // Opened only after the close, so the answer comes when the dialog has gone. A count of 1 also
    // shows that the first, idle close reported nothing.
    gate->open();
    // The member row still hears of the change the server took.
    ASSERT_TRUE(pumpUntil([this] { return *updates_ == 1; }));
    EXPECT_EQ(members_->state().members.first().status, AIStudioMemberStatus::offline);
}

} // namespace
