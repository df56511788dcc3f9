/*
 * Connects image generator nodes to their widgets: the builder accepts a node by its type and
 * makes a component, which wraps an AiImageGeneratorBlockView. The builder shares one registry
 * with all the components it makes, and each view gets its service from there.
 */
#include "ai_editing/image/ai_image_block_builder.h"

#include "ai_editing/image/ai_image_block_view.h"
#include "ai_editing/image/ai_image_node.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_widget.h"

namespace mofan {

AiImageGeneratorBlockBuilder::AiImageGeneratorBlockBuilder(std::shared_ptr<AiImageServiceRegistry> registry)
    : registry_(std::move(registry))
{
}

bool AiImageGeneratorBlockBuilder::validate(const Node& node) const
{
    return node.type() == QLatin1String(aiImageNode::kType);
}

BlockComponent* AiImageGeneratorBlockBuilder::build(const BlockComponentContext& context, QWidget* parent) const
{
    return new AiImageGeneratorBlockComponent(context, registry_, parent);
}

AiImageGeneratorBlockComponent::AiImageGeneratorBlockComponent(const BlockComponentContext& context,
                                                               std::shared_ptr<AiImageServiceRegistry> registry,
                                                               QWidget* parent)
    : AiBlockComponent(context, parent)
{
    setObjectName(node().id());
    view_ = new AiImageGeneratorBlockView(node(), editor().state(), std::move(registry), this);
    setBlockView(view_);
}

// The view picks its content for the changed node before the base class does its own update, so
// that update already finds the new content in place.
void AiImageGeneratorBlockComponent::nodeChanged()
{
    view_->refresh();
    AiBlockComponent::nodeChanged();
}

} // namespace mofan
