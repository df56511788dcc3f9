/*
 * Checks the page for a failed workspace: the message and code it prints, signing out, and a reset
 * that asks first. Clicks on the page's buttons reach its bloc, and the tests compare the bloc's
 * state, the stored user and the count in launches_ afterwards. The last test leaves the page out
 * and awaits showConfirmDialog over a plain label, closing the box in several ways. Waiting goes
 * through pumpUntil where a change is expected and through processPendingEvents where none is.
 */
#include "kit/buttons/general_button.h"
#include "kit/dialogs/confirm_dialog.h"
#include "kit/dialogs/show_confirm_dialog.h"
#include "kit/menu/icon_text_button.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "signin/signin_view_env.h"
#include "signin/state/workspace_error_bloc.h"
#include "signin/views/workspace_error_screen.h"

#include <QLabel>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

class WorkspaceErrorTest : public mofan::test::SignInViewEnv {
protected:
    // Hands the failure to a new page, shows it alone and returns it; page_ is set here and
    // nowhere else, so tests that build their own page leave it null.
    WorkspaceErrorScreen* openPage(ApiFailure failure)
    {
        page_ = new WorkspaceErrorScreen(std::move(failure), UserFolder{"u", "w"}, launchApp());
        showAlone(page_);
        return page_;
    }
    // The confirmation box shown over the window, if any.
    ConfirmDialog* shownDialog() const
    {
        // The search goes through all descendants of the window, and the visibility test keeps out
        // a box that has been closed but not yet destroyed.
        for (auto* d : window_->findChildren<ConfirmDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    WorkspaceErrorScreen* page_ = nullptr;
};

} // namespace

TEST_F(WorkspaceErrorTest, ShowsTheFailureAndItsCode)
{
    struct Case {
        const char* name;
        // Empty stands for a failure without a known kind, which the page prints as "null".
        Nullable<ErrorCode> kind;
        QString code;
    };
    const std::vector<Case> cases = {
        {"out of sync", ErrorCode::WorkspaceDataNotSync, "Error code: ErrorCode.WorkspaceDataNotSync"},
        {"no kind", {}, "Error code: null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without a parent and not shown, so the loop has to delete it itself.
        auto* page = new WorkspaceErrorScreen(ApiFailure(false, {}, "工作区数据未同步", c.kind), {}, launchApp());
        EXPECT_EQ(page->messageText()->text(), "工作区数据未同步");
        EXPECT_EQ(page->codeText()->text(), c.code);
        EXPECT_TRUE(page->bloc()->state().workspaceState.is<WorkspaceStatusInitial>());
        delete page;
    }

    QStringList longMessage;
    for (int i = 1; i <= 14; ++i)
        longMessage << QStringLiteral("line %1").arg(i);
    auto* page = openPage(ApiFailure(false, {}, longMessage.join('\n'), ErrorCode::WorkspaceDataNotSync));
    const QStringList lines = page->messageText()->visibleLines(WorkspaceErrorScreen::kColumnWidth);
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.last(), "line 10");
}

TEST_F(WorkspaceErrorTest, SignOutClearsTheStoredUserThenRelaunchesOnce)
{
    // Something has to be stored first, or an empty store at the relaunch would not show that
    // signing out cleared it.
    storeText(R"({"uuid":"u","token":"t"})");
    // The starting text differs from "", so a relaunch that did not happen cannot pass for a
    // cleared store.
    auto stored = std::make_shared<QString>("<not read>");
    auto launches = launches_;
    auto* page = new WorkspaceErrorScreen(ApiFailure(false, {}, "x", ErrorCode::WorkspaceDataNotSync), {},
                                          [this, stored, launches]() -> QCoro::Task<> {
                                              *stored = storedText();
                                              // Counted after the store has been read, so once the
                                              // wait below sees 1, *stored is already filled.
                                              ++*launches;
                                              co_return;
                                          });
    showAlone(page);
    QTest::mouseClick(page->logoutButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return *launches_ == 1; }));
    EXPECT_EQ(*stored, "") << "the relaunch follows a completed clearing";
    EXPECT_TRUE(page->bloc()->state().workspaceState.is<WorkspaceStatusLogout>());

    // Sent to the bloc directly, which tests its own guard against a repeated sign-out whatever
    // the button does.
    page->bloc()->add(WorkspaceErrorEventLogout{});
    mofan::test::processPendingEvents();
    EXPECT_EQ(*launches_, 1) << "a second sign-out changes nothing";
    EXPECT_TRUE(visibleToasts().isEmpty());
}

