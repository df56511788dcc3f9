// One-click generation inside the manager page and a main frame, against the
// loopback server with the app clock faked: what the form checks before
// sending, what it sends, the waiting dialog's 120 s, the replies however
// late they come, and "完成".
#include "virtual_humans/views/virtual_human_generation_view.h"

#include "virtual_humans/manager_page_frame.h"
#include "virtual_humans/models/avatar_style.h"
#include "virtual_humans/models/example_descriptions.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/generation_waiting_dialog.h"
#include "virtual_humans/views/virtual_human_create_form.h"
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "core/account/points_bloc.h"
#include "core/user/user_info.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "shell/main_frame/main_frame.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kGenerationViewTestGeneratePath = "/api/v1/ai/generate-complete-virtual-human";

// The fixture runs the real page against the scripted server. A test calls open() first, fills the
// form with describe() and choose(), and presses the button with generate(). The server's answer
// is either set in advance with replyJson() or kept open by holdReply() and sent later, which is
// how a test can look at the wait itself. Time moves only through the faked clock, so with no call
// to advance() neither the countdown nor the header's minute reload can interfere.
class GenerationViewTest : public ManagerPageFrameTest {
protected:
    void SetUp() override
    {
        // The replies are in place before a page exists, because the page sends its requests as
        // soon as it opens. A test that wants another answer for the same path sets it again
        // before calling open().
        ManagerPageFrameTest::SetUp();
        server_.replyJson("GET", kDomainsPath, ok(domains()));
        server_.replyJson("GET", kVirtualHumansPath, personaList({persona("1", "林小帆")}));
    }
    // The manager page in a main frame, showing the generation view, its domains loaded.
    void open(bool domainsArrive = true)
    {
        openPage(AIVirtualHumanState::kGenerationView);
        // The cast gives null if the detail pane shows another view, and the assertion then leaves
        // open() only, not the test that called it.
        view_ = qobject_cast<VirtualHumanGenerationView*>(page_->detail());
        ASSERT_NE(view_, nullptr);
        // Pass false when the domains are refused: the options would stay empty and the wait below
        // would fail.
        if (domainsArrive) {
            ASSERT_TRUE(pumpUntil([&] { return !view_->domainOptions().isEmpty(); }));
        }
        processPendingEvents();
    }
    // Replaces the whole text through the controller, with no key presses, so surrounding blanks
    // reach the field just as given.
    void describe(const QString& text) { view_->descriptionField()->controller()->setText(text); }
    // Clicks the chips in the order given. A click toggles, so an id that is already chosen is
    // taken off again, and the order of the clicks is the order the view keeps and sends.
    void choose(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids) {
            QAbstractButton* chip = view_->domainChip(QString::fromLatin1(id));
            ASSERT_NE(chip, nullptr) << id;
            QTest::mouseClick(chip, Qt::LeftButton);
        }
        processPendingEvents();
    }
    // The ids come in the order they were chosen, not in the order of the server's list.
    QStringList chosen() const
    {
        QStringList ids;
        for (const DomainOption& d : view_->selectedDomains())
            ids << d.id;
        return ids;
    }
    // Only presses the button and runs the events already pending. The reply comes over a socket
    // later, so a test that needs the outcome pumps until isGenerating() is false.
    void generate()
    {
        QTest::mouseClick(view_->generateButton(), Qt::LeftButton);
        processPendingEvents();
    }
    // The generation reply is held back until the test gives it.
    std::shared_ptr<ChunkStream> holdReply() { return server_.openStream("POST", kGenerationViewTestGeneratePath, "application/json"); }
    // The time-out toasts that show while the clock runs `seconds` on, a second at a time.
    int timeOutToastsWithin(int seconds)
    {
        // A set of toasts, so one that stays up for several of the seconds counts once.
        QSet<Toast*> seen;
        for (int i = 0; i < seconds; ++i) {
            // Single-second steps let a toast that comes and goes inside the span be seen; one
            // long jump would look only at its end.
            advance(1000);
            for (Toast* toast : window_->findChildren<Toast*>())
                if (toast->isVisible() && toast->message() == "生成超时，请稍后重试")
                    seen.insert(toast);
        }
        return int(seen.size());
    }
    // Returns the dialog only while it is visible. One that still exists but is hidden counts as
    // gone, and null means that no wait is showing.
    GenerationWaitingDialog* waiting() const
    {
        const auto found = window_->findChildren<GenerationWaitingDialog*>();
        for (GenerationWaitingDialog* d : found)
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Joins the texts of the success card with "|", the label of its button included, and gives an
    // empty string as long as there is no card.
    QString successText() const
    {
        if (!view_->successCard())
            return {};
        QStringList texts;
        for (GeneralText* t : view_->successCard()->findChildren<GeneralText*>())
            texts << t->text();
        return texts.join("|");
    }

    // Borrowed from the page and set by open(). It is not cleared when the selection changes, so
    // once the view has been left a test asks page_->detail() or a QPointer instead.
    VirtualHumanGenerationView* view_ = nullptr;
};

} // namespace

