/*
 * Supplies the document editor's AI extensions by delegating: block builders, toolbar items and
 * new image nodes all come from other modules. The only state is the two shared registries, which
 * are handed on to the builders when the editor asks for them.
 */
#include "ai_editing/ai_editor_entries.h"

#include "ai_editing/assistant/ai_assistant_block_builder.h"
#include "ai_editing/floating_ai_entries.h"
#include "ai_editing/image/ai_image_block_builder.h"
#include "ai_editing/image/ai_image_engine.h"
#include "ai_editing/image/ai_image_node.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/node.h"

namespace mofan {

AiEditorEntries::AiEditorEntries(std::shared_ptr<AiNodeServiceRegistry> assistantServices,
                                 std::shared_ptr<AiImageServiceRegistry> imageServices)
    : assistantServices_(std::move(assistantServices)), imageServices_(std::move(imageServices))
{
}

BlockComponentBuilders AiEditorEntries::blockBuilders(EditorState&) const
{
    BlockComponentBuilders builders;
    builders[QString::fromLatin1(aiNode::kType)] = std::make_shared<AiAssistantBlockBuilder>(assistantServices_);
    // With a null image registry the map gets no entry under the image type and holds the
    // assistant builder alone.
    if (imageServices_)
        builders[QString::fromLatin1(aiImageNode::kType)] =
            std::make_shared<AiImageGeneratorBlockBuilder>(imageServices_);
    return builders;
}

std::vector<FloatingToolbarItem> AiEditorEntries::floatingToolbarItems() const
{
    return floatingAiToolbarItems();
}

std::unique_ptr<Node> AiEditorEntries::createAiImageBlock(const QString& prompt, const Json* selectionBackup) const
{
    // Callers choose the prompt and the backup only; the resolution of a new block comes from
    // initialImageResolution().
    return createAiImageGeneratorNode(prompt, initialImageResolution(), selectionBackup);
}

} // namespace mofan
