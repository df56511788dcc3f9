#include "ai_editing/assistant/ai_assistant_block_builder.h"

#include "ai_editing/assistant/ai_assistant_block_view.h"
#include "ai_editing/assistant/ai_node_attributes.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/block_selection_overlay.h"
#include "platform/editor/view/editor_style.h"
#include "platform/editor/view/editor_widget.h"

#include <QEvent>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kAiBlockSelectionRadius = 8;

} // namespace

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
    : BlockComponent(context, parent)
{
    setObjectName(QStringLiteral("ai_assistant_") + node().id());
    view_ = new AiAssistantBlockView(node(), editor().state(), std::move(registry), this);
    view_->installEventFilter(this);
    view_->show();
    selectionOverlay_ = new BlockSelectionOverlay(this, kAiBlockSelectionRadius);
    selectionOverlay_->raise();
}

void AiAssistantBlockComponent::nodeChanged()
{
    // An edit made around the service (undo, the tag's removal) shows too.
    view_->refresh();
    BlockComponent::nodeChanged();
}

void AiAssistantBlockComponent::selectionChanged()
{
    BlockComponent::selectionChanged();
    selectionOverlay_->update();
}

QRectF AiAssistantBlockComponent::selectionBox() const
{
    return QRectF(0, AiAssistantBlockBuilder::kVerticalSpace, width(), viewHeight_);
}

int AiAssistantBlockComponent::layoutFor(int width)
{
    const int inner = std::max(1, width);
    viewHeight_ = view_->heightForWidth(inner);
    if (viewHeight_ < 0)
        viewHeight_ = view_->sizeHint().height();
    return AiAssistantBlockBuilder::kVerticalSpace + viewHeight_ + AiAssistantBlockBuilder::kVerticalSpace;
}

void AiAssistantBlockComponent::placeChildren()
{
    const QRect box(0, AiAssistantBlockBuilder::kVerticalSpace, width(), viewHeight_);
    if (view_->geometry() != box)
        view_->setGeometry(box);
    selectionOverlay_->setGeometry(rect());
    selectionOverlay_->raise();
}

bool AiAssistantBlockComponent::eventFilter(QObject* watched, QEvent* event)
{
    // What the block shows changed its height: the editor lays it out again.
    if (watched == view_ && event->type() == QEvent::LayoutRequest)
        invalidateLayout();
    return BlockComponent::eventFilter(watched, event);
}

} // namespace mofan
