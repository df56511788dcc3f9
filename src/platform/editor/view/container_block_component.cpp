/*
 * Lays out a block's children in the area its padding leaves and paints only the whole-block
 * highlight behind them. The children are made in the constructor, so they exist before the first
 * layout asks for their heights.
 */
#include "platform/editor/view/container_block_component.h"

#include <QPainter>

namespace mofan {

ContainerBlockComponent::ContainerBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : BlockComponent(context, parent)
{
    syncChildren();
}

int ContainerBlockComponent::layoutFor(int width)
{
    const QMarginsF padding = configuration().padding ? configuration().padding(node()) : QMarginsF();
    const int left = qRound(padding.left());
    // Never below 1, even when the padding is wider than the block.
    const int inner = std::max(1, width - qRound(padding.left() + padding.right()));
    const int bottom = layoutChildren(qRound(padding.top()), left, inner, 0, layoutDirection());
    return bottom + qCeil(padding.bottom());
}

void ContainerBlockComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintWholeSelection(painter);
}

} // namespace mofan
