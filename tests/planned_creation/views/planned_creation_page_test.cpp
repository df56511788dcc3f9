// The planned-creation page end to end over the loopback server: what its
// route extras open, the guide of the first visit, the editor opened by
// itself, the month the calendar shows as the store changes, the error view,
// and what taps, chips and the action sheet open.
#include "planned_creation/views/planned_creation_page_env.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/hover/tap_area.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

namespace {

const QDate kPageToday(2026, 3, 13);

// Builds the extras a route would carry. The title key goes in only for a non-empty title, so a
// request without one lacks "initTitle" altogether instead of holding an empty string. The
// timestamp is what lets two requests for the same day count as different ones.
QVariantMap editorRequest(const QDateTime& date, qint64 timestamp, const QString& title = {})
{
    QVariantMap extra{{"autoOpenTaskEditor", true}, {"date", date}, {"timestamp", timestamp}};
    if (!title.isEmpty())
        extra.insert("initTitle", title);
    return extra;
}

// Adds waits on top of the page environment. Dialogs come and go through the event loop, so a test
// that looked right after its action could still see the state before it.
class PlannedCreationPageTest : public test::PlannedCreationPageEnv {
protected:
    // The editor over the window, once its form has loaded.
    TaskEditorDialog* shownEditor()
    {
        // The dialog can be there before its form, and draft() is read from the tests right
        // afterwards, so the wait asks for both. The wait's result is dropped: if nothing opens,
        // the return is null, which is why callers assert on it first.
        test::pumpUntil([this] { return dialog() && dialog()->form(); });
        return dialog();
    }
    // Closes the editor and waits until it has gone.
    void closeEditor()
    {
        if (dialog())
            closeModalDialog(dialog());
        // Without this wait the closing dialog could still be found by the next step and pass for
        // a newly opened editor.
        test::pumpUntil([this] { return !dialog(); });
    }
    // Lets the deferred steps of new extras run.
    void takeExtras(const QVariantMap& extra)
    {
        page_->takeRouteExtra(extra);
        // Several rounds, because a step run in one round may queue another. There is no condition
        // to wait for here, so the helper also serves requests that should open nothing.
        for (int i = 0; i < 3; ++i)
            test::processPendingEvents();
    }
    int monthRequests(const std::string& month) const
    {
        // The path is shared by all months, so the month parameter tells them apart. Exact counts
        // let a test distinguish a list served from the store's cache from one loaded again.
        int count = 0;
        for (const test::RecordedRequest& request : server_.requestsTo(test::kPageMonthPath))
            if (request.param("month") == month)
                ++count;
        return count;
    }
};

TEST_F(PlannedCreationPageTest, RouteExtrasOpenTheEditorOncePerRequest)
{
    // Capturing starts before the page opens, so a line written while opening without extras would
    // show up in the comparison at the end.
    test::ConsoleCapture console;
    openPage();
    EXPECT_EQ(dialog(), nullptr) << "no extras: no editor";

    const QDateTime day(QDate(2026, 3, 20), QTime(9, 0));
    takeExtras(editorRequest(day, 1));
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(draft().scheduledTime.date(), day.date());
    EXPECT_EQ(body()->selectedDate(), day.date());
    closeEditor();

    takeExtras(editorRequest(day, 1));
    // A check that nothing happens has to run out its whole wait, so the limit is kept short.
    EXPECT_FALSE(test::pumpUntil([this] { return dialog() != nullptr; }, 200)) << "the same request opens nothing";

    takeExtras(editorRequest(day, 2));
    ASSERT_NE(shownEditor(), nullptr) << "a new timestamp is a new request";
    closeEditor();

    // Only a title: a new request, for the day asked before, with the new title.
    takeExtras({{"initTitle", "新的标题"}});
    // These extras hold neither the open flag nor a timestamp, yet the editor opens: the changed
    // title alone makes the request new, and the missing day is filled from the previous one.
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(draft().scheduledTime.date(), day.date());
    EXPECT_EQ(draft().title, QStringLiteral("新的标题"));
    closeEditor();

    // A date of another type keeps the day asked before.
    takeExtras({{"autoOpenTaskEditor", true}, {"date", "2026-04-02"}, {"timestamp", qint64(3)}});
    // The date came as a string, not as a QDateTime. Timestamp 3 still makes the request new, but
    // the draft stays on 20 March and does not move to 2 April.
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(draft().scheduledTime.date(), day.date());
    closeEditor();

    QStringList lines;
    for (const QString& text : console.texts())
        if (text.startsWith(QStringLiteral("处理新的路由参数")))
            lines << text;
    // Five calls leave two lines. The three plain requests for 20 March print the same text and
    // count once, although timestamp 2 opened the editor again; the title alone gives the second
    // line, and the request with the string date adds none.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("处理新的路由参数: autoOpenTaskEditor=true, date=2026-03-20 09:00:00.000, "
                                          "initTitle=null"),
                           QStringLiteral("处理新的路由参数: autoOpenTaskEditor=true, date=2026-03-20 09:00:00.000, "
                                          "initTitle=新的标题")}))
        << "once per new combination; a page opened without extras writes nothing";
}

