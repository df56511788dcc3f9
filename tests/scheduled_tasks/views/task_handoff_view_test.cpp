// A due task carried through the execution area by the real runner and
// controller over the loopback server: the creation's answer completes it, or
// imports the article into the real view list and publishes it through the
// publish area, or fails it; late answers of an ended run change nothing; and
// every run gets a publish holder of its own, closed with its host.
#include "scheduled_tasks/views/task_handoff_view.h"

#include "scheduled_tasks/views/task_execution_test_env.h"

#include "scheduled_tasks/views/task_execution_views.h"
#include "scheduled_tasks/views/task_publish_step_view.h"
#include "kit/text/general_text.h"
#include "support/console_capture.h"

#include <QLabel>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Every text a user reads in the widget tree.
QStringList handoffTexts(const QWidget* root)
{
    // Labels count here even when hidden, and plain QLabel texts are included, so a match proves
    // that the text is in the tree but not that it is in view.
    QStringList texts;
    for (const GeneralText* text : root->findChildren<GeneralText*>())
        texts << text->text();
    for (const QLabel* label : root->findChildren<QLabel*>())
        texts << label->text();
    for (const TaskIconTextButton* button : root->findChildren<TaskIconTextButton*>())
        texts << button->text();
    return texts;
}

class TaskHandoffTest : public TaskExecutionTestEnv {
protected:
    // The two target accounts are set whether or not the task publishes. The publish area must
    // later receive them in this order.
    void putTask(const std::string& id, bool shouldPublish)
    {
        Json task = todayTask(id, "09:00");
        task["shouldPublish"] = shouldPublish;
        task["targetAccountIds"] = Json::array({"acc-1", "acc-2"});
        serverTasks_->put(task);
    }
    // Null while the area shows a view of another type. Tests that wait for the step therefore
    // check the pointer before they ask it anything.
    TaskPublishStepView* publishStep() const { return qobject_cast<TaskPublishStepView*>(handoff()->shownView()); }
    // The created view the server answers, named as asked.
    void replyCreatedViews()
    {
        // The handler outlives this function, so it shares ownership of the counter. The counter
        // is atomic, so counting stays correct on whichever thread the server calls the handler.
        auto made = std::make_shared<std::atomic<int>>(0);
        server_.handle("POST", kCreateView, [made](const RecordedRequest& request) {
            // The counter goes up before it is read: the first view gets id 201, the second 202.
            // Separate ids let a test tell which article a later request belongs to.
            const std::string id = std::to_string(200 + ++*made);
            Json view = serverView(id, request.json()["title"].get<std::string>());
            // The server keeps the document it was sent.
            view["content"] = request.json()["content"];
            return Reply::json(ok(view));
        });
        server_.replyJson("POST", kAddMedia, ok(Json::array({Json{{"id", "m1"}}})));
        server_.replyJson("POST", kUpdateView, ok(nullptr));
    }
};

TEST_F(TaskHandoffTest, ATaskThatDoesNotPublishIsCompletedWithTheCreationsOwnResult)
{
    putTask("t1", false);
    auto controller = startHost();
    // The host is never shown in this test, so the run must get through without a visible window.
    ASSERT_FALSE(host_->isVisible());
    runUntilCreating(controller);
    EXPECT_EQ(controller->runnerState().progress, 20);
    ASSERT_EQ(creation_->tasks.size(), 1u);
    EXPECT_EQ(creation_->tasks.front().title, "标题t1");

    // The capture has to exist before the callback runs, since the log line is written during that
    // call. The trailing null in the expected text stands for the absent image list.
    ConsoleCapture console;
    const Json result{{"status", "success"}, {"content", "# 春天\n\n正文"}};
    creation_->latest.created("t1", result, std::nullopt);
    EXPECT_TRUE(console.texts().contains(QStringLiteral("onExecuteSuccess: ") + QString::fromStdString(result.dump()) +
                                         QStringLiteral(", null")));
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "completed"; }));
    // Several status updates may be sent during a run, so the last body is the one compared. The
    // creation's result must arrive in it unchanged.
    EXPECT_EQ(statusBodiesOf("t1").back(), statusBody("completed", result));
    EXPECT_EQ(server_.requestCount(kCreateView), 0u);
    EXPECT_FALSE(host_->publishingOpened());
}