TEST_F(GenerationViewTest, AFreshViewHasTheFirstAvatarShuffledExamplesAndTheServersDomains)
{
    open();
    EXPECT_EQ(view_->descriptionText(), "");
    EXPECT_TRUE(view_->selectedDomains().isEmpty());
    EXPECT_EQ(view_->selectedAvatarPath(), "assets/images/lottie/ai_virtual_exclusive_engineer.json");
    EXPECT_EQ(view_->avatarTiles().size(), 28);
    EXPECT_LT(view_->builtAvatarTiles(), 28) << "tiles out of sight are not built";
    EXPECT_FALSE(view_->successCard() && view_->successCard()->isVisible());

    // The view's order is random, so both lists are sorted first; equality then shows that no
    // example is missing or repeated.
    QStringList sorted = view_->exampleDescriptions();
    QStringList all = virtualHumanExampleDescriptions();
    sorted.sort();
    all.sort();
    EXPECT_EQ(sorted, all);
    EXPECT_EQ(all.size(), 15);

    QStringList names;
    for (const DomainOption& d : view_->domainOptions())
        names << d.name;
    EXPECT_EQ(names, QStringList({"科技", "美食", "旅行", "历史"}));
    EXPECT_FALSE(view_->showsDomainSpinner());

    // Clicking an example replaces the description.
    describe("我自己写的");
    view_->setExamplesOpen(true);
    processPendingEvents();
    ASSERT_EQ(view_->exampleItems().size(), 15);
    QTest::mouseClick(view_->exampleItems().at(2), Qt::LeftButton);
    // The expected text is taken from the view's own shuffled list, because position 2 there need
    // not be position 2 in the source list.
    EXPECT_EQ(view_->descriptionText(), view_->exampleDescriptions().at(2));
}

