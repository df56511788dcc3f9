#include "virtual_humans/register_virtual_humans.h"

#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/state/task_virtual_human_loader.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/virtual_human_pages.h"

namespace mofan {

void registerVirtualHumans(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    // Each screen that offers virtual humans makes its own; it starts loading at once.
    registry.registerFactory<VirtualHumanListBloc>([] { return createVirtualHumanListBloc(); });
    // One per view that shows a virtual human's memory, for that persona's id;
    // it starts loading at once.
    registry.registerFactoryParam<MemoryDocumentsBloc, QString>(createMemoryDocumentsBloc);
    // The scheduled-task runner's views find a task's virtual human with it.
    registry.registerSingleton<TaskVirtualHumanSource>(
        std::make_shared<TaskVirtualHumanSource>(TaskVirtualHumanSource{taskVirtualHumanLoader()}));

    RootPageTable pages;
    addVirtualHumanPages(pages, registry);
    app.setPages(pages);
}

} // namespace mofan
