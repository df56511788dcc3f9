/*
 * Lays out and paints a thin rule centred in a fixed band. The layout stores the rule's rectangle
 * and painting reads it, so a layout has to come before the first useful paint.
 */
#include "platform/editor/view/divider_block_component.h"

#include "platform/editor/view/editor_widget.h"

#include <QPainter>

namespace mofan {

namespace {

constexpr qreal kAreaHeight = 10;
constexpr qreal kLineHeight = 1;

} // namespace

DividerBlockComponent::DividerBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : BlockComponent(context, parent)
{
}

int DividerBlockComponent::layoutFor(int width)
{
    const QMarginsF padding = configuration().padding ? configuration().padding(node()) : QMarginsF();
    const qreal lineWidth = std::max<qreal>(1, width - padding.left() - padding.right());
    // With 5 of padding above and below, the rule starts at 5 + (10 - 1) / 2 = 9.5 and the block
    // is 20 high.
    line_ = QRectF(padding.left(), padding.top() + (kAreaHeight - kLineHeight) / 2, lineWidth, kLineHeight);
    return qCeil(padding.top() + kAreaHeight + padding.bottom());
}

void DividerBlockComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintWholeSelection(painter);
    painter.fillRect(line_, editor().style().dividerColor);
}

} // namespace mofan
