/*
 * Gathers what the instant-creation page takes from the service registry and the root view, and
 * sets the builder for the page's route. The lookups happen when a page is built, not when the
 * route is registered, so they find whatever the registry holds by then. Optional services are
 * tested with isRegistered first and their pointers otherwise stay null. One image cache, file
 * picker and cloud library are shared by the editor and the page's other parts.
 */
#include "bootstrap/instant_creation_page_wiring.h"

#include "core/cloud/image_cache_service.h"
#include "core/config/environment_file.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/page/document_editor_page.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "kit/images/cloud_image_library.h"
#include "platform/files/file_picker_service.h"
#include "platform/webview/web_view.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/root/root_view.h"
#include "shell/router/app_routes.h"

namespace mofan {

InstantCreationPageServices instantCreationPageServices(ServiceRegistry& r, RootView* root)
{
    InstantCreationPageServices services;
    if (root)
        services.appearance = root->appearanceSettings();
    services.pageReaderBaseUrl = EnvironmentFile::instance().pageReaderBaseUrl().value_or(QString());
    services.makeDetectorWebView = defaultWebViewFactory();
    // The controller is looked up on the next line without an isRegistered check, so its
    // registration has to come first.
    registerCreationInputController(r);
    services.controller = r.get<CreationInputController>();
    if (r.isRegistered<KeyValueStore>())
        services.store = r.get<KeyValueStore>();

    std::shared_ptr<ImageCacheService> images;
    if (r.isRegistered<ImageCacheService>())
        images = r.get<ImageCacheService>();
    std::shared_ptr<FilePickerService> files;
    if (r.isRegistered<FilePickerService>())
        files = r.get<FilePickerService>();
    std::shared_ptr<CloudImageLibrary> library;
    if (r.isRegistered<CloudImageLibrary>())
        library = r.get<CloudImageLibrary>();

    // Copies the pointer set from the root view above, so it must stay after that step; without a
    // root view it copies the default.
    services.output.actions.newArticle.appearance = services.appearance;
    services.output.actions.imageCache = images;
    auto editor = std::make_shared<DocumentEditorPageOptions>();
    if (root)
        editor->documentAppearance = root->documentAppearance();
    if (r.isRegistered<EditorCommandShortcuts>())
        editor->shortcuts = r.get<EditorCommandShortcuts>();
    if (r.isRegistered<DocumentEditorAiEntries>())
        editor->aiEntries = r.get<DocumentEditorAiEntries>();
    editor->imageCache = images;
    editor->imageFiles = files;
    editor->cloudImages = library;
    services.editorOptions = editor;
    services.media.images = images;
    services.media.folders = files;
    services.charts.cloud = images;
    // Filled by position: the order images, files, library must match the order of the struct's
    // fields.
    services.attachmentImages = {images, files, library};
    return services;
}

void registerInstantCreationPage(AppComposition& app)
{
    // The route's builder outlives this call, so it captures a pointer to the registry, which must
    // live as long as the route can be opened.
    ServiceRegistry* r = &app.registry();
    app.setPage(routes::aiAgent, [r](const PageContext& page) -> QWidget* {
        InstantCreationPageInputs inputs;
        inputs.initialTopic = aiAgentTitle(page.extra);
        return new InstantCreationPage(instantCreationPageServices(*r, &page.root), std::move(inputs));
    });
}

} // namespace mofan
