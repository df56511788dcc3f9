#pragma once
// The publish page's side of a scheduled task's run, which the runner's
// execution area names below this feature: per run the article's import over
// the frame's view list, a fresh publish state holder of its own, and the
// publish page's auto-publishing work area with its publishing view.
#include "scheduled_tasks/views/task_execution_parts.h"

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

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

struct TaskPublishMakers {
    TaskPublishAreaMaker area;
    // A holder without a database or engines when unset.
    TaskPublishBlocMaker bloc;
};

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

// Opens one run's publishing; `viewList` gives the frame's view list when the
// run opens.
std::function<std::shared_ptr<TaskRunPublishing>()>
taskRunPublishingOpener(TaskPublishMakers makers, std::function<std::shared_ptr<ViewListBloc>()> viewList,
                        Clock& clock);

// What the publishing feature registers for the runner: each run over the
// view list of the frame the runner shows in, with the publish page's parts
// of `registry`.
TaskPublishingSource taskPublishingSource(ServiceRegistry& registry);

} // namespace mofan
