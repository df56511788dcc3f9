// Creating a studio task in the composed app and watching it, by both ways
// in: the studio home header's "创建任务" and a hot topic of "/my" handed to
// the studio. The wizard's two steps, the create with its request body, the
// new task selected in the detail panel, start with the 3 s polling, pause
// and delete after their questions, and the selection kept across visits.
#include "studio_flow_env.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/inputs/app_text_field.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "studio/views/home/studio_home_header.h"
#include "studio/views/home/studio_home_page.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/state/task_preview_poller.h"
#include "studio_tasks/views/global_task_card.h"
#include "studio_tasks/views/global_task_list_pane.h"
#include "studio_tasks/views/global_task_manager.h"
#include "studio_tasks/views/task_creation_view.h"
#include "studio_tasks/views/task_preview_panel.h"
#include "topics/topics_test_env.h"
#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_item_row.h"
#include "topics/views/hot_overview.h"
#include "topics/views/hot_source_list_page.h"
#include "topics/views/hot_topic_card.h"
#include "topics/views/hot_topics_page.h"

#include <QInputMethodEvent>

#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

// "t-new" is the id the create handler gives out, so the path of the posted task is known before
// it exists.
const std::string kNewTaskPath = kGlobalTasks + "/t-new";

// What the server holds of the tasks: an older one, and the new one once
// posted, in the status the calls moved it to.
struct TasksFlowServerState {
    // Guards all fields below. The handlers take it for each request, and the test takes it in
    // `setProgress`.
    std::mutex lock;
    bool created = false;
    bool deleted = false;
    std::string title;
    std::string description;
    // The status moves with the calls: "assigned" at first, "started" after the start,
    // "in_progress" on the first GET of the task after that, then whatever the status PUT carries,
    // "paused" in this flow.
    std::string status = "assigned";
    double progress = 0;
};

// `progress` decides whether the task has an assignment at all. With nullopt the "assignments" key
// is left out, as in the answer to the create; with 0 there is an assignment that stands at 0
// percent.
Json tasksFlowTask(const std::string& id, const std::string& title, const std::string& description,
                   const std::string& status, std::optional<double> progress)
{
    Json task{{"id", id},
              {"title", title},
              {"description", description},
              {"status", status},
              {"type", "content_creation"},
              {"priority", "medium"},
              {"complexity", "medium"},
              {"created_at", "2026-12-19T08:00:00Z"},
              {"updated_at", "2026-12-19T08:00:00Z"}};
    if (progress)
        task["assignments"] = Json::array({Json{{"id", "a-" + id},
                                                {"task_id", id},
                                                {"studio_id", "s1"},
                                                {"assigned_at", "2026-12-19T08:00:00Z"},
                                                {"progress_percentage", *progress}}});
    return task;
}

class StudioFlowTasksTest : public StudioFlowEnv {
protected:
    // The base comes first, then the state of this fixture. The selection is held by an object
    // shared across the process, so a task selected in one test would otherwise still be selected
    // in the next.
    void SetUp() override
    {
        StudioFlowEnv::SetUp();
        GlobalTaskSelectionState::instance().resetForTests();
        // A user who has seen the studio guide once.
        PreferencesKeyValueStore store;
        // Written in SetUp, so the flag is stored before either test launches the app and the home
        // is built.
        runTask(store.write(StudioHomePage::kTutorialKey, QStringLiteral("true")));
        replyToTheTaskCalls();
    }
    // The reset comes after the base's TearDown, so a selection made while that runs is wiped too.
    void TearDown() override
    {
        StudioFlowEnv::TearDown();
        GlobalTaskSelectionState::instance().resetForTests();
    }

