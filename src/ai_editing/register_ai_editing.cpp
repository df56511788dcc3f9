/*
 * Tells the app's service registry how to build the AI assistant registry, the AI image registry
 * and the editor entries that join them. Nothing is built here: each factory runs when its service
 * is first asked for and fetches what it depends on from the same registry.
 */
#include "ai_editing/register_ai_editing.h"

#include "ai_editing/ai_editor_entries.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/image/ai_image_generation_service.h"
#include "core/clock/clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/registry/service_registry.h"
#include "platform/files/file_picker_service.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void registerAiEditing(AppComposition& app)
{
    // The factories run after this function has returned, so they capture this pointer by value
    // and rely on the registry outliving them.
    ServiceRegistry* r = &app.registry();
    r->registerLazySingleton<AiNodeServiceRegistry>(
        [r] {
            // Fetched once, then shared by each service the inner factory makes.
            auto toasts = r->get<ToastPresenter>();
            return std::make_shared<AiNodeServiceRegistry>(
                [toasts] { return std::make_shared<AiNodeService>(toasts); });
        },
        [](std::shared_ptr<AiNodeServiceRegistry> registry) { registry->dispose(); });
    r->registerLazySingleton<AiImageServiceRegistry>([r] {
        auto toasts = r->get<ToastPresenter>();
        auto files = r->get<FilePickerService>();
        return std::make_shared<AiImageServiceRegistry>([toasts, files] {
            return std::make_shared<AiImageGenerationService>(toasts, files, Clock::sharedInstance());
        });
    });
    // The article editor's AI blocks, for the screens that open one.
    r->registerLazySingleton<DocumentEditorAiEntries>([r] {
        return std::make_shared<AiEditorEntries>(r->get<AiNodeServiceRegistry>(), r->get<AiImageServiceRegistry>());
    });
}

} // namespace mofan
