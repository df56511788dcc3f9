/*
 * Connects assistant nodes to their view. The builder makes one component per build call and
 * passes it the shared registry; the component creates the view as its child and forwards later
 * node changes to it.
 */
#include "ai_editing/assistant/ai_assistant_block_builder.h"

#include "ai_editing/assistant/ai_assistant_block_view.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_widget.h"

namespace mofan {

AiAssistantBlockBuilder::AiAssistantBlockBuilder(std::shared_ptr<AiNodeServiceRegistry> registry)
    : registry_(std::move(registry))
{
}

bool AiAssistantBlockBuilder::validate(const Node& node) const
{
    return node.type() == QLatin1String(aiNode::kType);
}

BlockComponent* AiAssistantBlockBuilder::build(const BlockComponentContext& context, QWidget* parent) const
{
    return new AiAssistantBlockComponent(context, registry_, parent);
}

AiAssistantBlockComponent::AiAssistantBlockComponent(const BlockComponentContext& context,
                                                     std::shared_ptr<AiNodeServiceRegistry> registry, QWidget* parent)
    : AiBlockComponent(context, parent)
{
    setObjectName(QStringLiteral("ai_assistant_") + node().id());
    view_ = new AiAssistantBlockView(node(), editor().state(), std::move(registry), this);
    setBlockView(view_);
}

// Cheap to call often: refresh() replaces the content only when the node's flags call for another
// one, so an edit that keeps the input state leaves the prompt box in place.
void AiAssistantBlockComponent::nodeChanged()
{
    // An edit made around the service (undo, the tag's removal) shows too.
    view_->refresh();
    AiBlockComponent::nodeChanged();
}

} // namespace mofan