TEST_F(PlannedCreationPageTest, TheFirstVisitShowsTheGuideAndRemembersItOnlyOnceClosed)
{
    // With the key gone from the store the page takes this for a first visit. It has to go before
    // the page opens.
    runTask(store_->remove(PlannedCreationPage::kTutorialKey));
    openPage();
    ASSERT_TRUE(test::pumpUntil([this] { return guide() != nullptr; }));
    // A tap beside the guide does not close it, and nothing is stored yet.
    QWidget* barrier = guide()->parentWidget();
    // The guide's parent is the barrier around it; a point 3 pixels from the barrier's corner lies
    // outside the guide.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
    test::processPendingEvents();
    ASSERT_NE(guide(), nullptr);
    // Reading a key that was never written gives the left side of the result, so this shows that
    // merely displaying the guide stores nothing.
    EXPECT_TRUE(runTask(store_->read(PlannedCreationPage::kTutorialKey)).isLeft());

    QTest::mouseClick(guide()->skipButton(), Qt::LeftButton);
    // Both halves are needed: the guide can vanish before the write has reached the store, and a
    // page opened in between would show the guide again.
    ASSERT_TRUE(test::pumpUntil([this] {
        const Result<QString> stored = runTask(store_->read(PlannedCreationPage::kTutorialKey));
        return !guide() && stored.isRight() && stored.value() == QStringLiteral("true");
    }));

    // Seen before: no guide.
    leavePage();
    openPage();
    EXPECT_FALSE(test::pumpUntil([this] { return guide() != nullptr; }, 300));
}

TEST_F(PlannedCreationPageTest, AccountsThatNeverArriveLetTheEditorOpenFiveSecondsAfterTheFirstFrame)
{
    // The stream accepts the accounts request and never finishes it, which keeps the platforms
    // loading. It must be in place before the page opens, since the page asks for accounts on its
    // own.
    const auto hanging = server_.openStream("GET", test::kPageAccountsPath, "application/json");
    const QDateTime day(QDate(2026, 3, 18), QTime(9, 0));
    openPage(editorRequest(day, 1), false);
    ASSERT_TRUE(test::pumpUntil([this] { return body() && body()->isWaitingToOpenEditor(); }));
    EXPECT_EQ(body()->selectedDate(), day.date()) << "the day is selected at once";
    EXPECT_TRUE(body()->isLoadingPlatforms());
    // Time moves only through the test clock. Stopping 100 ms short of the limit and then adding
    // those 100 ms pins the moment of opening from both sides.
    clock_->advance(PlannedCreationBody::kEditorWaitMs - 100);
    EXPECT_TRUE(body()->isLoadingPlatforms());
    test::processPendingEvents();
    EXPECT_EQ(dialog(), nullptr);
    clock_->advance(100);
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_TRUE(draft().accounts.isEmpty()) << "no accounts to offer";
    EXPECT_FALSE(body()->isWaitingToOpenEditor());
    closeEditor();
    // Another full load cap on top of the editor wait passes the end of the account loading, a
    // second occasion on which the editor might wrongly open again.
    clock_->advance(PlannedCreationBody::kLoadCapMs);
    test::processPendingEvents();
    EXPECT_EQ(dialog(), nullptr) << "at most once";
    EXPECT_FALSE(body()->isLoadingPlatforms()) << "the account wait ends after 10 s";
    hanging->close();
}