TEST_F(TaskHandoffTest, APublishingTaskIsImportedWithItsImagesAndCompletedWithThePublishOutcome)
{
    // Three images ask for cover type 3 and two for type 1. Without images, neither the media call
    // nor the cover call may be sent.
    const struct {
        int images;
        int coverType; // 0: neither the media nor the cover call
    } cases[] = {{3, 3}, {2, 1}, {0, 0}};
    replyCreatedViews();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.images);
        const std::string id = "p" + std::to_string(c.images);
        putTask(id, true);
        // The host is made once, in the first round. Later rounds go on with the same controller,
        // and must wait for the previous run to end before a new task can start.
        auto controller = c.images == 3 ? startHost() : TaskRunnerController::instance();
        if (c.images != 3) {
            ASSERT_TRUE(pumpUntil([&] { return !controller->isExecuting(); }));
        }
        // Forgets the requests of earlier rounds, so that front() and the counts below speak of
        // this run alone.
        server_.clearRequests();
        runTask(controller->refreshTaskList(true));
        runUntilCreating(controller);

        QStringList images;
        for (int i = 0; i < c.images; ++i)
            images << QStringLiteral("https://cdn.example.com/%1.png").arg(i);
        creation_->latest.created(QString::fromStdString(id), Json{{"status", "success"}, {"content", "正文"}},
                                  images);
        // The step changes inside the callback itself, so no pumping is needed here. Creating the
        // article on the server takes longer and is waited for below.
        EXPECT_EQ(controller->runnerState().step, TaskExecutionStep::creating);
        EXPECT_EQ(controller->runnerState().progress, 75);
        ASSERT_TRUE(pumpUntil([&] { return publishStep() && publishStep()->articleCreated(); }));
        const QString title = QStringLiteral("标题") + QString::fromStdString(id);

        const Json create = server_.requestsTo(kCreateView).front().json();
        EXPECT_EQ(create["view_type"], "article");
        EXPECT_EQ(create["title"], title.toStdString());
        // One article and one publish holder are made per run, so the last entry of each list
        // belongs to this round.
        ASSERT_EQ(articles_.size(), publishBlocs_.size());
        const std::string viewId = articles_.back().id.toStdString();
        EXPECT_EQ(articles_.back().name, title);
        if (c.coverType == 0) {
            EXPECT_EQ(server_.requestCount(kAddMedia), 0u);
            EXPECT_EQ(server_.requestCount(kUpdateView), 0u);
        } else {
            // All image addresses travel in one media request, in the order the creation gave
            // them.
            Json urls = Json::array();
            for (const QString& url : images)
                urls.push_back(url.toStdString());
            EXPECT_EQ(server_.requestsTo(kAddMedia).front().json().dump(),
                      (Json{{"view_id", viewId}, {"user_workspace_id", "ws-1"}, {"media_url", urls},
                            {"sort_order", 0}})
                          .dump());
            ASSERT_EQ(server_.requestCount(kUpdateView), 1u);
            EXPECT_EQ(server_.requestsTo(kUpdateView).front().json().dump(),
                      (Json{{"view_id", viewId}, {"cover_type", c.coverType}}).dump());
        }

        std::shared_ptr<ScriptedTaskPublishArea> area = areas_.back();
        EXPECT_EQ(area->accountIds, QStringList({"acc-1", "acc-2"}));
        // The host is not shown, so visibility is asked relative to the publish step; isVisible()
        // would be false for everything inside it.
        EXPECT_EQ(publishStep()->workArea()->parentWidget()->isVisibleTo(publishStep()), true);
        area->setPublishing(true);
        ASSERT_TRUE(publishStep()->publishingView());
        EXPECT_TRUE(publishStep()->publishingView()->isVisibleTo(publishStep()));
        area->setPublishing(false);
        // Reports a partly failed publish: success is false, one platform message is given and
        // published is true. The three values come back as success, platforms and published in the
        // result below.
        area->done(false, {QStringLiteral("发布验证未通过")}, true);
        EXPECT_EQ(publishStep()->statusText(), "发布任务部分未完成，请查看结果");
        const QStringList shown = handoffTexts(publishStep());
        EXPECT_TRUE(shown.contains("发布任务部分未完成，请查看结果"));
        EXPECT_TRUE(shown.contains("发布过程中出现错误，请查看发布状态"));
        EXPECT_TRUE(shown.contains("已发布"));
        // The task ends as completed even though its publish outcome says success false; the
        // failure is recorded only inside the result.
        ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf(id) == "completed"; }));
        const Json expected{{"task_id", id},
                            {"result",
                             {{"content", "正文"},
                              {"title", title.toStdString()},
                              {"published", true},
                              {"platforms", Json::array({"发布验证未通过"})},
                              {"success", false}}}};
        EXPECT_EQ(statusBodiesOf(id).back().dump(), statusBody("completed", expected).dump());
    }
    // One publish holder for each run, each closed once its run has gone.
    ASSERT_EQ(publishBlocs_.size(), 3u);
    EXPECT_TRUE(publishBlocs_[0]->isClosed());
    EXPECT_TRUE(publishBlocs_[1]->isClosed());
    EXPECT_FALSE(publishBlocs_[2]->isClosed());
}

