#pragma once
// What the AI features add to the article editor: the builders of the AI
// assistant block and of the AI image block, each over the app's one service
// registry of its kind, the AI items of the floating toolbar, and the image
// blocks the editor's own entries insert.
#include "editor/ai/document_editor_ai_entries.h"

#include <memory>

namespace mofan {

class AiImageServiceRegistry;
class AiNodeServiceRegistry;

class AiEditorEntries : public DocumentEditorAiEntries {
public:
    // Without image services the image blocks keep the editor's own drawing.
    explicit AiEditorEntries(std::shared_ptr<AiNodeServiceRegistry> assistantServices,
                             std::shared_ptr<AiImageServiceRegistry> imageServices = nullptr);

    BlockComponentBuilders blockBuilders(EditorState& state) const override;
    std::vector<FloatingToolbarItem> floatingToolbarItems() const override;
    std::unique_ptr<Node> createAiImageBlock(const QString& prompt, const Json* selectionBackup) const override;

private:
    std::shared_ptr<AiNodeServiceRegistry> assistantServices_;
    std::shared_ptr<AiImageServiceRegistry> imageServices_;
};

} // namespace mofan
