#include "publishing/register_publishing.h"

#include "accounts/services/cookie_store.h"
#include "core/cloud/image_cache_service.h"
#include "core/database/database_manager.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "kit/images/cloud_image_library.h"
#include "platform/files/file_picker_service.h"
#include "publishing/conversion/publish_validation_services.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/publish_engine.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/history/publish_history_page.h"
#include "publishing/views/publish_page.h"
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
    if (r->isRegistered<EditorCommandShortcuts>())
        services.editorShortcuts = r->get<EditorCommandShortcuts>();
    services.documentAppearance = std::move(documentAppearance);
    if (r->isRegistered<ImageCacheService>())
        services.editorImages = r->get<ImageCacheService>();
    if (r->isRegistered<FilePickerService>())
        services.editorImageFiles = r->get<FilePickerService>();
    // Registered by the files feature when it is part of the app.
    if (r->isRegistered<CloudImageLibrary>())
        services.editorCloudImages = r->get<CloudImageLibrary>();
    // Registered by the AI features when they are part of the app.
    if (r->isRegistered<DocumentEditorAiEntries>())
        services.editorAiEntries = r->get<DocumentEditorAiEntries>();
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