TEST_F(TaskHandoffTest, ACreationErrorFailsTheTask)
{
    putTask("t1", true);
    auto controller = startHost();
    runUntilCreating(controller);
    creation_->latest.failed("t1", QStringLiteral("模型繁忙"));
    // The run context and the failure callback are both updated within the call, so they can be
    // checked at once. Only the server's status has to be waited for.
    EXPECT_EQ(handoff()->runContext().message, Nullable<QString>(QStringLiteral("模型繁忙")));
    EXPECT_EQ(failures_, QStringList({"t1: 模型繁忙"}));
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "failed"; }));
    EXPECT_EQ(statusBodiesOf("t1").back(), statusBody("failed", Json{{"错误信息", "模型繁忙"}}));
}

TEST_F(TaskHandoffTest, AnEmptyOrLostArticleStaysAtCreatingUntilTheRunnersTimeOut)
{
    // The two errors come at different times. Empty content is rejected without asking the server.
    // A refused creation is not reported when the refusal arrives, but only after the step has
    // waited 10,000 ms for the article.
    const struct {
        const char* content;
        bool serverRefuses;
        const char* error;
    } cases[] = {{"", false, "生成的内容为空，无法创建爆文"}, {"正文", true, "爆文创建超时，请手动检查"}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string id = first ? "e1" : "e2";
        putTask(id, true);
        auto controller = first ? startHost() : TaskRunnerController::instance();
        if (!first)
            runTask(controller->refreshTaskList(true));
        first = false;
        // The refusal must be in place before the creation delivers its article, because that
        // delivery sets off the request.
        if (c.serverRefuses)
            server_.replyJson("POST", kCreateView, refused("busy"));
        runUntilCreating(controller);
        creation_->latest.created(QString::fromStdString(id), Json{{"status", "success"}, {"content", c.content}},
                                  std::nullopt);
        ASSERT_TRUE(publishStep());
        if (c.serverRefuses) {
            // Waits until the request has reached the server and then lets pending events run, so
            // the empty error list shows that the refusal alone raises no error.
            ASSERT_TRUE(server_.waitForRequestsTo(kCreateView, 1));
            processPendingEvents();
            EXPECT_TRUE(publishStep()->errors().isEmpty());
            clock_->advance(10000);
        }
        ASSERT_TRUE(pumpUntil([&] { return !publishStep()->errors().isEmpty(); }));
        EXPECT_EQ(publishStep()->errors(), QStringList({c.error}));
        EXPECT_FALSE(publishStep()->isProcessing());
        EXPECT_TRUE(handoffTexts(publishStep()).contains(c.error));
        // The error stays within the publish step: the runner remains at creating and the server
        // still has the task in progress. The run is ended by the runner's own time-out.
        EXPECT_EQ(controller->runnerState().step, TaskExecutionStep::creating);
        EXPECT_EQ(serverTasks_->statusOf(id), "inProgress");
        // The runner's time-out ends it.
        clock_->advance(6 * 60 * 1000);
        ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf(id) == "timeout"; }));
        // The controller must be idle before the next round, or that round's task could not start.
        ASSERT_TRUE(pumpUntil([&] { return !controller->isExecuting(); }));
    }
}