TEST_F(WorkspaceErrorTest, ResetAsksForConfirmationAndChangesNothing)
{
    auto* page = openPage(ApiFailure(false, {}, "x", ErrorCode::WorkspaceDataNotSync));
    // A copy taken before the click, to be compared with the state after the box was confirmed.
    const WorkspaceErrorState before = page->bloc()->state();
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    ConfirmDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->messageLabel()->text(), "workspace.resetWorkspacePrompt");
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !shownDialog(); }));
    // The box may disappear before later work has run, so the remaining events are handled before
    // the state is compared.
    mofan::test::processPendingEvents();
    EXPECT_TRUE(page->bloc()->state() == before);
    EXPECT_EQ(*launches_, 0);
    // section() with index 1 gives what follows the first ", loadingState", which leaves the
    // printed failure in front out of the comparison.
    EXPECT_EQ(toString(before).section(", loadingState", 1),
              ": None, workspaceState: WorkspaceState.initial())");
}

TEST_F(WorkspaceErrorTest, ConfirmationClosesByEachWayAndOnlyOkActs)
{
    auto* host = new QLabel("page");
    showAlone(host);
    struct Case {
        const char* name;
        // Closes the box through the dialog or through the barrier, the overlay entry that holds
        // it.
        std::function<void(ConfirmDialog*, QWidget* barrier)> close;
        // How often the confirm callback must have run: 1 for OK, 0 for the other ways.
        int confirmed;
    };
    const std::vector<Case> cases = {
        {"ok", [](ConfirmDialog* d, QWidget*) { QTest::mouseClick(d->okButton(), Qt::LeftButton); }, 1},
        {"cancel", [](ConfirmDialog* d, QWidget*) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }, 0},
        {"escape", [](ConfirmDialog*, QWidget* barrier) { QTest::keyClick(barrier, Qt::Key_Escape); }, 0},
        {"click beside the box", [](ConfirmDialog*, QWidget* barrier) {
             // Close to the barrier's top left corner, so that the click misses the box.
             QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
         }, 0},
        {"taken down with the window", [](ConfirmDialog*, QWidget* barrier) { delete barrier; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int confirmed = 0;
        bool closed = false;
        auto* dialog = new ConfirmDialog("确定吗？", [&confirmed] { ++confirmed; });
        // Captures nothing and takes its pointers as parameters, which a coroutine copies into its
        // frame; captures would live in the lambda object instead.
        auto run = [](ConfirmDialog* d, QWidget* context, bool* done) -> QCoro::Task<> {
            co_await showConfirmDialog(d, context);
            *done = true;
        };
        // A QCoro task starts running at once, so the box is already up when this returns and can
        // be inspected without pumping.
        auto task = run(dialog, host, &closed);
        const QList<QWidget*> entries = OverlayLayer::of(host)->entries();
        ASSERT_EQ(entries.size(), 1);
        QWidget* barrier = entries.front();
        EXPECT_TRUE(barrier->hasFocus() || barrier->isAncestorOf(QApplication::focusWidget()))
            << "the box takes the keyboard at once";
        EXPECT_TRUE(dialog->isVisible());
        // The last case destroys the barrier, so neither dialog nor barrier may be used after this
        // call.
        c.close(dialog, barrier);
        // The awaiting coroutine has to resume in every case, even when the barrier is deleted
        // under it.
        ASSERT_TRUE(pumpUntil([&] { return closed; }));
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_TRUE(OverlayLayer::of(host)->entries().isEmpty());
    }
}
