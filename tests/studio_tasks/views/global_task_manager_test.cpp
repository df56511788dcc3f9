// The studio tasks page against the loopback server on the fake clock: the
// detail panel's width, the remembered selection, the selection after a
// delete, the questions and toasts of each action, the filters' requests,
// creating a task, the home's quick requests, and the list's errors.
#include "studio_tasks/views/global_task_manager.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/state/task_preview_poller.h"
#include "studio_tasks/views/filter_parts.h"
#include "studio_tasks/views/global_task_list_pane.h"
#include "studio_tasks/views/task_creation_view.h"
#include "studio_tasks/views/task_preview_panel.h"

#include "studio_tasks/task_test_env.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Builds one task as the server would send it. A negative progress leaves the assignments out
// altogether, while 0 still adds one assignment at zero percent, so the two cases stay distinct.
// The id also goes into the title and the description, which is why the cancel question for t1
// names "任务t1".
Json managerTaskJson(const std::string& id, const std::string& status = "assigned", double progress = -1)
{
    Json task{{"id", id},          {"title", "任务" + id},  {"description", "说明" + id}, {"status", status},
              {"created_at", "2026-01-02T03:04:05Z"}, {"updated_at", "2026-01-02T03:04:05Z"}};
    if (progress >= 0)
        task["assignments"] = Json::array({Json{{"id", "a-" + id}, {"task_id", id}, {"studio_id", "s1"},
                                                {"assigned_at", "2026-01-02T03:04:05Z"},
                                                {"progress_percentage", progress}}});
    return task;
}

