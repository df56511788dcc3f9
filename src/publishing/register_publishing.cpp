#include "publishing/register_publishing.h"

#include "core/registry/service_registry.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "publishing/views/publish_page.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"
#include "shell/root/root_view.h"
#include "workspace/services/document_service.h"

namespace mofan {

void registerPublishing(AppComposition& app)
{
    ServiceRegistry* r = &app.registry();
    app.setPage(routes::creationII, [r](const PageContext& page) -> QWidget* {
        PublishPageServices services;
        services.documents = r->get<DocumentService>();
        if (r->isRegistered<EditorCommandShortcuts>())
            services.editorShortcuts = r->get<EditorCommandShortcuts>();
        return new PublishPage(page.root.appearanceSettings(), std::move(services));
    });
}

} // namespace mofan
