#include "publishing/register_publishing.h"

#include "accounts/services/cookie_store.h"
#include "core/cloud/image_cache_service.h"
#include "core/database/database_manager.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "editor/page/registered_editor_options.h"
#include "publishing/conversion/publish_validation_services.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/publish_engine.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/history/publish_history_page.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/task_run_publishing.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"
#include "shell/root/root_view.h"
#include "workspace/services/document_service.h"

namespace mofan {

namespace {

// The checks' answers and the engines, as far as the run's parts are there.
std::shared_ptr<const PublishRunServices> publishPageRunServices(ServiceRegistry& r)
{
    auto run = std::make_shared<PublishRunServices>();
    // Registered by the publishers when they are part of the app.
    if (r.isRegistered<PublishEngines>())
        run->engines = r.get<PublishEngines>();
    if (r.isRegistered<CookieStore>() && r.isRegistered<ImageCacheService>())
        run->validation = publishValidationServices(r.get<CookieStore>(), r.get<ImageCacheService>());
    return run;
}

} // namespace

PublishPageServices publishPageServices(ServiceRegistry& registry,
                                        std::shared_ptr<DocumentAppearanceCubit> documentAppearance)
{
    ServiceRegistry* r = &registry;
    PublishPageServices services;
    if (r->isRegistered<DocumentService>())
        services.documents = r->get<DocumentService>();
    if (r->isRegistered<DatabaseManager>())
        services.database = r->get<DatabaseManager>();
    DocumentEditorPageOptions editor = registeredEditorOptions(registry, std::move(documentAppearance));
    services.editorShortcuts = std::move(editor.shortcuts);
    services.documentAppearance = std::move(editor.documentAppearance);
    services.editorImages = std::move(editor.imageCache);
    services.editorImageFiles = std::move(editor.imageFiles);
    services.editorCloudImages = std::move(editor.cloudImages);
    services.editorAiEntries = std::move(editor.aiEntries);
    services.run = publishPageRunServices(*r);
    if (r->isRegistered<KeyValueStore>())
        services.settings = r->get<KeyValueStore>();
    // Registered by the publishers and the accounts feature when they are
    // part of the app.
    if (r->isRegistered<PublishForms>())
        services.forms = r->get<PublishForms>();
    if (r->isRegistered<CookieStore>())
        services.cookies = r->get<CookieStore>();
    return services;
}

void registerPublishing(AppComposition& app)
{
    ServiceRegistry* r = &app.registry();
    // The scheduled-task runner publishes each run's article with the publish
    // page's work area.
    r->registerSingleton<TaskPublishingSource>(std::make_shared<TaskPublishingSource>(taskPublishingSource(*r)));
    app.setPage(routes::creationII, [r](const PageContext& page) -> QWidget* {
        return new PublishPage(page.root.appearanceSettings(), publishPageServices(*r, page.root.documentAppearance()));
    });
    app.setPage(routes::history, [r](const PageContext&) -> QWidget* {
        PublishHistoryServices services;
        if (r->isRegistered<ImageCacheService>())
            services.images = r->get<ImageCacheService>();
        return new PublishHistoryPage(std::move(services));
    });
}

} // namespace mofan