    void replyToTheTaskCalls()
    {
        // Two studios with s1 in front. The wizard's preselected studio, its two choice cards and
        // the filter's option count of 2 all rest on this reply and its order.
        server_.replyJson("GET", kStudios,
                          studioFlowOk(Json{{"studios", Json::array({studioFlowStudio("s1", "写作室"),
                                                                     studioFlowStudio("s2", "视频组")})},
                                            {"total_count", 2},
                                            {"current_page", 1},
                                            {"has_more", false}}));
        // A copy of the shared pointer, so the handlers own the state together with the fixture
        // and do not capture `this`.
        const auto tasks = tasks_;
        // The older task is in each answer; the new one goes in front of it while it is created
        // and not deleted. The list thus has 1 task at first, 2 after the create and 1 again after
        // the deletion, the numbers the tests wait for.
        server_.handle("GET", kGlobalTasks, [tasks](const RecordedRequest&) {
            std::lock_guard guard(tasks->lock);
            Json list = Json::array({tasksFlowTask("t-old", "上周的选题", "上周留下的一个选题任务", "completed", 100.0)});
            if (tasks->created && !tasks->deleted)
                list.insert(list.begin(), tasksFlowTask("t-new", tasks->title, tasks->description, tasks->status,
                                                        tasks->progress));
            return Reply::json(studioFlowOk(
                Json{{"tasks", list}, {"total_count", list.size()}, {"page", 0}, {"has_more", false}}));
        });
        // Title and description are kept for later lists and GETs, and a missing key is stored as
        // empty text. The answer has no assignment, while the list read after it shows one with
        // the stored progress of 0.
        server_.handle("POST", kGlobalTasks, [tasks](const RecordedRequest& request) {
            std::lock_guard guard(tasks->lock);
            const Json body = request.json();
            tasks->created = true;
            tasks->title = body.value("title", "");
            tasks->description = body.value("description", "");
            return Reply::json(
                studioFlowOk(tasksFlowTask("t-new", tasks->title, tasks->description, "assigned", std::nullopt)));
        });
        // Moves the status but leaves the progress at 0. The step to "in_progress" is left to the
        // next GET of the task, so the test can see that the app really looks again after the
        // start.
        server_.handle("POST", kNewTaskPath + "/start", [tasks](const RecordedRequest&) {
            std::lock_guard guard(tasks->lock);
            tasks->status = "started";
            return Reply::json(studioFlowOk(nullptr));
        });
        // The first look after the start finds the studio at work.
        server_.handle("GET", kNewTaskPath, [tasks](const RecordedRequest&) {
            std::lock_guard guard(tasks->lock);
            // Happens once, on the first GET after the start. Later GETs return the state as it
            // stands, so a progress of 60 set by the test is not put back to 30.
            if (tasks->status == "started") {
                tasks->status = "in_progress";
                tasks->progress = 30;
            }
            return Reply::json(studioFlowOk(
                tasksFlowTask("t-new", tasks->title, tasks->description, tasks->status, tasks->progress)));
        });
        // Without a "status" key the old status stays. The progress is not touched, so a task
        // paused at 60 percent keeps its 60.
        server_.handle("PUT", kNewTaskPath + "/status", [tasks](const RecordedRequest& request) {
            std::lock_guard guard(tasks->lock);
            tasks->status = request.json().value("status", tasks->status);
            return Reply::json(studioFlowOk(nullptr));
        });
        // Marks the task and keeps its data, so the list drops it. `deleted` is never set back, so
        // a second create in the same test would not show up in the list.
        server_.handle("DELETE", kNewTaskPath, [tasks](const RecordedRequest&) {
            std::lock_guard guard(tasks->lock);
            tasks->deleted = true;
            return Reply::json(studioFlowOk(nullptr));
        });
    }

    StudioHomePage* home() const { return MainWindow::instance()->findChild<StudioHomePage*>(); }
    GlobalTaskManager* manager() const { return MainWindow::instance()->findChild<GlobalTaskManager*>(); }
    // Null both without a manager and with a manager that has no creation view, so a wait can ask
    // for it before the tasks segment exists.
    TaskCreationView* wizard() const { return manager() ? manager()->creationView() : nullptr; }