// Runs the whole page against a scripted server. A test first sets the server's answers, then
// shows the page, waits with pumpUntil for the list, and acts through the page's own methods or
// through clicks. The remembered selection lives outside the page in a process-wide object, so it
// outlasts a window within a test and has to be reset between tests.
class GlobalTaskManagerTest : public StudioTestEnv {
protected:
    // One complete answer: the total equals the number of ids and no further page follows. The
    // counts are an empty object unless a test gives its own.
    static Json managerPage(std::initializer_list<std::string> ids, Json counts = Json::object())
    {
        Json tasks = Json::array();
        for (const std::string& id : ids)
            tasks.push_back(managerTaskJson(id));
        return ok(Json{{"tasks", tasks}, {"total_count", ids.size()}, {"page", 0}, {"has_more", false},
                       {"status_counts", std::move(counts)}});
    }
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        // The selection state is a singleton, so an id left by another test would select a task
        // here as soon as the list loads. TearDown resets it again for whatever runs next.
        GlobalTaskSelectionState::instance().resetForTests();
        // Requests for the studio list get an empty answer from the start, so a test has to script
        // only the task routes.
        server_.replyJson("GET", kStudiosPath, ok(Json{{"studios", Json::array()}, {"has_more", false}}));
    }
    void TearDown() override { GlobalTaskSelectionState::instance().resetForTests(); }

    GlobalTaskManager* showPage(QuickCreateTaskData request = {}, int width = 1400)
    {
        // The page belongs to the old window, which the next line deletes, so the pointer is
        // cleared first and never dangles.
        page_ = nullptr;
        window_ = std::make_unique<QWidget>();
        window_->resize(width, 860);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The request is in the controller before the page is built, which lets a test cover a
        // page that opens with a request already waiting.
        quick_ = std::make_shared<QuickCreateTaskController>(request);
        // As the home does: a handled request is closed.
        auto api = std::make_shared<GlobalTaskApi>();
        // The page and its cubit share one api object, while studioCubit_ is handed to every page
        // that a test shows.
        page_ = new GlobalTaskManager({.studioCubit = studioCubit_,
                                       .taskApi = api,
                                       .taskCubit = std::make_shared<GlobalTaskCubit>(api),
                                       .quickTask = quick_,
                                       .clearQuickTaskRequest = [this] {
                                           ++cleared_;
                                           quick_->close();
                                       }});
        column->addWidget(page_);
        showActive(window_.get());
        return page_;
    }
    // The page with the list of `ids` loaded.
    void showLoaded(std::initializer_list<std::string> ids)
    {
        // The answer must be in place before the page is shown, because the page asks for its list
        // without being told to.
        server_.replyJson("GET", kTasksPath, managerPage(ids));
        showPage();
        // Waits for the size, since the reply comes through the event loop. A failed ASSERT in a
        // helper leaves only the helper, and the calling test runs on.
        ASSERT_TRUE(pumpUntil([this, n = ids.size()] { return page_->tasks().size() == qsizetype(n); }));
    }
    DecisionDialog* question() const
    {
        // An answered dialog may still be a child of the window after it is hidden, so visibility
        // decides and not mere existence. Null means that no question is open.
        for (DecisionDialog* dialog : window_->findChildren<DecisionDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    void answer(bool yes)
    {
        // The question may open on a later turn than the action that asks for it, so a caller can
        // use answer() directly after dispatchTaskAction.
        ASSERT_TRUE(pumpUntil([this] { return question() != nullptr; }));
        // Past the dialog's fade-in.
        clock_->advance(400);
        QTest::mouseClick(yes ? question()->confirmButton() : question()->cancelButton(), Qt::LeftButton);
    }
    QStringList toasts() const { return visibleToasts(window_.get()); }
    std::size_t listRequests() const { return server_.requestCount(kTasksPath); }

    // Members are destroyed in reverse order, so being declared before window_ lets this cubit
    // outlive the page that uses it.
    std::shared_ptr<AIStudioCubit> studioCubit_ = newStudioCubit();
    std::unique_ptr<QWidget> window_;
    GlobalTaskManager* page_ = nullptr;
    std::shared_ptr<QuickCreateTaskController> quick_;
    int cleared_ = 0;
};

TEST(GlobalTaskManagerRules, ThePreviewPanelWidthByTheWindow)
{
    // The width is not a fixed share of the window: 500 and 700 both give 280, and going from 1300
    // to 2000 adds only 20 pixels.
    const std::pair<int, int> cases[] = {{500, 280}, {700, 280}, {800, 320}, {1000, 350}, {1300, 400}, {2000, 420}};
    for (const auto& [window, width] : cases)
        EXPECT_EQ(GlobalTaskManager::previewPanelWidth(window), width) << window;
}

TEST(GlobalTaskManagerRules, StatusCountsFromTheTasksWhenTheServerGivesNone)
{
    GlobalTaskListState state;
    for (const auto status : {GlobalTaskStatus::draft, GlobalTaskStatus::failed, GlobalTaskStatus::draft}) {
        GlobalTask task;
        task.status = status;
        state.items << task;
    }
    const QHash<QString, std::int64_t> counts = GlobalTaskManager::statusCountsForFilters(state);
    // Two statuses occur in the tasks and six do not, yet all eight are present. The filters can
    // therefore show a zero instead of finding no entry.
    EXPECT_EQ(counts.size(), 8);
    EXPECT_EQ(counts.value("draft"), 2);
    EXPECT_EQ(counts.value("failed"), 1);
    for (const char* other : {"assigned", "started", "in_progress", "paused", "completed", "cancelled"}) {
        ASSERT_TRUE(counts.contains(other)) << other;
        EXPECT_EQ(counts.value(other), 0) << other;
    }
    // The server's counts replace the counted ones as a whole and are not merged: draft becomes 7
    // instead of 2, and the other seven keys are gone.
    state.statusCounts = Json{{"draft", 7}};
    EXPECT_EQ(GlobalTaskManager::statusCountsForFilters(state), (QHash<QString, std::int64_t>{{"draft", 7}}));
}

TEST_F(GlobalTaskManagerTest, AHeldIdOnTheFirstPageIsSelectedAndSurvivesReopening)
{
    // The id is set before the page exists, so the page has to look it up in the first list it
    // receives, where t2 is at index 1.
    GlobalTaskSelectionState::instance().setSelectedTaskId("t2");
    showLoaded({"t1", "t2", "t3"});
    ASSERT_TRUE(page_->selectedTask());
    EXPECT_EQ(page_->selectedIndex(), 1);
    ASSERT_TRUE(page_->previewPanel());
    EXPECT_EQ(page_->previewPanel()->shownTask()->id, "t2");

    // Closing the page must not clear the remembered id, or the second showLoaded would have
    // nothing to select.
    window_.reset();
    EXPECT_EQ(GlobalTaskSelectionState::instance().selectedTaskId(), QStringLiteral("t2"));
    showLoaded({"t1", "t2", "t3"});
    EXPECT_EQ(page_->selectedIndex(), 1);

    window_.reset();
    // An id that the loaded list lacks is forgotten and not just ignored, so the state holds no
    // value afterwards.
    GlobalTaskSelectionState::instance().setSelectedTaskId("gone");
    showLoaded({"t1", "t2"});
    EXPECT_FALSE(page_->selectedTask());
    EXPECT_FALSE(page_->previewPanel());
    EXPECT_FALSE(GlobalTaskSelectionState::instance().selectedTaskId());
}

TEST_F(GlobalTaskManagerTest, TheSelectionAfterADelete)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string selected;
        std::string deleted;
        // No value means that nothing is selected after the delete; selectedAfter is not read in
        // that case.
        std::optional<int> index;
        std::string selectedAfter;
    };
    // Deleting t2 at index 2 leaves t0 and t1, so the selection steps back to index 1. Deleting t0
    // at index 0 moves t1 up into its place. Deleting t0 while t2 is selected keeps t2, whose
    // index drops from 2 to 1.
    const Case cases[] = {
        {"the last of three", {"t0", "t1", "t2"}, "t2", "t2", 1, "t1"},
        {"the first of three", {"t0", "t1", "t2"}, "t0", "t0", 0, "t1"},
        {"another task", {"t0", "t1", "t2"}, "t2", "t0", 1, "t2"},
        {"the only task", {"t0"}, "t0", "t0", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so each case must clear the selection left by the
        // one before it.
        GlobalTaskSelectionState::instance().resetForTests();
        // The server can run handlers off the test's thread, hence the atomic. They stay
        // registered after this pass of the loop, so they share ownership of the flag instead of
        // referring to a local.
        auto deleted = std::make_shared<std::atomic<bool>>(false);
        Json before = Json::array(), after = Json::array();
        for (const std::string& id : c.before) {
            before.push_back(managerTaskJson(id));
            if (id != c.deleted)
                after.push_back(managerTaskJson(id));
        }
        server_.handle("GET", kTasksPath, [deleted, before, after](const RecordedRequest&) {
            return Reply::json(ok(Json{{"tasks", *deleted ? after : before}, {"has_more", false}}));
        });
        server_.handle("DELETE", kTasksPath + "/" + c.deleted, [deleted](const RecordedRequest&) {
            *deleted = true;
            return Reply::json(ok(nullptr));
        });
        showPage();
        ASSERT_TRUE(pumpUntil([&] { return page_->tasks().size() == qsizetype(c.before.size()); }));
        // The server sends the tasks in the order of c.before, so a position in that vector is
        // also the index in the page's list.
        const auto at = std::find(c.before.begin(), c.before.end(), c.selected) - c.before.begin();
        page_->selectTaskAt(int(at));
        page_->dispatchTaskAction(QString::fromStdString(c.deleted), TaskAction::delete_);
        answer(true);
        // Toasts are looked up in the current window, so one from an earlier case cannot end this
        // wait too soon.
        ASSERT_TRUE(pumpUntil([&] { return toasts().contains("任务已删除"); }));
        EXPECT_EQ(page_->selectedIndex(), c.index);
        if (c.index) {
            ASSERT_TRUE(page_->selectedTask());
            EXPECT_EQ(page_->selectedTask()->id.toStdString(), c.selectedAfter);
            EXPECT_EQ(GlobalTaskSelectionState::instance().selectedTaskId(), QString::fromStdString(c.selectedAfter));
        } else {
            EXPECT_FALSE(page_->selectedTask());
            EXPECT_FALSE(page_->previewPanel()) << "the panel hidden";
            EXPECT_FALSE(GlobalTaskSelectionState::instance().selectedTaskId());
        }
        // The page goes before the next pass resets the selection and swaps the handlers, so no
        // old page reacts to either.
        window_.reset();
    }
}