// Each check is reached by making the one before it pass: a blank description with a domain, then
// a description without a domain, then too many domains.
TEST_F(GenerationViewTest, TheFormChecksDescriptionAndDomainsBeforeSending)
{
    open();
    // Blanks alone count as no description.
    describe("   ");
    choose({"d1"});
    generate();
    EXPECT_EQ(toasts(), QStringList({"请输入虚拟人描述"}));

    describe("一位程序员");
    choose({"d1"}); // chosen, then taken off again
    EXPECT_TRUE(chosen().isEmpty());
    generate();
    // The clock stands still here, so the earlier toast may still be visible; from this point the
    // test looks for a message among the toasts and no longer compares the whole list.
    EXPECT_TRUE(toasts().contains("请至少选择一个创作领域"));

    // Three may be chosen. d3, d1 and d4 fill the places in click order, and d2 comes fourth, so
    // it is turned away with a toast and the first three stay as they are.
    choose({"d3", "d1", "d4", "d2"});
    EXPECT_EQ(chosen(), QStringList({"d3", "d1", "d4"})) << "a fourth is refused";
    EXPECT_TRUE(toasts().contains("最多只能选择3个创作领域"));
    ASSERT_NE(view_->domainBadge("d1"), nullptr);
    QTest::mouseClick(view_->domainBadge("d1"), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(chosen(), QStringList({"d3", "d4"})) << "the badge takes it off";
    EXPECT_EQ(server_.requestCount(kGenerationViewTestGeneratePath), 0u);
    EXPECT_FALSE(view_->isGenerating());
}

TEST_F(GenerationViewTest, ASuccessSendsTheFormShowsThePersonaAndReloadsThePoints)
{
    open();
    // The blanks and the line break around the text show both sides of the trimming: the request
    // carries the bare sentence, while the field keeps what was typed.
    describe("  一位喜欢摄影的程序员 \n");
    // d2 goes before d1 so that the request proves the order of choice is sent.
    choose({"d2", "d1"});
    const QString avatar = avatarStyles().at(3).path;
    view_->selectAvatar(avatar);
    // The stream has to be open before generate(), or the state between request and reply could
    // not be checked.
    const auto reply = holdReply();
    generate();

    EXPECT_TRUE(view_->isGenerating());
    EXPECT_TRUE(view_->generateButtonShowsSpinner());
    EXPECT_TRUE(view_->generateButton()->isEnabled()) << "the button stays enabled";
    ASSERT_NE(waiting(), nullptr);
    // The request crosses a socket, so it has to be waited for before its body can be read.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kGenerationViewTestGeneratePath) == 1; }));
    EXPECT_EQ(server_.requestsTo(kGenerationViewTestGeneratePath).front().json(),
              (Json{{"description", "一位喜欢摄影的程序员"},
                    {"avatar", avatar.toStdString()},
                    {"domain_ids", Json::array({"d2", "d1"})}}));

    Json made = persona("9", "摄影师小林");
    made["title"] = "摄影";
    give(reply, ok(made));
    ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
    processPendingEvents();
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_EQ(successText(), "生成并保存成功！|摄影师小林|摄影|完成");
    EXPECT_TRUE(toasts().contains("虚拟人生成成功！"));
    // The clock has not moved, so the header's own reload cannot be in this count: the one refresh
    // comes from the success.
    EXPECT_EQ(points_->refreshes, 1);
    EXPECT_FALSE(view_->generateButtonShowsSpinner());
    EXPECT_EQ(view_->descriptionText(), "  一位喜欢摄影的程序员 \n") << "the inputs stay";
}

TEST_F(GenerationViewTest, AFailureSaysTheServersMessageOrAPlainOne)
{
    open();
    describe("描述");
    choose({"d1"});
    struct Case {
        Json reply;
        QString toast;
    };
    // Two refusals and one reply that counts as a success but carries a string where an object is
    // expected. The last one shows that a reply that cannot be read ends the wait like a refusal
    // does.
    for (const Case& c : {Case{refused("描述不合规"), "描述不合规"}, Case{refused(""), "生成失败"},
                          Case{ok("不是对象"), "生成失败：JSON member \"data\" is not an object"}}) {
        server_.replyJson("POST", kGenerationViewTestGeneratePath, c.reply);
        generate();
        ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
        processPendingEvents();
        ASSERT_FALSE(toasts().isEmpty());
        // Looks at the last toast, as those of the earlier cases may still be up, and compares
        // only its beginning, so further text after the expected words is accepted.
        EXPECT_TRUE(toasts().last().startsWith(c.toast)) << toasts().last().toStdString();
        EXPECT_EQ(waiting(), nullptr);
        EXPECT_FALSE(view_->generatedVirtualHuman().has_value());
    }
    EXPECT_EQ(points_->refreshes, 0);
    EXPECT_EQ(view_->descriptionText(), "描述");
}

TEST_F(GenerationViewTest, AReplyWithinTheTwoMinutesEndsTheWaitWithoutATimeOut)
{
    open();
    describe("描述");
    choose({"d1"});
    const auto reply = holdReply();
    generate();
    ASSERT_NE(waiting(), nullptr);
    advance(30 * 1000);
    // 30 of the 120 s have passed, so 90 s are left and the progress is 30 / 120 = 0.25.
    EXPECT_EQ(waiting()->remainingText(), "预计还需 90 秒");
    EXPECT_NEAR(waiting()->progress(), 0.25, 0.01);

    give(reply, ok(persona("9", "新人")));
    ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
    processPendingEvents();
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_TRUE(toasts().contains("虚拟人生成成功！"));
    // Together with the 30 s before the reply this makes 150 s, well past the 120 s at which a
    // countdown left running would have shown its toast.
    EXPECT_EQ(timeOutToastsWithin(120), 0);
}

TEST_F(GenerationViewTest, AfterTwoMinutesTheWaitEndsOnceAndALateReplyStillSucceeds)
{
    open();
    describe("描述");
    choose({"d1"});
    const auto reply = holdReply();
    generate();
    GenerationWaitingDialog* dialog = waiting();
    ASSERT_NE(dialog, nullptr);
    advance(119500);
    // After 119.5 s half a second is left, and the text still says 1: a second is taken off only
    // when it is complete, 120 - 119 = 1.
    EXPECT_EQ(dialog->remainingText(), "预计还需 1 秒");
    EXPECT_FALSE(toasts().contains("生成超时，请稍后重试"));
    // The first step passes the 120 s mark and gives the toast. The other 59 would reveal a
    // countdown that fires again.
    EXPECT_EQ(timeOutToastsWithin(60), 1) << "once";
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_TRUE(view_->isGenerating()) << "the request goes on";

    // The header reloads the balance every minute on its own.
    const int headerRefreshes = points_->refreshes;
    give(reply, ok(persona("9", "迟到的人")));
    ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
    processPendingEvents();
    EXPECT_TRUE(toasts().contains("虚拟人生成成功！"));
    EXPECT_TRUE(successText().contains("迟到的人"));
    // The baseline is read just before the reply and the clock does not move after it, so the one
    // extra refresh belongs to the late success.
    EXPECT_EQ(points_->refreshes, headerRefreshes + 1);
}

TEST_F(GenerationViewTest, FinishingReloadsTheListLeavesTheViewAndReloadsThePoints)
{
    open();
    describe("描述");
    choose({"d1"});
    server_.replyJson("POST", kGenerationViewTestGeneratePath, ok(persona("9", "新人")));
    generate();
    ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
    processPendingEvents();
    ASSERT_NE(view_->finishButton(), nullptr);
    EXPECT_EQ(points_->refreshes, 1);

    // The new list has to be set before the click, since finishing asks for it again; the two
    // personas in the final state prove that the reload took place.
    server_.replyJson("GET", kVirtualHumansPath, personaList({persona("1", "林小帆"), persona("9", "新人")}));
    std::vector<int> selections;
    auto sub = page_->bloc()->listen([&](const AIVirtualHumanState& s) { selections.push_back(s.selectedIndex); });
    // Becomes null when the view is destroyed, which the plain pointer view_ could not tell.
    QPointer<VirtualHumanGenerationView> gone(view_);
    QTest::mouseClick(view_->finishButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_TRUE(toasts().contains("虚拟人已保存成功！"));
    // One refresh came from the generated persona and the second comes from finishing. The clock
    // has stood still, so none is the header's.
    EXPECT_EQ(points_->refreshes, 2);
    settle();
    EXPECT_EQ(gone, nullptr) << "the view has ended";
    // The hint is selected on the way, and only the end of the reload selects the create form, so
    // the second recorded state is checked as well as the last one.
    EXPECT_EQ(selections.at(1), AIVirtualHumanState::kHint);
    EXPECT_EQ(page_->bloc()->state().selectedIndex, AIVirtualHumanState::kCreateForm);
    EXPECT_EQ(page_->bloc()->state().virtualHumans.size(), 2);
    EXPECT_NE(qobject_cast<VirtualHumanCreateForm*>(page_->detail()), nullptr);
}

// Only the generation view is left here. The page and its window stay open, so a handler that
// outlived the view would still have somewhere to show a toast.
TEST_F(GenerationViewTest, AReplyAfterLeavingThePageDoesNothing)
{
    open();
    describe("描述");
    choose({"d1"});
    const auto reply = holdReply();
    generate();
    ASSERT_NE(waiting(), nullptr);
    // Leaving before the request has reached the server would not test a reply that is still on
    // its way.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kGenerationViewTestGeneratePath) == 1; }));

    page_->bloc()->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kCreateForm});
    settle();
    EXPECT_EQ(qobject_cast<VirtualHumanGenerationView*>(page_->detail()), nullptr);
    EXPECT_EQ(waiting(), nullptr) << "no wait is left over the window";

    const std::size_t listLoads = server_.requestCount(kVirtualHumansPath);
    const int headerRefreshes = points_->refreshes;
    give(reply, ok(persona("9", "新人")));
    ASSERT_TRUE(pumpUntil([&] { return reply->started(); }));
    // Nothing is expected to happen, so there is no condition to pump for; the extra rounds give a
    // leftover handler the chance to act before the counts are compared.
    for (int i = 0; i < 5; ++i)
        processPendingEvents();
    EXPECT_EQ(points_->refreshes, headerRefreshes) << "only the header's own minute reloads";
    // Longer than the full 120 s, so a countdown that survived the view would have run out by now.
    advance(200 * 1000);
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join("|").toStdString();
    EXPECT_EQ(server_.requestCount(kVirtualHumansPath), listLoads);
}