    // The studio home on the segment, done initialising.
    bool homeShown()
    {
        return pumpUntil([&] { return home() != nullptr && !home()->isInitialising() && home()->isVisible(); });
    }

    // The manager idle with the list that has `count` tasks.
    bool listLoaded(int count)
    {
        // The count alone is not enough: a reload still under way could show the right number from
        // the earlier list, so the loading flag has to be down as well.
        return pumpWithClock([&] {
            return manager() && !manager()->cubit()->state().isLoading && manager()->tasks().size() == count;
        });
    }

    // The wizard's step 2 after "下一步", the first studio chosen.
    void goToTheStudioStep()
    {
        // The button is found by its label, and whether it can be pressed is read from its
        // "enabledState" property. If it is off, the failure prints the wizard's title and
        // description errors, which tell which field was refused.
        QWidget* next = wizard()->headerButton(QStringLiteral("下一步"));
        ASSERT_TRUE(next);
        ASSERT_TRUE(next->property("enabledState").toBool()) << wizard()->titleError().toStdString() << " / "
                                                             << wizard()->descriptionError().toStdString();
        tap(next);
        ASSERT_TRUE(pumpUntil([&] { return !wizard()->state().studios.isEmpty() && !wizard()->state().isLoadingStudios; }));
        // The page moves over on the app clock.
        pass(TaskCreationView::kPageMs + 100);
        // The step counts from 0, so 1 is the wizard's second step.
        ASSERT_TRUE(pumpUntil([&] { return wizard()->state().currentStep == 1; }));
        // Nothing was tapped yet: the wizard chooses the first studio of the reply by itself.
        EXPECT_EQ(wizard()->state().formData.selectedStudioId, QStringLiteral("s1"));
        QList<QWidget*> cards;
        // `isVisibleTo` asks whether a card would show if the wizard itself did, so cards hidden
        // inside the wizard are left out whatever the state of the widgets around it.
        for (QWidget* card : wizard()->findChildren<QWidget*>(QStringLiteral("studioChoiceCard")))
            if (card->isVisibleTo(wizard()))
                cards << card;
        ASSERT_EQ(cards.size(), 2);
        EXPECT_EQ(cards[0]->property("studioId").toString(), "s1");
        EXPECT_TRUE(cards[0]->property("chosen").toBool());
        EXPECT_FALSE(cards[1]->property("chosen").toBool());
    }

    // "创建任务" on step 2; the moment it was pressed.
    QDateTime pressCreate()
    {
        QWidget* create = wizard()->headerButton(QStringLiteral("创建任务"));
        // Not fatal, since a function that returns a value cannot use the ASSERT macros. The `if`
        // below therefore keeps a missing button from being tapped.
        EXPECT_TRUE(create);
        // Read before the tap, because the tap may let the app clock run on. The scheduled time is
        // later compared exactly with this moment plus five minutes.
        const QDateTime at = clock->now();
        if (create)
            tap(create);
        return at;
    }

