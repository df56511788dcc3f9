/*
 * Paints a rounded highlight over its block while the selection takes the block as a whole, and
 * nothing otherwise. Selection, box and colour are read from the block at each paint, so the
 * overlay keeps no copy that could go stale.
 */
#include "platform/editor/view/block_selection_overlay.h"

#include "platform/editor/view/block_component.h"
#include "platform/editor/view/editor_style.h"
#include "platform/editor/view/editor_widget.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

BlockSelectionOverlay::BlockSelectionOverlay(BlockComponent* block, qreal radius)
    : QWidget(block), block_(block), radius_(radius)
{
    // Clicks go through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BlockSelectionOverlay::paintEvent(QPaintEvent*)
{
    if (!block_->selectionPart().whole)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(block_->selectionBox(), radius_, radius_);
    painter.fillPath(shape, block_->editor().style().selectionColor);
}

} // namespace mofan