TEST_F(PlannedCreationPageTest, TheEditorOpensWithTheAccountsOnceTheyArriveAndOnlyToutiaoAndXiaohongshu)
{
    openPage(editorRequest(QDateTime(QDate(2026, 3, 18), QTime(9, 0)), 1, QStringLiteral("春日穿搭")), false);
    ASSERT_TRUE(test::pumpUntil([this] { return body() && !body()->isLoadingPlatforms(); }));
    // Arrived accounts alone do not open the editor: the body looks for them at intervals of the
    // clock, so one interval has to pass.
    clock_->advance(PlannedCreationBody::kEditorCheckMs);
    ASSERT_NE(shownEditor(), nullptr);
    QStringList ids;
    for (const PlatformEntity& account : draft().accounts)
        ids << account.id;
    // Comparing the whole list checks order and number too, so an account of any further platform
    // would fail it.
    EXPECT_EQ(ids, (QStringList{"a1", "a3"}));
    EXPECT_EQ(draft().title, QStringLiteral("春日穿搭"));
}

TEST_F(PlannedCreationPageTest, WithoutVirtualHumansTheEditorDoesNotOpenByItself)
{
    replyHumans(Json::array());
    openPage(editorRequest(QDateTime(QDate(2026, 3, 18), QTime(9, 0)), 1));
    // Twice the longest wait shows that the editor is not merely late. The flag checked below
    // shows that the request was dropped and is not still pending.
    clock_->advance(PlannedCreationBody::kEditorWaitMs * 2);
    test::processPendingEvents();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(body()->isWaitingToOpenEditor());
}

TEST_F(PlannedCreationPageTest, ADayInAnotherMonthMovesTheCalendarThereAndLoadsThatMonth)
{
    replyMonth("2026-04", Json::array({test::pageTaskJson("t4", QDateTime(QDate(2026, 4, 20), QTime(8, 0)))}));
    openPage(editorRequest(QDateTime(QDate(2026, 4, 20), QTime(9, 0)), 1));
    // Waiting for the request as well as for the end of loading keeps the check from passing
    // before April was asked for at all.
    ASSERT_TRUE(test::pumpUntil([this] { return monthRequests("2026-04") == 1 && !body()->isLoadingMonth(); }));
    EXPECT_EQ(body()->focusedMonth().month(), 4);
    EXPECT_FALSE(page_->isCurrentMonth());
    clock_->advance(PlannedCreationBody::kEditorCheckMs);
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(draft().scheduledTime.date(), QDate(2026, 4, 20));
    closeEditor();
    // The chip comes from April's own list, so it proves that the month was loaded and not just
    // displayed. The title is the one the task helper gives when none is passed.
    ASSERT_TRUE(test::pumpUntil([this] { return chipTitles(cell(QDate(2026, 4, 20))) == "任务t4"; }));

    // New extras for a day of March bring the calendar back.
    takeExtras(editorRequest(QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 2));
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(body()->focusedMonth().month(), 3);
    EXPECT_TRUE(page_->isCurrentMonth());
}