TEST_F(GlobalTaskManagerTest, TheNeighbourAfterADeleteIsTheOneNextToItWhenConfirmed)
{
    // 0: the first list; 1: a new task came first while the question was open; 2: after the delete.
    auto stage = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kTasksPath, [stage](const RecordedRequest&) {
        Json tasks = Json::array();
        // The stage is read once, so that one reply cannot mix two stages if the value changes
        // while the list is being built.
        const int now = *stage;
        if (now >= 1)
            tasks.push_back(managerTaskJson("tn"));
        // The lists are t0, t1, t2, then tn, t0, t1, t2, then tn, t0, t2.
        for (const char* id : {"t0", "t1", "t2"})
            if (now < 2 || std::string(id) != "t1")
                tasks.push_back(managerTaskJson(id));
        return Reply::json(ok(Json{{"tasks", tasks}, {"has_more", false}}));
    });
    server_.handle("DELETE", kTasksPath + "/t1", [stage](const RecordedRequest&) {
        *stage = 2;
        return Reply::json(ok(nullptr));
    });
    showPage();
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks().size() == 3; }));
    page_->selectTaskAt(1);
    page_->dispatchTaskAction("t1", TaskAction::delete_);
    ASSERT_TRUE(pumpUntil([this] { return question() != nullptr; }));
    *stage = 1;
    // Reloads under the open question, which moves t1 from index 1 to index 2 before the user
    // confirms.
    runTask(page_->cubit()->loadTasks(true));
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks().size() == 4; }));
    answer(true);
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("任务已删除"); }));
    ASSERT_TRUE(page_->selectedTask());
    // When the delete is confirmed, t1 is at index 2 and the task after it is t2, which then takes
    // index 2. An index remembered from when the question opened would be 1, and that is t0 in the
    // final list.
    EXPECT_EQ(page_->selectedTask()->id, QStringLiteral("t2"));
    EXPECT_EQ(page_->selectedIndex(), 2);
}