// The dialog is tested without a page: it sits on a bare frame, and a counter takes the place of
// the view's time-out step.
TEST_F(GenerationViewTest, AStoppedCountdownFreezesAndNeverTimesOut)
{
    int timeouts = 0;
    ThemedFrame host;
    auto* dialog = new GenerationWaitingDialog([&] { ++timeouts; }, &host);
    showActive(&host);
    EXPECT_EQ(dialog->remainingText(), "预计还需 120 秒");
    EXPECT_DOUBLE_EQ(dialog->opacity(), 0.0);
    advance(10500);
    EXPECT_DOUBLE_EQ(dialog->opacity(), 1.0) << "faded in after 0.8 s";
    // 10 whole seconds have passed in 10.5 s, which leaves 120 - 10 = 110.
    EXPECT_EQ(dialog->remainingText(), "预计还需 110 秒");
    dialog->stopCountdown();
    const double progress = dialog->progress();
    advance(200 * 1000);
    // Stopping a second time has to be harmless: text, progress and the counter stay as they were.
    dialog->stopCountdown();
    EXPECT_EQ(dialog->remainingText(), "预计还需 110 秒");
    EXPECT_DOUBLE_EQ(dialog->progress(), progress);
    EXPECT_EQ(timeouts, 0);

    // The counterpart that is not stopped shows that the callback does fire, once. The first
    // dialog still hangs on the same frame, so a count of 1 also means that it stayed silent
    // through these 121 s.
    auto* running = new GenerationWaitingDialog([&] { ++timeouts; }, &host);
    advance(121 * 1000);
    EXPECT_EQ(running->remainingText(), "预计还需 0 秒");
    EXPECT_EQ(timeouts, 1);
    running->stopCountdown();
    advance(121 * 1000);
    EXPECT_EQ(timeouts, 1);
}

