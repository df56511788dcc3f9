#include "ai_editing/ai_editor_entries.h"

#include "ai_editing/assistant/ai_assistant_block_builder.h"
#include "ai_editing/assistant/ai_node_attributes.h"

namespace mofan {

AiEditorEntries::AiEditorEntries(std::shared_ptr<AiNodeServiceRegistry> assistantServices)
    : assistantServices_(std::move(assistantServices))
{
}

BlockComponentBuilders AiEditorEntries::blockBuilders(EditorState&) const
{
    BlockComponentBuilders builders;
    builders[QString::fromLatin1(aiNode::kType)] = std::make_shared<AiAssistantBlockBuilder>(assistantServices_);
    return builders;
}

std::vector<SelectionMenuItem> AiEditorEntries::slashMenuItems() const
{
    return {};
}

std::vector<FloatingToolbarItem> AiEditorEntries::floatingToolbarItems() const
{
    return {};
}

} // namespace mofan