    // The 11 keys of the create, in order, for that title and description.
    void expectTheCreateBody(const QString& title, const QString& description, const QDateTime& pressedAt)
    {
        // The list's GETs and the create share this path, so the method picks out the create. Had
        // there been more than one POST, the last would be the one examined.
        std::optional<RecordedRequest> post;
        for (const RecordedRequest& request : server_.requestsTo(kGlobalTasks))
            if (request.method == "POST")
                post = request;
        ASSERT_TRUE(post);
        const Json body = post->json();
        // The expected order is not alphabetical, so the comparison needs a Json type that keeps
        // its keys in the order they were written.
        std::vector<std::string> keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"title", "description", "assigned_studio_id", "scheduled_time",
                                                  "workflow_id", "type", "priority", "complexity", "execution_model",
                                                  "is_primary_model", "configuration"}));
        EXPECT_EQ(body.at("title"), title.toStdString());
        EXPECT_EQ(body.at("description"), description.toStdString());
        EXPECT_EQ(body.at("assigned_studio_id"), "s1");
        const QString scheduled = QString::fromStdString(body.at("scheduled_time").get<std::string>());
        EXPECT_TRUE(scheduled.endsWith('Z')) << scheduled.toStdString();
        const QDateTime when = QDateTime::fromString(scheduled, Qt::ISODateWithMs);
        // Five minutes to the millisecond: pressed at 08:00:00.250, the task is scheduled for
        // 08:05:00.250. QDateTime compares the instants, so the time zone of `pressedAt` does not
        // matter.
        EXPECT_EQ(when, pressedAt.addSecs(5 * 60)) << scheduled.toStdString();
        EXPECT_TRUE(body.at("workflow_id").is_null());
        EXPECT_EQ(body.at("is_primary_model"), false);
    }

    // After the create: the wizard gone, the toast, the new task selected.
    void expectTheNewTaskSelected()
    {
        // Waits for both, as the wizard may close before the reloaded list has brought the task
        // that is to be selected.
        ASSERT_TRUE(pumpWithClock([&] { return manager() && !manager()->showsCreation() && manager()->selectedTask(); }));
        EXPECT_TRUE(toasts().contains(QStringLiteral("任务创建成功"))) << toasts().join('|').toStdString();
        // The selection is checked in three places that have to agree: the manager, the panel's
        // shown task and the shared selection state, from which a later visit can restore it.
        EXPECT_EQ(manager()->selectedTask()->id, "t-new");
        ASSERT_TRUE(manager()->previewPanel());
        ASSERT_TRUE(manager()->previewPanel()->shownTask());
        EXPECT_EQ(manager()->previewPanel()->shownTask()->id, "t-new");
        EXPECT_EQ(GlobalTaskSelectionState::instance().selectedTaskId(), QStringLiteral("t-new"));
    }

    // The new task's card button with that label.
    QWidget* cardAction(const QString& label) const
    {
        // Null while the list has no card for the task. The card's action buttons share one object
        // name, so the label tells them apart, and hidden ones do not count.
        GlobalTaskCard* card = manager()->listPane()->card(QStringLiteral("t-new"));
        if (!card)
            return nullptr;
        for (QWidget* button : card->findChildren<QWidget*>(QStringLiteral("taskActionButton")))
            if (button->isVisible() && button->property("text").toString() == label)
                return button;
        return nullptr;
    }

    DecisionDialog* question() const
    {
        // Takes the first visible dialog, since one already answered may still be in the tree
        // while hidden. Null means that no question is open.
        for (DecisionDialog* dialog : MainWindow::instance()->findChildren<DecisionDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Confirms the question that has `title`, past its fade-in.
    void confirm(const QString& title)
    {
        // Only for questions whose title and confirm button carry the same words, as with "暂停任务"
        // and "删除任务". The 400 ms afterwards lie between the dialog's appearance and the tap on it.
        ASSERT_TRUE(pumpUntil([&] { return question() != nullptr; }));
        EXPECT_EQ(question()->titleLabel()->text(), title);
        EXPECT_EQ(question()->confirmButton()->labelText()->text(), title);
        pass(400);
        tap(question()->confirmButton());
    }

    // False as long as the manager or its panel is missing, so it can serve as the condition of a
    // wait.
    bool panelShows(const QString& text) const
    {
        return manager() && manager()->previewPanel() && manager()->previewPanel()->shownTexts().contains(text);
    }

    static QString callOf(const std::string& method, const std::string& target)
    {
        return QString::fromStdString(method + " " + target);
    }

    // The calls to the studios and the tasks, one a line; the `count` from
    // `from` sorted (all to the end when -1): requests started at the same
    // moment arrive in either order.
    std::string studioCalls(int from = 0, int count = 0) const
    {
        // With the defaults nothing is sorted and the calls are compared in the order they came.
        return lines(calls({kStudios, kGlobalTasks}), from, count);
    }
    static std::string lines(QStringList seen, int from = 0, int count = 0)
    {
        // `seen` is a copy, so sorting it leaves the caller's list alone. Start and length are cut
        // to the size of the list, so a short list gives a failed comparison and no access past
        // its end. For example a, d, c, b with `from` 1 and `count` 2 becomes a, c, d, b.
        const auto first = seen.begin() + std::min<qsizetype>(from, seen.size());
        std::sort(first, count < 0 ? seen.end() : first + std::min<qsizetype>(count, seen.end() - first));
        return seen.join('\n').toStdString();
    }

    // Changes only what the server holds. The app learns of it with its next GET of the task or
    // the list, so the test still has to move the clock or cause a reload.
    void setProgress(double progress)
    {
        std::lock_guard guard(tasks_->lock);
        tasks_->progress = progress;
    }

    std::shared_ptr<TasksFlowServerState> tasks_ = std::make_shared<TasksFlowServerState>();
};

} // namespace

