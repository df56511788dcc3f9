/*
 * Links the task runner's execution area to the article list and to publishing. Each run gets its
 * own AutoTaskRunPublishing with its own publish holder. Its importArticle must succeed in
 * producing a view before publishArea has an article to build an area for.
 */
#include "bootstrap/task_execution_wiring.h"

#include "core/clock/clock.h"
#include "core/registry/service_registry.h"
#include "publishing/state/publish_ii_bloc.h"
#include "shell/composition/app_composition.h"
#include "workspace/models/view_entity.h"
#include "workspace/state/article_import.h"
#include "workspace/state/view_list_bloc.h"

namespace mofan {

void registerTaskExecution(AppComposition& app)
{
    app.registry().registerSingleton<TaskExecutionPlugins>(std::make_shared<TaskExecutionPlugins>());
}

AutoTaskRunPublishing::AutoTaskRunPublishing(std::shared_ptr<ViewListBloc> viewList, Clock& clock,
                                             TaskPublishAreaMaker makeArea)
    : viewList_(std::move(viewList)), clock_(clock), makeArea_(std::move(makeArea)),
      publish_(std::make_shared<PublishIIBloc>())
{
    publish_->add(PublishIIEventInitial{});
}

AutoTaskRunPublishing::~AutoTaskRunPublishing()
{
    // The area was made with the publish holder, so it is released before that holder is closed.
    area_.reset();
    publish_->close();
}

QCoro::Task<TaskArticleImport> AutoTaskRunPublishing::importArticle(QString markdown, QString title,
                                                                     QStringList images,
                                                                     std::function<void(QString)> progress)
{
    // Only the weak pointer is used after the wait: the run may end meanwhile.
    std::weak_ptr<AutoTaskRunPublishing> weak = weak_from_this();
    TaskArticleImport outcome;
    if (!viewList_) {
        outcome.message = ArticleImport::kFailedPrefix + QStringLiteral("没有文章列表");
        co_return outcome;
    }
    const ArticleImportResult imported =
        co_await ArticleImport::run(viewList_, markdown, title, images, std::move(progress), clock_);
    outcome.success = imported.success;
    outcome.message = imported.message;
    if (imported.view) {
        outcome.articleName = imported.view->name;
        // If the run ended during the wait, the caller still gets the outcome but no article is
        // stored.
        if (auto self = weak.lock())
            self->article_ = std::make_shared<const ViewEntity>(*imported.view);
    }
    co_return outcome;
}

std::shared_ptr<TaskPublishArea> AutoTaskRunPublishing::publishArea()
{
    // Returns null until an article has been imported. The area is made once and kept, so if
    // article A is imported, the area opened and article B imported afterwards, this still returns
    // the area for A.
    if (!area_ && article_ && makeArea_)
        area_ = makeArea_(publish_, *article_);
    return area_;
}

TaskExecutionParts taskExecutionParts(const TaskExecutionPlugins& plugins,
                                      std::function<std::shared_ptr<ViewListBloc>()> viewList, Clock& clock)
{
    TaskExecutionParts parts;
    // The plug-ins are copied now, so one set on the shared object later does not reach parts
    // already made.
    parts.creation = plugins.creation;
    Clock* clockRef = &clock;
    parts.openPublishing = [viewList = std::move(viewList), clockRef,
                            makeArea = plugins.publishArea]() -> std::shared_ptr<TaskRunPublishing> {
        // importArticle uses weak_from_this, which works only on an object owned by a shared
        // pointer, as make_shared ensures. A null view list is accepted here and makes the import
        // return a failure message.
        return std::make_shared<AutoTaskRunPublishing>(viewList ? viewList() : nullptr, *clockRef, makeArea);
    };
    return parts;
}

} // namespace mofan