TEST_F(TaskHandoffTest, ALateAnswerOfAnEndedRunLeavesTheNextTaskAlone)
{
    putTask("t1", false);
    auto controller = startHost();
    runUntilCreating(controller);
    // Copied, because latest is replaced when the second run starts its creation. The copy still
    // holds the callbacks bound to the first run.
    const TaskCreationCallbacks firstRun = creation_->latest;
    // The user stops the first run; the next one starts.
    ASSERT_TRUE(runTask(controller->stopCurrentTask()));
    ASSERT_TRUE(pumpUntil([&] { return !controller->isExecuting(); }));
    putTask("t2", true);
    runTask(controller->refreshTaskList(true));
    runUntilCreating(controller);
    EXPECT_EQ(handoff()->runContext().taskId(), "t2");
    ASSERT_EQ(creation_->tasks.back().id, "t2");

    // Both kinds of late answer are tried. The second task publishes, so if this article were
    // taken for its own, the step would move from executing to creating.
    firstRun.created("t1", Json{{"status", "success"}, {"content", "旧文章"}}, std::nullopt);
    firstRun.failed("t1", QStringLiteral("旧错误"));
    processPendingEvents();
    EXPECT_EQ(controller->runnerState().step, TaskExecutionStep::executing);
    EXPECT_EQ(controller->runnerState().currentTask->id, "t2");
    EXPECT_TRUE(failures_.isEmpty());
    EXPECT_EQ(serverTasks_->statusOf("t2"), "inProgress");
    // The step and the server's status could look right while the old article sat in the new run's
    // context, so the context is checked too.
    EXPECT_FALSE(handoff()->runContext().content.hasValue());
}

TEST_F(TaskHandoffTest, EachHostHasAPublishHolderOfItsOwnClosedWithIt)
{
    putTask("t1", true);
    auto controller = startHost();
    // The replies must be ready before the creation delivers its article, since the import asks
    // for a view straight away.
    replyCreatedViews();
    runUntilCreating(controller);
    creation_->latest.created("t1", Json{{"status", "success"}, {"content", "正文"}}, std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return publishStep() && publishStep()->articleCreated(); }));
    ASSERT_EQ(publishBlocs_.size(), 1u);
    // Shares ownership, so the holder can still be asked whether it is closed after the host that
    // used it has been deleted.
    std::shared_ptr<PublishIIBloc> first = publishBlocs_.front();
    EXPECT_FALSE(first->isClosed());

    // The run ends, and the panel drops its host; the next run gets a new one.
    ASSERT_TRUE(runTask(controller->stopCurrentTask()));
    // From here until the new host is assigned, host_ points to a deleted object and must not be
    // used.
    delete host_;
    EXPECT_TRUE(first->isClosed());
    putTask("t2", true);
    runTask(controller->refreshTaskList(true));
    // The callback holds the list weakly, so the host's parts do not keep it alive; once the list
    // is gone, lock() yields null.
    std::weak_ptr<ViewListBloc> list = viewList_;
    host_ = new ExecutionAreaHost(controller, taskExecutionParts(plugins_, [list] { return list.lock(); }, *clock_),
                                  {}, {});
    runUntilCreating(controller);
    creation_->latest.created("t2", Json{{"status", "success"}, {"content", "正文"}}, std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return publishStep() && publishStep()->articleCreated(); }));
    ASSERT_EQ(publishBlocs_.size(), 2u);
    EXPECT_NE(publishBlocs_[1], first);
    EXPECT_FALSE(publishBlocs_[1]->isClosed());
}

} // namespace