TEST_F(GlobalTaskManagerTest, PauseAsksWithTheProgressThenPutsAndReloads)
{
    server_.replyJson("GET", kTasksPath,
                      ok(Json{{"tasks", Json::array({managerTaskJson("t1", "in_progress", 42)})}, {"has_more", false}}));
    // The task's own route reports the same 42 percent as the list, so the question shows that
    // figure whichever of the two answers the page used.
    server_.replyJson("GET", kTasksPath + "/t1", ok(managerTaskJson("t1", "in_progress", 42)));
    server_.replyJson("PUT", kTasksPath + "/t1/status", ok(nullptr));
    showPage();
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks().size() == 1; }));
    // Loading the page has already sent requests, so the reload is shown by growth over this
    // number.
    const std::size_t before = listRequests();
    page_->dispatchTaskAction("t1", TaskAction::pause);
    ASSERT_TRUE(pumpUntil([this] { return question() != nullptr; }));
    EXPECT_EQ(question()->titleLabel()->text(), "暂停任务");
    auto* progress = question()->findChild<GeneralText*>("taskBoxProgress");
    ASSERT_TRUE(progress);
    // The progress is written with one decimal place, also for a whole number.
    EXPECT_EQ(progress->text(), "当前进度: 42.0%");
    answer(true);
    ASSERT_TRUE(pumpUntil([this] { return toasts().contains("任务已暂停"); }));
    // The toast has been seen by now, so the status request has been sent and back() has an
    // element to return.
    EXPECT_EQ(Json::parse(server_.requestsTo(kTasksPath + "/t1/status").back().body).at("status"), "paused");
    EXPECT_GT(listRequests(), before) << "reloaded";
}