// Follows one month through listing, creating, updating and deleting without reloading it by hand:
// each change goes through the store, and the calendar's chips must follow.
TEST_F(PlannedCreationPageTest, TheMonthShowsEachTaskOnceAndFollowsTheStoresChanges)
{
    const QDate day(2026, 3, 16);
    replyMonth("2026-03", Json::array({test::pageTaskJson("t1", QDateTime(day, QTime(9, 0))),
                                       test::pageTaskJson("t1", QDateTime(day, QTime(9, 0))),
                                       test::pageTaskJson("t2", QDateTime(day, QTime(11, 0)), "completed")}));
    openPage();
    EXPECT_EQ(chipTitles(cell(day)), QStringLiteral("任务t1,任务t2")) << "t1 twice in the list shows once";
    EXPECT_EQ(page_->sidePanel()->overviewCountText().isEmpty(), false);

    // Created through the editor: tap an empty day, title, create.
    server_.handle("POST", test::kPageCreatePath, [](const test::RecordedRequest& request) {
        // The reply echoes the posted task and adds only what the server decides, the id and the
        // status. The new chip can therefore carry the typed title only if the editor really sent
        // it.
        Json created = request.json();
        created["id"] = "t-new";
        created["status"] = "scheduled";
        return test::Reply::json(ok(created));
    });
    // The day must have no tasks, because a tap on a day with tasks only selects it.
    const QDate empty(2026, 3, 17);
    tapCell(cell(empty));
    ASSERT_NE(shownEditor(), nullptr);
    dialog()->editor()->setTitle(QStringLiteral("新建的任务"));
    click(dialog()->footer()->mainButton());
    ASSERT_TRUE(test::pumpUntil([&] { return chipTitles(cell(empty)) == QStringLiteral("新建的任务"); }));
    EXPECT_EQ(dialog(), nullptr) << "the editor closed with the saved draft";

    // Changed and deleted through the store.
    Json changed = test::pageTaskJson("t2", QDateTime(day, QTime(11, 0)), "completed", "改过的标题");
    server_.replyJson("POST", test::pageTaskPath("t2", "/update"), ok(changed));
    // Built from the same JSON the server answers with, so the event and the reply describe one
    // and the same task.
    ScheduledTask update = ScheduledTask::fromJson(changed);
    bloc_->add(PlannedCreationEventUpdateTask{makeRef<ScheduledTask>(update)});
    ASSERT_TRUE(test::pumpUntil([&] { return chipTitles(cell(day)) == QStringLiteral("任务t1,改过的标题"); }));
    server_.replyJson("POST", test::pageTaskPath("t1", "/delete"), ok(nullptr));
    bloc_->add(PlannedCreationEventRemoveTask{QStringLiteral("t1")});
    ASSERT_TRUE(test::pumpUntil([&] { return chipTitles(cell(day)) == QStringLiteral("改过的标题"); }));
}

TEST_F(PlannedCreationPageTest, AMonthLeftBeforeItsListCameKeepsNoOtherMonthsList)
{
    replyMonth("2026-04", Json::array({test::pageTaskJson("t4", QDateTime(QDate(2026, 4, 20), QTime(8, 0)))}));
    replyMonth("2026-05", Json::array({test::pageTaskJson("t5", QDateTime(QDate(2026, 5, 20), QTime(8, 0)))}));
    openPage();
    // April is left for May before its list came: the store answers May's
    // load last, and only May's wait may take that answer.
    body()->changeMonth(QDate(2026, 4, 1));
    // No events are processed between the two changes, so April's answer cannot have been taken
    // yet when May is chosen.
    body()->changeMonth(QDate(2026, 5, 1));
    // The page's and the store's loading flags are both checked, because the store may still be
    // busy with April after the page has turned to May.
    ASSERT_TRUE(test::pumpUntil([this] {
        return monthRequests("2026-05") == 1 && !body()->isLoadingMonth() && !bloc_->state().isLoadingTasks
               && chipTitles(cell(QDate(2026, 5, 20))) == QStringLiteral("任务t5");
    }));
    // An April entry need not exist yet; value() then gives an empty list and the loop checks
    // nothing. What it catches is a task of May filed under April.
    for (const Ref<ScheduledTask>& task : body()->monthTasks().value(QStringLiteral("2026-04")))
        EXPECT_EQ(task->scheduledTime.date().month(), 4) << task->id.toStdString();

    body()->changeMonth(QDate(2026, 4, 1));
    ASSERT_TRUE(test::pumpUntil([this] { return chipTitles(cell(QDate(2026, 4, 20))) == QStringLiteral("任务t4"); }));
    // April's list reached the store although the page had moved on, so going back shows its chip
    // without a second request.
    EXPECT_EQ(monthRequests("2026-04"), 1) << "the store's own cache answers";
}

