/*
 * Draws a box of fixed height with a caption in place of a block. layoutFor works out the box and
 * the total height for a width, and paintEvent draws from the stored box, so a layout must come
 * before the first paint.
 */
#include "platform/editor/view/placeholder_block_component.h"

#include "platform/editor/view/editor_widget.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr qreal kRadius = 4;
constexpr int kLabelSizeDelta = 2;

} // namespace

PlaceholderBlockComponent::PlaceholderBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : BlockComponent(context, parent)
{
}

int PlaceholderBlockComponent::layoutFor(int width)
{
    const QMarginsF padding = configuration().padding ? configuration().padding(node()) : QMarginsF();
    // At width 100 with 10 of padding on each side the box is 80 wide; padding wider than the
    // block still leaves 1.
    box_ = QRectF(padding.left(), padding.top(), std::max<qreal>(1, width - padding.left() - padding.right()), boxHeight);
    return qCeil(padding.top() + boxHeight + padding.bottom());
}

void PlaceholderBlockComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box_, kRadius, kRadius);
    const EditorStyle& style = editor().style();
    painter.fillPath(shape, style.dividerColor);
    painter.setPen(style.placeholderColor);
    QFont font = style.baseFont(this->font());
    // A text size of 16 gives a label of 14; the floor of 1 is there because Qt rejects pixel
    // sizes of 0 or less.
    font.setPixelSize(std::max(1, qRound(style.scaledFontSize()) - kLabelSizeDelta));
    painter.setFont(font);
    painter.drawText(box_, Qt::AlignCenter, QStringLiteral("placeholder"));
    paintWholeSelection(painter);
}

} // namespace mofan
