/*
 * Ties the planned-creation page to its route: the builder given to setPage gathers the page's
 * services and creates the page.
 */
#include "planned_creation/register_planned_creation.h"

#include "planned_creation/views/planned_creation_page.h"

#include "accounts/state/platform_bloc.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

namespace mofan {

void registerPlannedCreation(AppComposition& app)
{
    // The builder can run after this function has returned, so it captures a pointer to the
    // registry by value; the registry must outlive the builder.
    ServiceRegistry* registry = &app.registry();
    app.setPage(routes::plannedCreation, [registry](const PageContext& page) -> QWidget* {
        // The services are looked up when the page is built, not at registration.
        PlannedCreationPage::Services services;
        services.bloc = registry->get<PlannedCreationBloc>();
        // A fresh holder of each for the page, closed with it.
        services.makeVirtualHumans = [registry] { return registry->get<VirtualHumanListBloc>(); };
        services.makePlatforms = [registry] { return registry->get<PlatformBloc>(); };
        services.store = registry->get<KeyValueStore>();
        return new PlannedCreationPage(std::move(services), plannedCreationExtras(page.extra));
    });
}

} // namespace mofan