// One task through its whole life, where each stage needs the one before: the create gives the
// card, the start the polling, the polling the 60 percent named in the pause question. The
// recorded calls are cleared between stages so that each exact list begins at zero.
TEST_F(StudioFlowTasksTest, TheHeadersCreateTaskMakesATaskThatIsStartedWatchedPausedAndDeleted)
{
    ASSERT_TRUE(launchSignedIn());
    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(home()->segment(), "studios");
    const QString studios = callOf("GET", kStudios + "?page=0&page_size=20");
    const QString list = callOf("GET", kGlobalTasks + "?page=0&page_size=50");
    const QString poll = callOf("GET", kNewTaskPath);
    // Opening the home reads the studios and nothing of the tasks; their list comes only with the
    // tasks segment.
    EXPECT_EQ(studioCalls(), studios.toStdString());
    server_.clearRequests();

    // "创建任务": the tasks segment with its list, and the wizard on step 1.
    QWidget* createTask = home()->header()->actionButtons().at(2);
    ASSERT_TRUE(createTask->isVisible());
    tap(createTask);
    ASSERT_TRUE(pumpWithClock([&] { return wizard() != nullptr; }));
    EXPECT_EQ(home()->segment(), "tasks");
    // One task, the old one: nothing has been posted yet.
    ASSERT_TRUE(listLoaded(1));
    pass(TaskCreationView::kSlideMs + 100);
    EXPECT_EQ(wizard()->titleField()->text(), "");
    // With both fields empty the way on is closed; `goToTheStudioStep` asserts that it is open
    // once both texts are in.
    EXPECT_FALSE(wizard()->headerButton(QStringLiteral("下一步"))->property("enabledState").toBool());

    const QString title = QStringLiteral("春日随笔");
    const QString description = QStringLiteral("写一篇关于春天的散文随笔");
    commitText(wizard()->titleField(), title);
    commitText(wizard()->descriptionField(), description);
    EXPECT_EQ(wizard()->state().formData.title, title);
    // A fatal failure inside a helper ends only the helper. The wrapper ends the test too, so the
    // later steps do not run on a wizard stuck on step 1.
    ASSERT_NO_FATAL_FAILURE(goToTheStudioStep());
    const QDateTime pressed = pressCreate();
    ASSERT_NO_FATAL_FAILURE(expectTheNewTaskSelected());
    ASSERT_NO_FATAL_FAILURE(expectTheCreateBody(title, description, pressed));
    // The list read after the create has the new task and the old one.
    EXPECT_EQ(manager()->tasks().size(), 2);

    // The filter panel's studios and the list start together.
    EXPECT_EQ(studioCalls(0, 2), lines({studios, list, studios, callOf("POST", kGlobalTasks), list}, 0, 2));

    // "启动": the start and the list again; the started task is fetched at
    // once. Its answer, back through the list, is fetched no second time.
    server_.clearRequests();
    QWidget* start = cardAction(QStringLiteral("启动"));
    ASSERT_TRUE(start);
    tap(start);
    ASSERT_TRUE(server_.waitForRequestsTo(kNewTaskPath, 1));
    // 30 percent is what the handler sets on the first GET after the start, so this text proves
    // that the task itself was fetched. Waiting for the running replies as well keeps the count
    // taken below from being taken halfway.
    ASSERT_TRUE(pumpUntil([&] { return panelShows(QStringLiteral("30.0% 完成")) && !studioFlowReplyRunning(); }));
    EXPECT_TRUE(manager()->previewPanel()->isPolling());
    for (const QString& toast : toasts())
        EXPECT_FALSE(toast.startsWith(QStringLiteral("启动任务失败"))) << toast.toStdString();
    // The state holder reloads after the start, and so does the page; a
    // reload answered before the first look still says "started", and that
    // is looked at once more.
    const std::size_t looks = server_.requestCount(kNewTaskPath);
    // One look or two are both right, depending on which answer comes first, so the number is
    // measured and everything after it is counted from there.
    EXPECT_LE(looks, 2u);
    QStringList started{callOf("POST", kNewTaskPath + "/start"), list, list};
    for (std::size_t i = 0; i < looks; ++i)
        started << poll;
    // The POST has to be first; what follows is sorted because its order can vary. With two looks
    // that is the POST, then two lists and two polls in any order.
    EXPECT_EQ(studioCalls(1, -1), lines(started, 1, -1));
    EXPECT_EQ(server_.requestsTo(kNewTaskPath + "/start").front().json(), Json::object());

    // Then every 3 s while it runs, a moved progress shown as it comes.
    pass(TaskPreviewPoller::kPollMs - 100);
    EXPECT_EQ(server_.requestCount(kNewTaskPath), looks) << "not before 3 s";
    pass(100);
    ASSERT_TRUE(server_.waitForRequestsTo(kNewTaskPath, looks + 1));
    // The answer to this poll has to be out before the progress changes; otherwise it could
    // already carry the 60 meant for the next one.
    ASSERT_TRUE(pumpUntil([&] { return !studioFlowReplyRunning(); }));
    setProgress(60);
    pass(TaskPreviewPoller::kPollMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kNewTaskPath, looks + 2));
    ASSERT_TRUE(pumpUntil([&] { return panelShows(QStringLiteral("60.0% 完成")) && !studioFlowReplyRunning(); }));
    // Two intervals, two more requests: the polling neither doubles nor skips while the task runs.
    EXPECT_EQ(server_.requestCount(kNewTaskPath), looks + 2);
    EXPECT_EQ(manager()->selectedTask()->status, GlobalTaskStatus::inProgress) << "the list follows the panel";
    EXPECT_DOUBLE_EQ(manager()->selectedTask()->progressPercentage(), 60);

    // "暂停" asks, then puts the status; the polling ends.
    server_.clearRequests();
    // The pause button shows once the card has followed the task's status, which may take a few
    // more turns after the panel's text.
    ASSERT_TRUE(pumpUntil([&] { return cardAction(QStringLiteral("暂停")) != nullptr; }));
    tap(cardAction(QStringLiteral("暂停")));
    ASSERT_TRUE(pumpUntil([&] { return question() != nullptr; }));
    // The question repeats the progress at the time of asking, here the 60 that came with the last
    // poll.
    auto* progress = question()->findChild<GeneralText*>(QStringLiteral("taskBoxProgress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->text(), "当前进度: 60.0%");
    ASSERT_NO_FATAL_FAILURE(confirm(QStringLiteral("暂停任务")));
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains(QStringLiteral("任务已暂停")); }));
    EXPECT_EQ(server_.requestsTo(kNewTaskPath + "/status").front().json(), (Json{{"status", "paused"}}));
    ASSERT_TRUE(pumpUntil([&] { return !manager()->previewPanel()->isPolling(); }));
    EXPECT_EQ(manager()->previewPanel()->shownTask()->status, GlobalTaskStatus::paused);
    // Two whole intervals go by with the polling off. The call list below has no GET of the task
    // in it, so a poll that went on would break the comparison.
    pass(2 * TaskPreviewPoller::kPollMs, 500);
    ASSERT_TRUE(pumpUntil([&] { return !studioFlowReplyRunning(); }));
    EXPECT_EQ(studioCalls(), lines({callOf("PUT", kNewTaskPath + "/status"), list, list}));

    // Another page and back on "tasks": the same task selected again.
    ASSERT_TRUE(tapSidebar(routes::my));
    // Waits until the old home is destroyed. The manager found later is then a new one, and it can
    // know the selected task only from state kept outside the page.
    ASSERT_TRUE(pumpUntil([&] { return home() == nullptr; }));
    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    ASSERT_TRUE(homeShown());
    auto* tasksTab = findByText<GeneralText>(QStringLiteral("任务"), home()->header());
    ASSERT_TRUE(tasksTab);
    // The text is only the tab's label, so the tap goes to the widget that holds it.
    tap(tasksTab->parentWidget());
    ASSERT_TRUE(pumpWithClock([&] { return manager() != nullptr; }));
    EXPECT_EQ(home()->segment(), "tasks");
    // Both tasks are still on the server, and t-new is selected again without a tap on its card.
    ASSERT_TRUE(listLoaded(2));
    ASSERT_TRUE(manager()->selectedTask());
    EXPECT_EQ(manager()->selectedTask()->id, "t-new");
    ASSERT_TRUE(manager()->previewPanel());
    EXPECT_EQ(manager()->previewPanel()->shownTask()->id, "t-new");

    // "删除" asks, then deletes; the other task is selected.
    ASSERT_TRUE(pumpUntil([&] { return !studioFlowReplyRunning(); }));
    server_.clearRequests();
    pass(GlobalTaskManager::kFadeMs + 100);
    ASSERT_TRUE(cardAction(QStringLiteral("删除")));
    tap(cardAction(QStringLiteral("删除")));
    ASSERT_NO_FATAL_FAILURE(confirm(QStringLiteral("删除任务")));
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains(QStringLiteral("任务已删除")); }));
    EXPECT_EQ(studioCalls(), lines({callOf("DELETE", kNewTaskPath), list}));
    // With t-new gone from the reloaded list the selection falls to the task that remains and does
    // not stay empty.
    EXPECT_EQ(manager()->tasks().size(), 1);
    ASSERT_TRUE(manager()->selectedTask());
    EXPECT_EQ(manager()->selectedTask()->id, "t-old");
}