TEST_F(GlobalTaskManagerTest, CancelAndDeleteAskFirstAndATapOutsideSendsNothing)
{
    showLoaded({"t1"});
    server_.replyJson("PUT", kTasksPath + "/t1/status", ok(nullptr));
    page_->dispatchTaskAction("t1", TaskAction::cancel);
    ASSERT_TRUE(pumpUntil([this] { return question() != nullptr; }));
    EXPECT_EQ(question()->titleLabel()->text(), "确认取消");
    EXPECT_EQ(question()->messageLabel()->text(), "确定要取消任务\"任务t1\"吗？");
    // Lets the dialog's fade-in finish before the click, as answer() does.
    clock_->advance(400);
    const QList<QWidget*> barriers = OverlayLayer::of(window_.get())->entries();
    ASSERT_FALSE(barriers.isEmpty());
    // The first overlay entry covers the area behind the dialog, and a point 2 pixels from its
    // corner lies outside the dialog itself.
    QTest::mouseClick(barriers.front(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(pumpUntil([this] { return question() == nullptr; }));
    // Gives anything still queued a chance to send its request, so that the zero below means
    // something.
    QApplication::processEvents();
    EXPECT_EQ(server_.requestCount(kTasksPath + "/t1/status"), 0u);

    // Asking again after a dismissed question must work as if it were the first time.
    page_->dispatchTaskAction("t1", TaskAction::cancel);
    answer(true);
    ASSERT_TRUE(pumpUntil([this] { return toasts().contains("任务已取消"); }));
    EXPECT_EQ(Json::parse(server_.requestsTo(kTasksPath + "/t1/status").back().body).at("status"), "cancelled");

    page_->dispatchTaskAction("t1", TaskAction::delete_);
    ASSERT_TRUE(pumpUntil([this] { return question() != nullptr; }));
    EXPECT_EQ(question()->titleLabel()->text(), "删除任务");
    EXPECT_EQ(question()->width(), 420);
    EXPECT_TRUE(question()->findChild<QWidget*>("taskBox"));
    answer(false);
    QApplication::processEvents();
    // The delete would go to the task's own path, so no request there means that the refusal sent
    // nothing.
    EXPECT_EQ(server_.requestCount(kTasksPath + "/t1"), 0u);
}

TEST_F(GlobalTaskManagerTest, StartSelectsWithoutAQuestionAndToastsOnlyAFailure)
{
    showLoaded({"t1", "t2"});
    server_.replyJson("POST", kTasksPath + "/t2/start", ok(nullptr));
    const std::size_t reloads = listRequests();
    page_->dispatchTaskAction("t2", TaskAction::start);
    // Checked before any events are run, so the selection must happen inside dispatchTaskAction
    // and not wait for the server.
    EXPECT_EQ(page_->selectedIndex(), 1) << "selected at once";
    EXPECT_FALSE(question());
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath + "/t2/start", 1));
    // A reload that has started and ended marks the end of the action. A success toast would be
    // visible by then, so the empty list of toasts can be trusted to mean silence.
    ASSERT_TRUE(pumpUntil([&] { return listRequests() > reloads && !page_->cubit()->state().isLoading; }));
    QApplication::processEvents();
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join("|").toStdString();

    server_.replyJson("POST", kTasksPath + "/t1/start", refused("工作室忙"));
    page_->dispatchTaskAction("t1", TaskAction::start);
    ASSERT_TRUE(pumpUntil([this] {
        // Only the beginning is compared, because the rest of the toast comes from the error.
        for (const QString& t : toasts())
            if (t.startsWith("启动任务失败: "))
                return true;
        return false;
    }));
}

