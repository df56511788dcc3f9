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

// The publish page's area for the imported article on the run's own holder.
using TaskPublishAreaMaker =
    std::function<std::shared_ptr<TaskPublishArea>(std::shared_ptr<PublishIIBloc> publish, const ViewEntity& article)>;

// One per run of the app, empty until instant creation and the publish page
// plug theirs in.
struct TaskExecutionPlugins {
    std::shared_ptr<TaskCreationViewMaker> creation;
    TaskPublishAreaMaker publishArea;
};

// Registers the empty plugins; the features fill them in as they register.
void registerTaskExecution(AppComposition& app);

// One run's publishing: `ArticleImport` over the view list, and a publish
// holder made with its initial event and closed when this goes.
class AutoTaskRunPublishing : public TaskRunPublishing, public std::enable_shared_from_this<AutoTaskRunPublishing> {
public:
    AutoTaskRunPublishing(std::shared_ptr<ViewListBloc> viewList, Clock& clock, TaskPublishAreaMaker makeArea);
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