TEST_F(GenerationViewTest, DomainsThatCannotBeLoadedKeepTheSpinnerAndOnlyTellTheConsole)
{
    // Capturing starts before open(), because the failure lines are written while the page loads.
    ConsoleCapture console;
    server_.replyJson("GET", kDomainsPath, refused("服务维护中"));
    open(false);
    // The page's first create form asks for the domains as well.
    ASSERT_TRUE(pumpUntil([&] {
        const auto lines = console.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const auto& line) { return line.text.startsWith("获取领域失败: "); }) == 2;
    }));
    processPendingEvents();
    // Read only after both failure lines have been seen, so neither of the first two loads can
    // still arrive and look like a retry.
    const std::size_t loads = server_.requestCount(kDomainsPath);
    EXPECT_TRUE(view_->showsDomainSpinner());
    EXPECT_TRUE(toasts().isEmpty());
    describe("描述");
    generate();
    EXPECT_EQ(toasts(), QStringList({"请至少选择一个创作领域"}));
    EXPECT_EQ(server_.requestCount(kDomainsPath), loads) << "no retry";
}

TEST_F(GenerationViewTest, EachStepOfTheWaitIsTracedOnTheConsole)
{
    open();
    describe("描述");
    choose({"d1"});
    const auto reply = holdReply();
    // Starts after the form is filled in, just before the click, so that the steps begin with the
    // opening of the dialog.
    ConsoleCapture console;
    generate();
    advance(121 * 1000);
    give(reply, ok(persona("9", "新人")));
    ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
    QStringList steps;
    // The prefix "[GenerationDialog] " is 19 characters long. Cutting at the first colon and then
    // dropping the prefix turns "[GenerationDialog] onCountdownTimeout: ..." into
    // "onCountdownTimeout".
    for (const auto& line : console.lines())
        if (line.text.startsWith("[GenerationDialog] "))
            steps << line.text.section(':', 0, 0).mid(19);
    // The order is part of the check. The last closeDialogSafely comes after the dialog has
    // closed, so that step has to cope with a wait that is already gone.
    EXPECT_EQ(steps, QStringList({"showGenerationDialog", "onCountdownTimeout", "closeDialogSafely",
                                  "onWaitingDialogClosed", "closeDialogSafely"}));
    const auto lines = console.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.text.contains("onCountdownTimeout: _isDialogShowing=true _apiCompleted=false _isDisposed=true");
    }));
}

