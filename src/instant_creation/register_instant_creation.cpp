/*
 * Hooks instant creation into the app at registration time: the clipboard service and the task
 * view maker go to the service registry, the page builder to the composition.
 */
#include "instant_creation/register_instant_creation.h"

#include "core/registry/service_registry.h"
#include "instant_creation/automatic_creation.h"
#include "instant_creation/image_clipboard_service.h"
#include "instant_creation/instant_creation_page_services.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerInstantCreation(AppComposition& app)
{
    // The page builder captures this pointer by value, so the registry must outlive the builder.
    ServiceRegistry* r = &app.registry();
    r->registerFactory<ImageClipboardService>([] { return std::make_shared<ImageClipboardService>(); });
    app.setPage(routes::aiAgent, [r](const PageContext& page) -> QWidget* {
        InstantCreationPageInputs inputs;
        inputs.initialTopic = aiAgentTitle(page.extra);
        return new InstantCreationPage(instantCreationPageServices(*r, &page.root), std::move(inputs));
    });
    // Built right here, unlike the clipboard service, whose lambda only makes one when called.
    r->registerSingleton<TaskCreationViewMaker>(std::make_shared<AutomaticCreationViewMaker>(*r));
}

} // namespace mofan
