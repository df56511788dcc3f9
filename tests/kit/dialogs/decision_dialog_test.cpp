// The two-answer question: what it shows, and that only its action button
// answers yes, whichever way it closes.
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/dialog_insufficient_points_presenter.h"

#include "kit/buttons/general_button.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/text/general_text.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QTest>

namespace mofan {
namespace {

// Each test starts with a shown 800 x 600 page and asks its question over it through ask(). The
// dialog is then looked up among the children of the page, and the answer arrives in an optional
// that the test polls, because the question is a coroutine that ends when the dialog closes.
class DecisionDialogTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QLabel>("page");
        host_->resize(800, 600);
        test::showActive(host_.get());
    }

    // The search goes through all descendants and does not look at visibility. Null therefore
    // means that no such dialog exists, not that one is hidden.
    DecisionDialog* shown() const
    {
        const auto dialogs = host_->findChildren<DecisionDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.front();
    }

    static DecisionDialog::Params deleteQuestion()
    {
        return {QStringLiteral("确认删除"), QStringLiteral("确定要删除吗？"), QStringLiteral("取消"),
                QStringLiteral("删除"), true};
    }

    std::unique_ptr<QLabel> host_;
};

// The optional stays empty while the dialog is open and holds yes or no afterwards, so has_value()
// tells "not yet answered" from "answered no". The coroutine writes through the pointer when it
// resumes, so the optional must outlive the task. The texts are taken by value so that they live
// in the coroutine's own frame.
QCoro::Task<> ask(DecisionDialog::Params params, QWidget* context, std::optional<bool>* answer)
{
    *answer = co_await showDecisionDialog(std::move(params), context);
}

TEST_F(DecisionDialogTest, ShowsItsTextsAndTheActionInRed)
{
    std::optional<bool> answer;
    // The coroutine runs up to its first suspension within this call, which is why the dialog can
    // be looked up on the next line without running events.
    auto task = ask(deleteQuestion(), host_.get(), &answer);
    DecisionDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->titleLabel()->text(), "确认删除");
    EXPECT_EQ(dialog->messageLabel()->text(), "确定要删除吗？");
    EXPECT_EQ(dialog->cancelButton()->labelText()->text(), "取消");
    EXPECT_EQ(dialog->confirmButton()->labelText()->text(), "删除");
    EXPECT_EQ(dialog->confirmButton()->resolvedForeground(), themeOf(dialog).fixedColors.dangerButton);
    EXPECT_NE(dialog->cancelButton()->resolvedForeground(), themeOf(dialog).fixedColors.dangerButton);
    // Escape is sent to the overlay entry around the dialog. The wait that follows lets the
    // coroutine finish while the local it writes to still exists.
    QTest::keyClick(OverlayLayer::of(host_.get())->entries().front(), Qt::Key_Escape);
    ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
}

// Five ways of closing run through the same steps: ask, close, wait for the answer, then check
// that nothing is left on the page. The last one deletes the barrier outright, and the waiting
// coroutine must still resume with "no" rather than hang.
TEST_F(DecisionDialogTest, OnlyTheActionButtonAnswersYes)
{
    struct Case {
        const char* name;
        // Both widgets are handed over because the button cases act on the dialog, while Escape,
        // the click beside it and the deletion act on the barrier.
        std::function<void(DecisionDialog*, QWidget* barrier)> close;
        bool answer;
    };
    const std::vector<Case> cases = {
        {"action", [](DecisionDialog* d, QWidget*) { QTest::mouseClick(d->confirmButton(), Qt::LeftButton); }, true},
        {"cancel", [](DecisionDialog* d, QWidget*) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }, false},
        {"escape", [](DecisionDialog*, QWidget* barrier) { QTest::keyClick(barrier, Qt::Key_Escape); }, false},
        {"click beside the box",
         [](DecisionDialog*, QWidget* barrier) { QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2)); },
         false},
        {"taken down with the window", [](DecisionDialog*, QWidget* barrier) { delete barrier; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh optional for each case, or the answer of the previous one would end the wait at
        // once.
        std::optional<bool> answer;
        auto task = ask(deleteQuestion(), host_.get(), &answer);
        const QList<QWidget*> entries = OverlayLayer::of(host_.get())->entries();
        // With exactly one entry, front() is surely the barrier of this question and not a
        // leftover from the case before.
        ASSERT_EQ(entries.size(), 1);
        ASSERT_NE(shown(), nullptr);
        c.close(shown(), entries.front());
        ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
        // The answer can arrive before the widgets are gone, so the events still queued are run
        // before the page is checked for leftovers.
        test::processPendingEvents();
        EXPECT_TRUE(OverlayLayer::of(host_.get())->entries().isEmpty());
        EXPECT_EQ(shown(), nullptr);
    }
}

TEST_F(DecisionDialogTest, WithoutACancelTextItIsANoticeWithOneButton)
{
    std::optional<bool> answer;
    // The empty third text is what turns the question into a notice. The last parameter is left at
    // its default.
    auto task = ask({QStringLiteral("积分不足~"), QStringLiteral("抱歉~你需要补充积分了~"), {}, QStringLiteral("确定")},
                    host_.get(), &answer);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->cancelButton(), nullptr);
    // findChildren also returns hidden widgets, so a count of one shows that the cancel button was
    // never made, not merely hidden.
    EXPECT_EQ(shown()->findChildren<GeneralButton*>().size(), 1);
    QTest::mouseClick(shown()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
    test::processPendingEvents();
    EXPECT_EQ(shown(), nullptr);
}

// The presenter is tried with a hidden label, with an object that is no widget, and with the shown
// page. The first two must pass without a dialog and without a crash.
TEST_F(DecisionDialogTest, TheInsufficientPointsNoticeOpensOnlyOverAShownPage)
{
    DialogInsufficientPointsPresenter presenter;
    QLabel hidden("hidden page", host_.get());
    hidden.hide();
    presenter.showInsufficientPoints(&hidden);
    QObject notAWidget;
    presenter.showInsufficientPoints(&notAWidget);
    // Events run before the check so that a dialog opening with a delay would be noticed too.
    test::processPendingEvents();
    EXPECT_EQ(shown(), nullptr);

    presenter.showInsufficientPoints(host_.get());
    // The presenter hands back no task to wait on, so the test watches for the dialog itself, here
    // to appear and at the end to vanish.
    ASSERT_TRUE(test::pumpUntil([&] { return shown() != nullptr; }));
    EXPECT_EQ(shown()->titleLabel()->text(), "积分不足~");
    EXPECT_EQ(shown()->messageLabel()->text(), "抱歉~你需要补充积分了~");
    EXPECT_EQ(shown()->confirmButton()->labelText()->text(), "确定");
    EXPECT_EQ(shown()->cancelButton(), nullptr);
    QTest::mouseClick(shown()->confirmButton(), Qt::LeftButton);
    test::processPendingEvents();
    ASSERT_TRUE(test::pumpUntil([&] { return shown() == nullptr; }));
}

} // namespace
} // namespace mofan