TEST_F(GlobalTaskManagerTest, FiltersSendOnlyChangesAndClearingResetsAllSeven)
{
    showLoaded({"t1"});
    GlobalTaskFilterPanel* panel = page_->filterPanel();
    // Searches within one section, so an equal label in another section cannot match. The row is
    // looked up again for each tap, which keeps no pointer across a rebuild of the panel.
    const auto option = [panel](const char* section, const QString& label) -> FilterOptionRow* {
        for (FilterOptionRow* row : panel->findChild<QWidget*>(section)->findChildren<FilterOptionRow*>())
            if (row->label() == label && row->parentWidget())
                return row;
        return nullptr;
    };
    const auto tap = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    // The checks below count from here: each real change adds one request, from start + 1 up to
    // start + 5, while taps that change nothing leave the number as it is.
    const std::size_t start = listRequests();
    tap(panel->findChild<QWidget*>("clearFiltersButton"));
    page_->clearAllFilters();
    QApplication::processEvents();
    EXPECT_EQ(listRequests(), start) << "nothing to clear";

    tap(option("modelSection", "高级模型"));
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, start + 1));
    EXPECT_EQ(server_.lastRequest().param("is_primary_model"), "true");
    tap(option("modelSection", "高级模型"));
    QApplication::processEvents();
    EXPECT_EQ(listRequests(), start + 1) << "the chosen value again";
    tap(option("modelSection", "全部模型"));
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, start + 2));
    // Choosing all models drops the parameter from the request; sending "false" would be a filter
    // of its own.
    EXPECT_EQ(server_.lastRequest().target.find("is_primary_model"), std::string::npos);

    tap(option("statusSection", "失败"));
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, start + 3));
    QLineEdit* search = panel->searchBox()->editor();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("spring"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, start + 4));
    EXPECT_EQ(server_.lastRequest().param("search"), "spring");
    // The status chosen before the search is still sent, so a request carries the whole set of
    // filters and not just the latest change.
    EXPECT_EQ(server_.lastRequest().param("status"), "failed");

    tap(panel->findChild<QWidget*>("clearFiltersButton"));
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, start + 5));
    // Comparing the full target shows that no filter parameter is left over, and that the list
    // starts again at page 0.
    EXPECT_EQ(server_.lastRequest().target, kTasksPath + "?page=0&page_size=50");
    EXPECT_EQ(search->text(), "");
    EXPECT_FALSE(page_->filterValues().hasActiveFilters());
    EXPECT_TRUE(page_->filterValues().searchText.isEmpty());
}

TEST_F(GlobalTaskManagerTest, ACreatedTaskIsSelectedAndTheHomesRequestCleared)
{
    auto created = std::make_shared<std::atomic<bool>>(false);
    // The new task joins the list only after the POST, so the page can find it there only by
    // loading the list again after creating it.
    server_.handle("GET", kTasksPath, [created](const RecordedRequest&) {
        Json tasks = Json::array({managerTaskJson("t1")});
        if (*created)
            tasks.push_back(managerTaskJson("new-1"));
        return Reply::json(ok(Json{{"tasks", tasks}, {"has_more", false}}));
    });
    server_.handle("POST", kTasksPath, [created](const RecordedRequest&) {
        *created = true;
        return Reply::json(ok(managerTaskJson("new-1")));
    });
    showPage();
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks().size() == 1; }));
    page_->openTaskCreation();
    ASSERT_TRUE(page_->creationView());
    CreateGlobalTaskRequest request;
    request.title = "新任务";
    request.description = "一个新任务的说明文字";
    request.assignedStudioId = "s1";
    // Runs the submission to its end, so the results can be checked directly without waiting.
    runTask(page_->submitNewTask(request));
    EXPECT_FALSE(page_->showsCreation());
    EXPECT_EQ(page_->selectedTask()->id, "new-1");
    // The new task comes second in the list, so the index has to be found by its id and not
    // assumed to be the first.
    EXPECT_EQ(page_->selectedIndex(), 1);
    EXPECT_TRUE(toasts().contains("任务创建成功"));
    // The request is cleared even though the wizard was opened by openTaskCreation and not by the
    // home.
    EXPECT_EQ(cleared_, 1);
}

