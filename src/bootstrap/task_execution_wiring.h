#pragma once
// The scheduled tasks' execution area gets the work of the features above it
// here, where they all meet: instant creation's automatic view and the publish
// page's auto-publishing area, which those features plug into
// `TaskExecutionPlugins`, and per run the article's import over the frame's
// view list with a fresh publish state holder of its own.
#include "scheduled_tasks/views/task_execution_parts.h"

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AppComposition;
class Clock;
class PublishIIBloc;
class ServiceRegistry;
class ViewListBloc;
struct ViewEntity;

// The publish page's area for the imported article on the run's own holder,
// over the view list the article was imported into.
using TaskPublishAreaMaker = std::function<std::shared_ptr<TaskPublishArea>(
    std::shared_ptr<PublishIIBloc> publish, const ViewEntity& article, std::shared_ptr<ViewListBloc> viewList)>;
// A run's publish holder, with the local database and the run's engines.
using TaskPublishBlocMaker = std::function<std::shared_ptr<PublishIIBloc>()>;

// One per run of the app, empty until instant creation and the publish page
// plug theirs in.
struct TaskExecutionPlugins {
    std::shared_ptr<TaskCreationViewMaker> creation;
    TaskPublishAreaMaker publishArea;
    // A holder without a database or engines when unset.
    TaskPublishBlocMaker publishBloc;
};

// Registers the plugins with the publish page's auto-publishing work area
// (the registered publishing parts); instant creation plugs its view in.
void registerTaskExecution(AppComposition& app);

// The publish page's auto-publishing work area and its publishing view, made
// from the registered parts.
TaskPublishAreaMaker publishPageTaskArea(ServiceRegistry& registry);
TaskPublishBlocMaker publishPageTaskBloc(ServiceRegistry& registry);

// One run's publishing: `ArticleImport` over the view list, and a publish
// holder made with its initial event and closed when this goes.
class AutoTaskRunPublishing : public TaskRunPublishing, public std::enable_shared_from_this<AutoTaskRunPublishing> {
public:
    AutoTaskRunPublishing(std::shared_ptr<ViewListBloc> viewList, Clock& clock, TaskPublishAreaMaker makeArea,
                          TaskPublishBlocMaker makeBloc = {});
    ~AutoTaskRunPublishing() override;

    QCoro::Task<TaskArticleImport> importArticle(QString markdown, QString title, QStringList images,
                                                 std::function<void(QString)> progress) override;
    std::shared_ptr<TaskPublishArea> publishArea() override;

    const std::shared_ptr<PublishIIBloc>& publishBloc() const { return publish_; }

private:
    std::shared_ptr<ViewListBloc> viewList_;
    Clock& clock_;
    TaskPublishAreaMaker makeArea_;
    std::shared_ptr<PublishIIBloc> publish_;
    std::shared_ptr<const ViewEntity> article_;
    std::shared_ptr<TaskPublishArea> area_;
};

// The execution area's parts from the plugins; `viewList` gives the frame's
// view list when a run imports.
TaskExecutionParts taskExecutionParts(const TaskExecutionPlugins& plugins,
                                      std::function<std::shared_ptr<ViewListBloc>()> viewList, Clock& clock);

} // namespace mofan