// The other way in: the wizard is opened by the route's data instead of the header's button, and
// title and description are already filled in. From the studio step on it uses the same helpers as
// the first test.
TEST_F(StudioFlowTasksTest, AHotTopicHandedToTheStudioOpensTheWizardWithItsTitle)
{
    const QString topic = QStringLiteral("国产大模型发布新版本");
    // Set before the launch, because the app opens on the hot topics and may ask for them at once.
    // The topic is the first of the two items, so the first row of the source's list carries it.
    server_.replyJson("GET", kHotDataPath,
                      studioFlowOk(Json{{"toutiao", hotSourceJson("toutiao", {hotItemJson("h1", topic.toStdString()),
                                                                              hotItemJson("h2", "城市夜经济持续升温")})}}));
    ASSERT_TRUE(launchSignedIn());
    auto* hot = MainWindow::instance()->findChild<HotTopicsPage*>();
    ASSERT_TRUE(hot);
    ASSERT_TRUE(pumpUntil([&] { return hot->overview()->cards().size() == 1; }));

    // The source's list, its first row's "AI 创作", "交给工作室创作该话题".
    auto* more = hot->overview()->cards().front()->findChild<TooltipIconButton*>(QStringLiteral("moreButton"));
    ASSERT_TRUE(more);
    tap(more->button());
    // Looked up again on each turn of the wait, as the page appears only after the navigation and
    // its rows only after that.
    HotSourceListPage* source = nullptr;
    ASSERT_TRUE(pumpWithClock([&] {
        source = MainWindow::instance()->findChild<HotSourceListPage*>();
        return source && source->isVisible() && !source->rows().isEmpty();
    }));
    auto* handOff = source->rows().front()->findChild<HandOffMenuButton*>();
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->topicTitle(), topic);
    tap(handOff);
    GeneralText* entry = nullptr;
    // The assignment inside the condition is meant: the wait ends when the entry is found, and
    // `entry` then points at it.
    ASSERT_TRUE(pumpUntil([&] { return (entry = findByText<GeneralText>(QStringLiteral("交给工作室创作该话题"))); }));
    QAbstractButton* row = nullptr;
    // The label lies inside the menu row, so the loop climbs the parents to the first button,
    // which is the widget to press. It ends with null if there is none.
    for (QWidget* up = entry->parentWidget(); up && !row; up = up->parentWidget())
        row = qobject_cast<QAbstractButton*>(up);
    ASSERT_TRUE(row);
    // Cleared just before the tap that leaves the page, so the list compared at the end starts
    // with the first call of the hand-off.
    server_.clearRequests();
    tap(row);

    ASSERT_TRUE(pumpUntil([&] { return location() == routes::aiStudio; }));
    // The route carries all the wizard needs: the segment to open, the title, and a description
    // made of the title and "的话题". The two fields below have to show the same two texts.
    EXPECT_EQ(RouteHistory::instance().backEntries().back().extra.toMap(),
              (QVariantMap{{"activeSegment", "tasks"}, {"quickTaskTitle", topic},
                           {"quickTaskDescription", topic + QStringLiteral("的话题")}}));
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(home()->segment(), "tasks");
    ASSERT_TRUE(pumpWithClock([&] { return wizard() != nullptr; }));
    ASSERT_TRUE(listLoaded(1));
    pass(TaskCreationView::kSlideMs + 100);
    EXPECT_EQ(wizard()->titleField()->text(), topic);
    EXPECT_EQ(wizard()->descriptionField()->text(), topic + QStringLiteral("的话题"));

    ASSERT_NO_FATAL_FAILURE(goToTheStudioStep());
    const QDateTime pressed = pressCreate();
    ASSERT_NO_FATAL_FAILURE(expectTheNewTaskSelected());
    ASSERT_NO_FATAL_FAILURE(expectTheCreateBody(topic, topic + QStringLiteral("的话题"), pressed));
    // The home's studios, the filter panel's refresh of them and the task
    // list start together, in any order.
    const QString studios = callOf("GET", kStudios + "?page=0&page_size=20");
    // The string is the same as in the first test: the list is asked for in pages of 50, counted
    // from 0.
    const QString list = callOf("GET", kGlobalTasks + "?page=0&page_size=50");
    // The first three calls are sorted, being started together. The last three have to come in
    // this order: the studios for the wizard's second step, the create, and the list read again
    // after it.
    EXPECT_EQ(studioCalls(0, 3), lines({studios, studios, list, studios, callOf("POST", kGlobalTasks), list}, 0, 3));
    EXPECT_FALSE(home()->quickTask()->value().showDialog) << "the hand-off handled";
    // The task filter, built while the home's studios were on their way, offers them.
    ASSERT_TRUE(pumpUntil([&] { return !manager()->filterPanel()->isLoadingStudios(); }));
    // Two options for the two studios of the reply.
    EXPECT_EQ(manager()->filterPanel()->studioOptionCount(), 2);
}
