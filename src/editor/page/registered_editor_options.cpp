/*
 * Looks up each optional service with getIfRegistered() and puts the result into the page's
 * options, leaving the focus choice, the padding and the emoji store at their defaults.
 */
#include "editor/page/registered_editor_options.h"

#include "core/cloud/image_cache_service.h"
#include "core/registry/service_registry.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "kit/images/cloud_image_library.h"
#include "platform/files/file_picker_service.h"

namespace mofan {

DocumentEditorPageOptions registeredEditorOptions(ServiceRegistry& registry,
                                                  std::shared_ptr<DocumentAppearanceCubit> appearance)
{
    DocumentEditorPageOptions options;
    options.documentAppearance = std::move(appearance);
    options.shortcuts = registry.getIfRegistered<EditorCommandShortcuts>();
    // Registered by the AI features and the files feature when they are part
    // of the app.
    options.aiEntries = registry.getIfRegistered<DocumentEditorAiEntries>();
    // A null cache or file picker is filled in by the page's constructor, while a null cloud
    // library is passed on to the image sources as it is.
    options.imageCache = registry.getIfRegistered<ImageCacheService>();
    options.imageFiles = registry.getIfRegistered<FilePickerService>();
    options.cloudImages = registry.getIfRegistered<CloudImageLibrary>();
    return options;
}

} // namespace mofan