TEST_F(GenerationViewTest, TheEndOfTheCountdownIsWrittenWithTheTimeOutStepsFlags)
{
    open();
    describe("描述");
    choose({"d1"});
    const auto reply = holdReply();
    generate();
    ASSERT_NE(waiting(), nullptr);
    ConsoleCapture console;
    advance(121 * 1000);
    const QStringList lines = console.texts();
    const auto end = lines.indexOf("⏰ 倒计时结束 - 通过回调调用关闭弹窗");
    // indexOf() gives -1 for a missing line. Without this stop, an end of -1 would let the
    // comparison below pass for a time-out line anywhere.
    ASSERT_GE(end, 0) << lines.join('\n').toStdString();
    EXPECT_GT(lines.indexOf("🔔 倒计时超时回调 - _apiCompleted: false, mounted: true, _isDialogShowing: true"), end)
        << "the time-out step runs after the line";
    give(reply, ok(persona("9", "新人")));
    ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
}

TEST_F(GenerationViewTest, RemovalWritesTheDisposeLineAndStopsTheCountdownOnlyWhileTheWaitMayShow)
{
    // Anchored at both ends, with the key as its only capture: digits, or the word null when there
    // is none.
    const QRegularExpression disposeLine("^🧹 dispose: 弹窗可能仍在显示 \\(Key: (\\d+|null)\\)\\. 尝试停止倒计时\\.$");
    // The three moments at which the view can be removed: no generation started, the dialog up,
    // and the reply in with the dialog closed. Only the middle one may write the line.
    enum class Before { nothing, waiting, replyCame };
    for (const Before before : {Before::nothing, Before::waiting, Before::replyCame}) {
        SCOPED_TRACE(int(before));
        open();
        std::shared_ptr<ChunkStream> reply;
        QPointer<GenerationWaitingDialog> dialog;
        if (before != Before::nothing) {
            describe("描述");
            choose({"d1"});
            reply = holdReply();
            generate();
            dialog = waiting();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kGenerationViewTestGeneratePath) >= 1; }));
        }
        if (before == Before::replyCame) {
            give(reply, ok(persona("9", "新人")));
            ASSERT_TRUE(pumpUntil([&] { return !view_->isGenerating(); }));
            processPendingEvents();
        }
        ConsoleCapture console;
        page_->bloc()->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kCreateForm});
        settle();
        ASSERT_EQ(qobject_cast<VirtualHumanGenerationView*>(page_->detail()), nullptr);
        const QStringList disposed = console.texts().filter(disposeLine);
        EXPECT_EQ(disposed.size(), before == Before::waiting ? 1 : 0) << console.texts().join('\n').toStdString();
        if (before == Before::waiting) {
            EXPECT_TRUE(disposeLine.match(disposed.front()).captured(1) != "null") << "the wait's key";
            // The dialog may already have been destroyed with the view. If it still exists, its
            // countdown must be stopped.
            EXPECT_TRUE(!dialog || dialog->isCountdownStopped());
            advance(121 * 1000);
            EXPECT_FALSE(console.texts().contains("⏰ 倒计时结束 - 通过回调调用关闭弹窗")) << "the countdown was stopped";
            // The held request is answered, though nobody waits for it any more, so that it does
            // not stay open into the next round.
            give(reply, ok(persona("9", "新人")));
            ASSERT_TRUE(pumpUntil([&] { return reply->started(); }));
        }
        window_.reset();
        processPendingEvents();
        // Every round opens a new page on the same server. Without clearing, the request of the
        // waiting round would satisfy the ">= 1" of the round after it.
        server_.clearRequests();
    }
}
