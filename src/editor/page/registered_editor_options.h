#pragma once
// The article editor's options from what a run registered, built in this one
// place for every page that shows the editor: the user's key bindings, the AI
// entries, the image cache, the file picker and the cloud image library, each
// left out when the run has not registered it.
#include "editor/page/document_editor_page.h"

#include <memory>

namespace mofan {

class DocumentAppearanceCubit;
class ServiceRegistry;

DocumentEditorPageOptions registeredEditorOptions(ServiceRegistry& registry,
                                                  std::shared_ptr<DocumentAppearanceCubit> appearance);

} // namespace mofan
