#pragma once
// Draws the "ai_image_generator" blocks of an editor: each one an
// AiImageGeneratorBlockView with 8 of room above and below, named after its
// node id, highlighted when the block is selected as a whole.
#include "ai_editing/shared/ai_block_component.h"
#include "platform/editor/view/block_component_builder.h"

#include <memory>

namespace mofan {

class AiImageGeneratorBlockView;
class AiImageServiceRegistry;

class AiImageGeneratorBlockBuilder : public BlockComponentBuilder {
public:
    explicit AiImageGeneratorBlockBuilder(std::shared_ptr<AiImageServiceRegistry> registry);

    bool validate(const Node& node) const override;
    BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const override;

private:
    std::shared_ptr<AiImageServiceRegistry> registry_;
};

class AiImageGeneratorBlockComponent : public AiBlockComponent {
    Q_OBJECT
public:
    AiImageGeneratorBlockComponent(const BlockComponentContext& context,
                                   std::shared_ptr<AiImageServiceRegistry> registry, QWidget* parent);

    AiImageGeneratorBlockView* view() const { return view_; }

    // Every edit of the block (the service's, undo) picks its view anew.
    void nodeChanged() override;

private:
    AiImageGeneratorBlockView* view_ = nullptr;
};

} // namespace mofan
