#pragma once
// Draws the "ai_assistant" blocks of an editor: each one an
// AiAssistantBlockView with 8 of room above and below, named
// "ai_assistant_" + its node id, highlighted when the block is selected
// as a whole.
#include "ai_editing/shared/ai_block_component.h"
#include "platform/editor/view/block_component_builder.h"

#include <memory>

namespace mofan {

class AiAssistantBlockView;
class AiNodeServiceRegistry;

class AiAssistantBlockBuilder : public BlockComponentBuilder {
public:
    static constexpr int kVerticalSpace = AiBlockComponent::kVerticalSpace;

    explicit AiAssistantBlockBuilder(std::shared_ptr<AiNodeServiceRegistry> registry);

    bool validate(const Node& node) const override;
    BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const override;

private:
    std::shared_ptr<AiNodeServiceRegistry> registry_;
};

class AiAssistantBlockComponent : public AiBlockComponent {
    Q_OBJECT
public:
    AiAssistantBlockComponent(const BlockComponentContext& context, std::shared_ptr<AiNodeServiceRegistry> registry,
                              QWidget* parent);

    AiAssistantBlockView* view() const { return view_; }

    void nodeChanged() override;

private:
    AiAssistantBlockView* view_ = nullptr;
};

} // namespace mofan