TEST_F(GlobalTaskManagerTest, ATaskTheFiltersHideIsNotSelectedAndAFailureKeepsTheWizard)
{
    showLoaded({"t1"});
    // The server accepts the task, but the list route still answers with t1 alone, as it would if
    // the current filters left the new task out. Creation still counts as a success, only without
    // a selection.
    server_.replyJson("POST", kTasksPath, ok(managerTaskJson("hidden")));
    page_->openTaskCreation();
    runTask(page_->submitNewTask(CreateGlobalTaskRequest{}));
    EXPECT_FALSE(page_->showsCreation());
    EXPECT_FALSE(page_->selectedTask());
    EXPECT_TRUE(toasts().contains("任务创建成功"));

    // Replaces the answer of the same route, so the second submission is refused. The wizard then
    // has to stay open so that the input is not lost.
    server_.replyJson("POST", kTasksPath, refused("积分不足"));
    page_->openTaskCreation();
    runTask(page_->submitNewTask(CreateGlobalTaskRequest{}));
    EXPECT_TRUE(page_->showsCreation()) << "the wizard stays";
    bool failed = false;
    for (const QString& t : toasts())
        failed = failed || t.startsWith("创建任务失败: ");
    EXPECT_TRUE(failed) << toasts().join("|").toStdString();
}

TEST_F(GlobalTaskManagerTest, QuickRequestsOpenTheWizardAndClosingClearsThem)
{
    server_.replyJson("GET", kTasksPath, managerPage({"t1"}));
    // This id would be selected and previewed once the list has loaded, which is what makes the
    // missing panel below worth checking.
    GlobalTaskSelectionState::instance().setSelectedTaskId("t1");
    showPage(QuickCreateTaskData::open(QStringLiteral("AI"), QStringLiteral("AI的话题")));
    ASSERT_TRUE(pumpUntil([this] { return page_->creationView() != nullptr; }));
    EXPECT_EQ(page_->creationView()->titleField()->text(), "AI");
    EXPECT_EQ(page_->creationView()->descriptionField()->text(), "AI的话题");
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks().size() == 1; }));
    EXPECT_FALSE(page_->previewPanel()) << "dropped while the wizard shows";

    // Closing clears the request once and brings the preview panel back, so the selection was kept
    // while the wizard covered it.
    page_->closeTaskCreation();
    EXPECT_EQ(cleared_, 1);
    EXPECT_FALSE(quick_->value().showDialog) << "the home's request closed";
    EXPECT_FALSE(page_->creationView());
    EXPECT_TRUE(page_->previewPanel());

    // The header's "创建任务" while the page shows: a blank wizard.
    quick_->setValue(QuickCreateTaskData::open());
    EXPECT_FALSE(page_->creationView()) << "on the next turn";
    ASSERT_TRUE(pumpUntil([this] { return page_->creationView() != nullptr; }));
    // The text "AI" of the first request must not show up again in the new wizard.
    EXPECT_EQ(page_->creationView()->titleField()->text(), "");
    // Another request while the wizard is open leaves what was typed.
    page_->creationView()->titleField()->controller()->setText(QStringLiteral("写了一半"));
    quick_->setValue(QuickCreateTaskData::open(QStringLiteral("热点")));
    // A request is handled on a later turn, so that turn must pass before the unchanged title
    // shows that the new request was left aside.
    QApplication::processEvents();
    EXPECT_EQ(page_->creationView()->titleField()->text(), "写了一半");
}