// April is left for May while its list is on its way, and April's load
// fails: the calendar shows no error and goes on loading May, whose list
// alone ends the month's loading.
TEST_F(PlannedCreationPageTest, AMonthLeftWhileItsLoadFailsShowsNoErrorAndTheShownMonthLoadsOn)
{
    openPage();
    // The handler shares ownership of the gates, so they live as long as it may still be waiting
    // on one. Each gate holds back one month's reply until the test opens it, which fixes the
    // order of the answers.
    auto aprilGate = std::make_shared<test::ReplyGate>();
    auto mayGate = std::make_shared<test::ReplyGate>();
    server_.handle("GET", test::kPageMonthPath, [aprilGate, mayGate](const test::RecordedRequest& request) {
        if (request.param("month") == "2026-04") {
            aprilGate->wait();
            // The failure is told by the code inside the JSON body, the form in which the store
            // reports it as an error message.
            return test::Reply::json(Json{{"code", 500}, {"data", nullptr}, {"msg", "服务繁忙"}});
        }
        if (request.param("month") == "2026-05") {
            mayGate->wait();
            return test::Reply::json(
                ok(Json::array({test::pageTaskJson("t5", QDateTime(QDate(2026, 5, 20), QTime(8, 0)))})));
        }
        return test::Reply::json(ok(Json::array()));
    });
    body()->changeMonth(QDate(2026, 4, 1));
    // April must have reached the server before it is left; otherwise the test would not cover a
    // load that fails while under way.
    ASSERT_TRUE(test::pumpUntil([this] { return monthRequests("2026-04") == 1; }));
    body()->changeMonth(QDate(2026, 5, 1));
    EXPECT_TRUE(body()->isLoadingMonth());
    aprilGate->open();
    // May is asked once the store has taken April's answer.
    ASSERT_TRUE(test::pumpUntil([this] { return monthRequests("2026-05") == 1; }));
    test::processPendingEvents();
    EXPECT_EQ(page_->shownErrorView(), nullptr);
    // The error view would take the body away with the content, so a body still present is a
    // second sign that April's failure was not shown.
    ASSERT_NE(body(), nullptr);
    EXPECT_TRUE(body()->isLoadingMonth()) << "May is still on its way";
    mayGate->open();
    // The lambda tests body() first, since it would be null if the error view had replaced the
    // content.
    ASSERT_TRUE(test::pumpUntil([this] { return body() && !body()->isLoadingMonth(); }));
    EXPECT_EQ(chipTitles(cell(QDate(2026, 5, 20))), QStringLiteral("任务t5"));
    EXPECT_EQ(page_->shownErrorView(), nullptr);
    EXPECT_FALSE(bloc_->state().hasError);
}

TEST_F(PlannedCreationPageTest, LeavingThePageClearsTheStoresMonthsAndComingBackLoadsAgain)
{
    const QDate day(2026, 3, 16);
    replyMonth("2026-03", Json::array({test::pageTaskJson("t1", QDateTime(day, QTime(9, 0)))}));
    openPage();
    EXPECT_EQ(monthRequests("2026-03"), 1);
    // Makes the checks after leaving meaningful: there was something in the store to clear.
    EXPECT_FALSE(bloc_->state().tasksByMonth.isEmpty());
    leavePage();
    EXPECT_TRUE(bloc_->state().tasks.isEmpty());
    EXPECT_TRUE(bloc_->state().tasksByMonth.isEmpty());
    openPage();
    // A month kept in the store is not asked for again, so the second request proves that the
    // cache really went with the page.
    EXPECT_EQ(monthRequests("2026-03"), 2);
    EXPECT_EQ(chipTitles(cell(day)), QStringLiteral("任务t1"));
}

