#pragma once
// What the execution-area tests share: the real runner and controller over
// the loopback server on a fake clock, a real view list of a real database
// for the import, and small stand-ins for the two parts the features above
// plug in (instant creation's automatic view and the publish page's area),
// which call back when a test tells them to.
#include "scheduled_tasks/task_runner_test_env.h"

#include "core/clock/clock.h"
#include "core/database/database_manager.h"
#include "core/launch/launch_composition.h"
#include "core/launch/launch_context.h"
#include "core/launch/launch_options.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/task_run_publishing.h"
#include "scheduled_tasks/register_scheduled_tasks.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/task_runner_service.h"
#include "scheduled_tasks/views/execution_area_host.h"
#include "scheduled_tasks/views/task_handoff_view.h"
#include "workspace/models/view_entity.h"
#include "workspace/services/workspace_view_api.h"
#include "workspace/state/view_list_bloc.h"

#include <QLabel>
#include <QPointer>

#include <memory>
#include <vector>

namespace mofan::test {

// What instant creation and the publishing feature register for the runner,
// as a test hands them in.
struct TaskExecutionPlugins {
    std::shared_ptr<TaskCreationViewMaker> creation;
    TaskPublishAreaMaker publishArea;
    TaskPublishBlocMaker publishBloc;
};

// The execution area's parts from the plugins; `viewList` gives the view
// list when a run opens its publishing.
inline TaskExecutionParts taskExecutionParts(const TaskExecutionPlugins& plugins,
                                             std::function<std::shared_ptr<ViewListBloc>()> viewList, Clock& clock)
{
    TaskExecutionParts parts;
    parts.creation = plugins.creation;
    parts.openPublishing =
        taskRunPublishingOpener({plugins.publishArea, plugins.publishBloc}, std::move(viewList), clock);
    return parts;
}

// Instant creation in its automatic mode, as far as the hand-off sees it.
class ScriptedTaskCreation : public TaskCreationViewMaker {
public:
    QWidget* makeCreationView(const ScheduledTask& task, TaskCreationCallbacks callbacks, QWidget* parent) override
    {
        tasks.push_back(task);
        latest = std::move(callbacks);
        auto* view = new QLabel(QStringLiteral("AI 创作中: ") + task.title, parent);
        view->setAlignment(Qt::AlignCenter);
        return view;
    }
    std::vector<ScheduledTask> tasks;
    TaskCreationCallbacks latest;
};

// The publish page's area: it reports one of its outcomes when told.
class ScriptedTaskPublishArea : public TaskPublishArea {
public:
    bool isPublishing() const override { return publishing; }
    Subscription listenPublishing(std::function<void()> changed) override { return changes.listen(
        [changed = std::move(changed)](const std::monostate&) { changed(); }); }
    QWidget* makeWorkArea(const QStringList& ids, TaskPublishDone doneCallback, QWidget* parent) override
    {
        accountIds = ids;
        done = std::move(doneCallback);
        return new QLabel(QStringLiteral("发布工作区"), parent);
    }
    QWidget* makePublishingView(QWidget* parent) override { return new QLabel(QStringLiteral("发布中"), parent); }
    void setPublishing(bool on)
    {
        publishing = on;
        changes.emit(std::monostate{});
    }

    bool publishing = false;
    QStringList accountIds;
    TaskPublishDone done;
    Broadcast<std::monostate> changes;
};

class TaskExecutionTestEnv : public TaskRunnerTestEnv {
protected:
    static constexpr char kExecutionKeySuffix[] = "0123456789abcdef0123456789ABCDEF01234567";
    static inline const std::string kCreateView = WorkspaceViewApi::kCreatePath;
    static inline const std::string kAddMedia = WorkspaceViewApi::kAddMediaPath;
    static inline const std::string kUpdateView = WorkspaceViewApi::kUpdatePath;

