/*
 * Connects the studio task screens to the app: registerStudioTasks puts the tasks segment into the
 * service registry and sets a builder for the knowledge route. Registering makes no page and sends
 * no request; the service, the list holder and the pages come into being when makeTasksView or
 * buildKnowledgePage is called. The knowledge page learns its task from the extra data passed
 * along with the navigation, so that data has to carry the task id.
 */
#include "studio_tasks/register_studio_tasks.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/views/global_task_manager.h"
#include "studio_tasks/views/knowledge/task_knowledge_page.h"

#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/root/root_view.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"
#include "studio/views/home/studio_tasks_segment.h"

#include <QTimer>

namespace mofan {

namespace {

// Each visit of the segment: a page of its own over a new task service and
// list, the home's holder and request, with the process's remembered selection.
class GlobalTaskSegment : public StudioTasksSegment {
public:
    QWidget* makeTasksView(const StudioTasksSegmentContext& context, QWidget* parent) override
    {
        // Shared by the page and its list holder; the holder's shared_ptr keeps it alive while its
        // reads and writes run.
        auto api = std::make_shared<GlobalTaskApi>();
        return new GlobalTaskManager({.studioCubit = context.cubit,
                                      .taskApi = api,
                                      .taskCubit = std::make_shared<GlobalTaskCubit>(api),
                                      .quickTask = context.quickTask,
                                      .clearQuickTaskRequest = context.onHandled,
                                      .selection = &GlobalTaskSelectionState::instance()},
                                     parent);
    }
};

QWidget* buildKnowledgePage(const PageContext& page)
{
    // An extra that is no map converts to an empty one, so it ends in the empty id case below.
    const QVariantMap extra = page.extra.toMap();
    const QString taskId = extra.value(QStringLiteral("taskId")).toString();
    if (taskId.isEmpty()) {
        // Nothing to show without a task: back to the studio's task list,
        // once the router has finished building this page.
        QTimer::singleShot(0, [] {
            goToPageOutsideHistory(QStringLiteral("/ai_studio_v2"),
                                   QVariantMap{{QStringLiteral("activeSegment"), QStringLiteral("tasks")}});
        });
        // The builder has to return a widget in any case; this blank one stands in until the timer
        // fires.
        return new QWidget;
    }
    Nullable<QString> title;
    // An absent or null title stays unset, while an empty string counts as a given title.
    if (const QVariant given = extra.value(QStringLiteral("taskTitle")); given.isValid() && !given.isNull())
        title = given.toString();
    TaskKnowledgePageServices services;
    services.chooseSaveFile = systemSaveChooser();
    services.downloadsFolder = systemDownloadsFolder();
    services.newArticle.appearance = page.root.appearanceSettings();
    return new TaskKnowledgePage(taskId, std::move(title), std::move(services));
}

} // namespace

void registerStudioTasks(AppComposition& app)
{
    // Registered under the base type, so a lookup needs to know only StudioTasksSegment.
    app.registry().registerSingleton<StudioTasksSegment>(std::make_shared<GlobalTaskSegment>());
    app.setPage(routes::taskKnowledgeDetail, buildKnowledgePage);
}

} // namespace mofan