TEST_F(PlannedCreationPageTest, TheErrorViewReplacesTheContentUntilBack)
{
    // The reply ignores the month, so whichever month the page asks for fails.
    server_.replyJson("GET", test::kPageMonthPath, Json{{"code", 500}, {"data", nullptr}, {"msg", "服务繁忙"}});
    openPage(std::nullopt, false);
    ASSERT_TRUE(test::pumpUntil([this] { return page_->shownErrorView() != nullptr; }));
    PlannedCreationErrorView* error = page_->shownErrorView();
    EXPECT_TRUE(test::showsText(error, PlannedCreationErrorView::kTitle));
    // The text joins the store's own prefix with the "msg" of the server's reply.
    EXPECT_EQ(error->messageText(), QStringLiteral("加载任务失败: 服务繁忙"));
    EXPECT_EQ(body(), nullptr) << "the body goes with the content";
    error->setMessage(std::nullopt);
    EXPECT_EQ(error->messageText(), PlannedCreationErrorView::kFallback);

    // "返回" clears the error; the content and a new body come back and load.
    server_.handle("GET", test::kPageMonthPath, [](const test::RecordedRequest&) {
        // The good reply is set before the button is clicked, because the new body loads at once
        // and would otherwise run into the same error.
        return test::Reply::json(ok(Json::array()));
    });
    ASSERT_EQ(error->backButton()->labelText()->text(), PlannedCreationErrorView::kBack);
    click(error->backButton());
    ASSERT_TRUE(test::pumpUntil([this] { return !page_->shownErrorView() && body() && !body()->isLoadingMonth(); }));
    EXPECT_FALSE(bloc_->state().hasError);
}

TEST_F(PlannedCreationPageTest, WhileTheVirtualHumansLoadTheCardShowsLoading)
{
    // A list that never finishes holds the page in its loading state, so the checks do not race
    // against a quick reply.
    const auto hanging = server_.openStream("GET", VirtualHumanApi::kListPath, "application/json");
    openPage(std::nullopt, false);
    test::processPendingEvents();
    EXPECT_TRUE(page_->showsLoading());
    EXPECT_TRUE(test::showsText(page_, PlannedCreationPage::kLoadingText));
    EXPECT_EQ(body(), nullptr);
    hanging->close();
}

// Single taps depend on whether the day has tasks, double taps do not. Tapping 17 March opens a
// new draft, tapping 16 March with its task t1 only moves the selection, and a double tap there
// opens a new draft after all.
TEST_F(PlannedCreationPageTest, AnEmptyDayOpensTheEditorADayWithTasksIsOnlySelectedADoubleTapAlwaysOpens)
{
    const QDate busy(2026, 3, 16);
    replyMonth("2026-03", Json::array({test::pageTaskJson("t1", QDateTime(busy, QTime(9, 0)))}));
    openPage();
    const QDate empty(2026, 3, 17);
    tapCell(cell(empty));
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(draft().scheduledTime.date(), empty);
    EXPECT_FALSE(draft().isEditing);
    EXPECT_EQ(body()->selectedDate(), empty);
    closeEditor();

    tapCell(cell(busy));
    EXPECT_FALSE(test::pumpUntil([this] { return dialog() != nullptr; }, 200));
    EXPECT_EQ(body()->selectedDate(), busy);
    EXPECT_EQ(panel(), nullptr);

    QTest::mouseDClick(cell(busy), Qt::LeftButton, {}, QPoint(4, cell(busy)->height() - 4));
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(draft().scheduledTime.date(), busy);
    EXPECT_FALSE(draft().isEditing) << "a new task even on a day with tasks";
}

