/*
 * Joins a scheduled task's run to the publish page's widgets and state. A run object imports the
 * article, keeps the resulting record and then makes one publish area for it; run and area share
 * one publish state holder, so what the work area publishes is what the result view shows. The
 * functions at the end pack the registry's services into makers, which are called when a run opens
 * or first needs its area. The import has to succeed in giving a record before an area can exist.
 */
#include "publishing/views/task_run_publishing.h"

#include "core/clock/clock.h"
#include "core/registry/service_registry.h"
#include "publishing/register_publishing.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/publish_result_view.h"
#include "publishing/views/publish_work_area.h"
#include "shell/main_frame/main_frame.h"
#include "workspace/models/view_entity.h"
#include "workspace/state/article_import.h"
#include "workspace/state/view_list_bloc.h"

#include <QPointer>

namespace mofan {

namespace {

// The publish page's area for one task's article: the work area following
// that article, publishing it with the task's accounts, and the result view
// while the run's holder publishes.
class PublishPageTaskArea : public TaskPublishArea {
public:
    PublishPageTaskArea(std::shared_ptr<PublishIIBloc> bloc, ViewEntity article, PublishWorkAreaServices services)
        : bloc_(std::move(bloc)), article_(std::move(article)), services_(std::move(services))
    {
        // With this id the work area follows the task's article, not whatever the view list has
        // selected.
        services_.followedId = article_.id;
    }

    bool isPublishing() const override { return bloc_->state().isPublishing; }

    Subscription listenPublishing(std::function<void()> changed) override
    {
        // The holder reports other state changes too, so the last flag is kept and only a flip is
        // passed on: starting from false, the reports false, true, true, false call back twice.
        // The flag is stored before the call, so a report that arrives during it is compared with
        // the new value.
        auto last = std::make_shared<bool>(isPublishing());
        return bloc_->listen([last, changed = std::move(changed)](const PublishIIState& state) {
            if (state.isPublishing == *last)
                return;
            *last = state.isPublishing;
            changed();
        });
    }

    QWidget* makeWorkArea(const QStringList& accountIds, TaskPublishDone done, QWidget* parent) override
    {
        // The runner's panel is narrow: the settings stay folded, and the
        // coordinator shows for the task's accounts.
        AppearanceSettingsState appearance;
        appearance.isRightPanelExpanded = false;
        appearance.isBottomPanelExpanded = false;
        // The services are copied, so they stay here for another call. The account ids, together
        // with the holder, make the work area create its automatic run, which gets the callback.
        return new PublishWorkArea(appearance, services_, accountIds, std::move(done), parent);
    }

    QWidget* makePublishingView(QWidget* parent) override { return new PublishResultView(article_, bloc_, parent); }

private:
    std::shared_ptr<PublishIIBloc> bloc_;
    ViewEntity article_;
    PublishWorkAreaServices services_;
};

} // namespace

TaskPublishAreaMaker publishPageTaskArea(ServiceRegistry& registry)
{
    // The makers keep only this pointer, so the registry must outlive them.
    ServiceRegistry* r = &registry;
    return [r](std::shared_ptr<PublishIIBloc> publish, const ViewEntity& article,
               std::shared_ptr<ViewListBloc> viewList) -> std::shared_ptr<TaskPublishArea> {
        // The holder is copied into the services here because the next statement still needs it
        // and moves it away.
        PublishWorkAreaServices services = publishWorkAreaServices(publishPageServices(*r), std::move(viewList), publish);
        return std::make_shared<PublishPageTaskArea>(std::move(publish), article, std::move(services));
    };
}

TaskPublishBlocMaker publishPageTaskBloc(ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    return [r] {
        const PublishPageServices services = publishPageServices(*r);
        // Without run services in the registry's set, the holder gets default ones.
        return initPublishIIBloc(services.database, services.run ? *services.run : PublishRunServices{});
    };
}

AutoTaskRunPublishing::AutoTaskRunPublishing(std::shared_ptr<ViewListBloc> viewList, Clock& clock,
                                             TaskPublishAreaMaker makeArea, TaskPublishBlocMaker makeBloc)
    : viewList_(std::move(viewList)), clock_(clock), makeArea_(std::move(makeArea)),
      publish_(makeBloc ? makeBloc() : std::make_shared<PublishIIBloc>())
{
    publish_->add(PublishIIEventInitial{});
}

AutoTaskRunPublishing::~AutoTaskRunPublishing()
{
    // The area shares the holder, so this reference to it is dropped before the holder is closed.
    area_.reset();
    publish_->close();
}

// The arguments are taken by value so that they live as long as the coroutine, across its wait.
// The object must be owned by a shared pointer, or the weak pointer is empty and the imported
// article is not kept.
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
    // The caller gets the article's name even if the run has ended meanwhile; only the record for
    // publishArea needs the run alive.
    if (imported.view) {
        outcome.articleName = imported.view->name;
        if (auto self = weak.lock())
            self->article_ = std::make_shared<const ViewEntity>(*imported.view);
    }
    co_return outcome;
}

// Gives null until an import has stored an article. The first call after that makes the area, and
// later calls return the same one.
std::shared_ptr<TaskPublishArea> AutoTaskRunPublishing::publishArea()
{
    if (!area_ && article_ && makeArea_)
        area_ = makeArea_(publish_, *article_, viewList_);
    return area_;
}

std::function<std::shared_ptr<TaskRunPublishing>()>
taskRunPublishingOpener(TaskPublishMakers makers, std::function<std::shared_ptr<ViewListBloc>()> viewList,
                        Clock& clock)
{
    Clock* clockRef = &clock;
    return [viewList = std::move(viewList), clockRef, makers = std::move(makers)]()
               -> std::shared_ptr<TaskRunPublishing> {
        // The view list is asked for at each opening, so a run gets the list of that moment.
        return std::make_shared<AutoTaskRunPublishing>(viewList ? viewList() : nullptr, *clockRef, makers.area,
                                                       makers.bloc);
    };
}

TaskPublishingSource taskPublishingSource(ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    return {[r](MainFrame* frame) -> std::shared_ptr<TaskRunPublishing> {
        QPointer<MainFrame> at(frame);
        auto viewList = [at]() -> std::shared_ptr<ViewListBloc> {
            return at ? at->holders().read<ViewListBloc>() : nullptr;
        };
        // The opener is called at once, hence the last pair of brackets. A null frame gives a null
        // view list, and importArticle then returns a failure message instead of importing.
        return taskRunPublishingOpener({publishPageTaskArea(*r), publishPageTaskBloc(*r)}, std::move(viewList),
                                       Clock::instance())();
    }};
}

} // namespace mofan