TEST_F(GlobalTaskManagerTest, EachListErrorIsToastedWordForWordAndNothingAfterThePageIsGone)
{
    server_.replyJson("GET", kTasksPath, refused("服务维护中"));
    showPage();
    ASSERT_TRUE(pumpUntil([this] { return !toasts().isEmpty(); }));
    // The server's text is wrapped twice: "Exception: " goes before its own message, then the
    // list's failure text with another "Exception: " goes before that.
    EXPECT_EQ(toasts().front(), QStringLiteral("Exception: 获取全局任务列表失败: Exception: 服务维护中"));

    // Holds the reply back on the server's side, so the window can be destroyed while its request
    // is still under way.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTasksPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("又失败了"));
    });
    window_.reset();
    showPage();
    // Requests are counted over the whole test: the first page sent one and this page sends the
    // second. Waiting for it makes sure that the request has left before the window goes.
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 2));
    // QPointer turns null when its widget is deleted, so it can be tested after the window is
    // gone.
    QPointer<QWidget> host = window_.get();
    window_.reset();
    gate->open();
    // A later answered request of the same client: the dropped one has come.
    server_.replyJson("GET", kStudiosPath, ok(Json{{"studios", Json::array()}, {"has_more", false}}));
    // studioCubit_ belongs to the fixture and not to the page, so it can still send a request
    // after the window is gone.
    runTask(studioCubit_->listCubit()->refreshStudioList());
    EXPECT_FALSE(host);
}

TEST_F(GlobalTaskManagerTest, TheTaskChosenFirstAnsweringLateLeavesTheOneChosenNextShownAndPolled)
{
    // The list gives 40 and 10 percent, while the single-task routes give 100 and 20. Each number
    // therefore tells which reply has reached the page.
    server_.replyJson("GET", kTasksPath,
                      ok(Json{{"tasks", Json::array({managerTaskJson("t1", "in_progress", 40),
                                                     managerTaskJson("t2", "in_progress", 10)})},
                              {"has_more", false}}));
    showPage();
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks().size() == 2; }));
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTasksPath + "/t1", [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(managerTaskJson("t1", "completed", 100)));
    });
    server_.replyJson("GET", kTasksPath + "/t2", ok(managerTaskJson("t2", "in_progress", 20)));
    // Capturing starts before the first selection, so the message about the dropped reply cannot
    // be missed.
    ConsoleCapture console;
    page_->selectTaskAt(0);
    // The request for t1 must have reached the server before t2 is chosen; otherwise no late
    // answer would be under way.
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath + "/t1", 1));
    page_->selectTaskAt(1);
    // Going from 10 to 20 shows that t2's own reply has been taken in and written back to the list
    // before t1's reply is let go.
    ASSERT_TRUE(pumpUntil([this] { return page_->tasks()[1].progressPercentage() == 20; }));
    gate->open();
    // The first task's answer has come: dropped, or (wrongly) shown.
    ASSERT_TRUE(pumpUntil([&] {
        // Either outcome ends the wait, so a wrong one fails at the checks below with a clear
        // value and not by running out of time.
        return console.texts().contains("TaskPreviewPanel: 轮询结果已过时，不采用 - TaskId: t1")
            || page_->previewPanel()->shownTask()->id == "t1";
    }));
    EXPECT_EQ(page_->previewPanel()->shownTask()->id, "t2");
    EXPECT_TRUE(page_->previewPanel()->isPolling());
    // The late reply said completed, so an unchanged status shows that it was kept out of the list
    // as well as the panel.
    EXPECT_EQ(page_->tasks()[0].status, GlobalTaskStatus::inProgress);
    clock_->advance(TaskPreviewPoller::kPollMs);
    // The first request came from selecting t2, and the second can only follow from the poll after
    // one full interval on the fake clock.
    EXPECT_TRUE(server_.waitForRequestsTo(kTasksPath + "/t2", 2)) << "t2 still polled";
}

} // namespace