TEST_F(PlannedCreationPageTest, AChipOpensTheDetailPanelBesideTheWholeCell)
{
    const QDate busy(2026, 3, 16);
    replyMonth("2026-03", Json::array({test::pageTaskJson("t1", QDateTime(busy, QTime(9, 0)))}));
    openPage();
    CalendarDayCell* target = cell(busy);
    DayTaskChipList* chips = target->chips();
    // chipRect() is in the chip list's own coordinates, so the click is sent to the list and not
    // to the cell.
    QTest::mouseClick(chips, Qt::LeftButton, {}, chips->chipRect(0).center().toPoint());
    ASSERT_TRUE(test::pumpUntil([this] { return panel() != nullptr; }));
    EXPECT_TRUE(panel()->isPopover());
    EXPECT_EQ(panel()->task().id, QStringLiteral("t1"));
    EXPECT_EQ(bloc_->state().selectedTaskId, Nullable<QString>(QStringLiteral("t1")));
    // Cell and panel are both mapped to the window, since positions under different parents cannot
    // be compared. The whole cell's rectangle is used, not that of the clicked chip.
    const QRect cellRect(target->mapTo(window_.get(), QPoint(0, 0)), target->size());
    EXPECT_EQ(panel()->mapTo(window_.get(), QPoint(0, 0)), taskDetailPopoverPosition(cellRect, window_->size()));

    // Its runner button reaches the page's runner panel.
    panel()->showRunnerPanel();
    EXPECT_EQ(runnerPanelShown_, 1);
}

TEST_F(PlannedCreationPageTest, TheActionSheetEditsThroughTheDetailPanelAndDeletesAfterAsking)
{
    const QDate busy(2026, 3, 16);
    replyMonth("2026-03", Json::array({test::pageTaskJson("t1", QDateTime(busy, QTime(9, 0)), "scheduled", "春季护肤指南")}));
    openPage();
    // Presses, moves the test clock by the long-press time and only then releases, so no real time
    // passes. The cell is looked up on each call because changes to the month may rebuild it.
    // Gives null if no sheet opened.
    auto longPressChip = [this, busy] {
        DayTaskChipList* chips = cell(busy)->chips();
        const QPoint at = chips->chipRect(0).center().toPoint();
        QTest::mousePress(chips, Qt::LeftButton, {}, at);
        clock_->advance(TapArea::kLongPressMs);
        QTest::mouseRelease(chips, Qt::LeftButton, {}, at);
        test::processPendingEvents();
        return window_->findChild<TaskActionSheet*>();
    };
    TaskActionSheet* sheet = longPressChip();
    ASSERT_NE(sheet, nullptr);
    settle();
    click(sheet->editRow());
    ASSERT_TRUE(test::pumpUntil([this] { return panel() != nullptr; }));
    EXPECT_FALSE(panel()->isPopover()) << "the centred detail panel";
    EXPECT_EQ(dialog(), nullptr) << "not the editor";
    EXPECT_EQ(window_->findChild<TaskActionSheet*>(), nullptr);
    // The panel has to go before the second long press, or it would still lie over the calendar.
    panel()->closePanel();
    test::processPendingEvents();

    sheet = longPressChip();
    ASSERT_NE(sheet, nullptr);
    settle();
    click(sheet->deleteRow());
    DecisionDialog* question = nullptr;
    // The lambda assigns the found dialog to the outer pointer, so the wait and the lookup are one
    // step and the pointer is set once the wait succeeds.
    ASSERT_TRUE(test::pumpUntil([&] { return (question = window_->findChild<DecisionDialog*>()) != nullptr; }));
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("确认删除"));
    EXPECT_EQ(question->messageLabel()->text(), QStringLiteral("确定要删除任务\"春季护肤指南\"吗？"));
    server_.replyJson("POST", test::pageTaskPath("t1", "/delete"), ok(nullptr));
    click(question->confirmButton());
    ASSERT_TRUE(test::pumpUntil([&] { return chipTitles(cell(busy)).isEmpty(); }));
    // One confirmation sends exactly one request; the vanished chip alone would not reveal a
    // repeated one.
    EXPECT_EQ(server_.requestCount(test::pageTaskPath("t1", "/delete")), 1u);
}

} // namespace