    void SetUp() override
    {
        TaskRunnerTestEnv::SetUp();
        Clock::setInstance(clock_);
        LaunchComposition::Options options;
        options.clock = clock_.get();
        LaunchComposition composition(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(), options);
        registerTaskRunner(composition);
        plugins_.creation = creation_;
        plugins_.publishArea = [this](std::shared_ptr<PublishIIBloc> publish, const ViewEntity& article,
                                      std::shared_ptr<ViewListBloc>) {
            publishBlocs_.push_back(publish);
            articles_.push_back(article);
            auto area = std::make_shared<ScriptedTaskPublishArea>();
            areas_.push_back(area);
            return area;
        };
    }
    void TearDown() override
    {
        delete host_;
        TaskRunnerController::instance()->destroy();
        if (registry_->isReady<TaskRunnerService>())
            registry_->get<TaskRunnerService>()->dispose();
        viewList_.reset();
        Clock::setInstance(nullptr);
    }

    // A real view list of the user's workspace, listing `views` first.
    std::shared_ptr<ViewListBloc> listViews(std::vector<Json> views)
    {
        manager_ = DatabaseManager::create(
            {dir_.path(), QByteArray(kExecutionKeySuffix), []() -> QCoro::Task<std::optional<QString>> {
                 co_return QStringLiteral("u-1");
             }});
        server_.replyJson("POST", WorkspaceViewApi::kPaginatePath,
                          ok(Json{{"data", Json(std::move(views))}, {"has_more", false}}));
        auto bloc = ViewListBloc::create(UserWorkspace{"ws-1", "我的空间", "ws-uuid", {}, {}, true}, manager_);
        // Opening the encrypted database derives its key, which takes seconds
        // on a loaded machine: the wait is generous, not a measure.
        EXPECT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }, 30000));
        return bloc;
    }
    static Json serverView(const std::string& id, const std::string& name)
    {
        return Json{{"id", id},           {"user_workspace_id", "ws-1"}, {"version", "1"},
                    {"name", name},       {"created_at_format", "2025/03/01 09:31"},
                    {"view_type", "article"}, {"cover_type", 1},        {"status", "draft"}};
    }

    // The controller with today's first list loaded, and the host over it,
    // never shown: the runner panel may be hidden while a task runs.
    std::shared_ptr<TaskRunnerController> startHost()
    {
        auto controller = TaskRunnerController::instance();
        EXPECT_TRUE(pumpUntil([&] {
            return server_.requestCount(kTodayTasksPath) >= 1 && !controller->runnerState().isLoading;
        }));
        viewList_ = listViews({serverView("101", "旧文章")});
        server_.clearRequests();
        std::weak_ptr<ViewListBloc> list = viewList_;
        host_ = new ExecutionAreaHost(controller, taskExecutionParts(plugins_, [list] { return list.lock(); }, *clock_),
                                      {}, [this](const QString& id, const QString& text) {
                                          failures_ << id + QStringLiteral(": ") + text;
                                      });
        host_->resize(0, 0);
        return controller;
    }
    // Starts the due task and waits until the hand-off has moved it to the creation.
    void runUntilCreating(const std::shared_ptr<TaskRunnerController>& controller)
    {
        clock_->runDue();
        ASSERT_TRUE(pumpUntil([&] { return controller->runnerState().step == TaskExecutionStep::executing; }));
        ASSERT_TRUE(pumpUntil([&] { return host_->handoff()->shown() == TaskHandoffView::Shown::executing; }));
    }
    TaskHandoffView* handoff() const { return host_->handoff(); }

    std::shared_ptr<ScriptedTaskCreation> creation_ = std::make_shared<ScriptedTaskCreation>();
    TaskExecutionPlugins plugins_;
    std::vector<std::shared_ptr<PublishIIBloc>> publishBlocs_;
    std::vector<ViewEntity> articles_;
    std::vector<std::shared_ptr<ScriptedTaskPublishArea>> areas_;
    std::shared_ptr<DatabaseManager> manager_;
    std::shared_ptr<ViewListBloc> viewList_;
    QPointer<ExecutionAreaHost> host_;
    QStringList failures_;
};

} // namespace mofan::test
