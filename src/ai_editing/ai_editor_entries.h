#pragma once
// What the AI features add to the article editor: the AI assistant block's
// builder over the app's one service registry.
#include "editor/page/document_editor_ai_entries.h"

#include <memory>

namespace mofan {

class AiNodeServiceRegistry;

class AiEditorEntries : public DocumentEditorAiEntries {
public:
    explicit AiEditorEntries(std::shared_ptr<AiNodeServiceRegistry> assistantServices);

    BlockComponentBuilders blockBuilders(EditorState& state) const override;
    std::vector<SelectionMenuItem> slashMenuItems() const override;
    std::vector<FloatingToolbarItem> floatingToolbarItems() const override;

private:
    std::shared_ptr<AiNodeServiceRegistry> assistantServices_;
};

} // namespace mofan
