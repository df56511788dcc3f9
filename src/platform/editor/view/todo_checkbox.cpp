/*
 * Paints the box and turns a left click into a change of the node. The painted state and the
 * stored one are separate: a click writes only to the node, and the box changes its look only
 * through setChecked.
 */
#include "platform/editor/view/todo_checkbox.h"

#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/editor_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr qreal kBox = 16;
constexpr qreal kRadius = 4;
constexpr qreal kBorder = 1.5;

} // namespace

TodoCheckbox::TodoCheckbox(BlockComponent* block) : QWidget(block), block_(block)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves over the box still reach the editor (see BlockComponent).
    setMouseTracking(true);
}

void TodoCheckbox::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    update();
}

void TodoCheckbox::paintEvent(QPaintEvent*)
{
    const EditorStyle& style = block_->editor().style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the box in the widget: at a width of 24 its left edge lies at 4.
    const QRectF box(QPointF((width() - kBox) / 2, (height() - kBox) / 2), QSizeF(kBox, kBox));
    QPainterPath shape;
    if (checked_) {
        shape.addRoundedRect(box, kRadius, kRadius);
        painter.fillPath(shape, style.checkboxColor);
        QPen tick(style.checkmarkColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        const QPointF points[] = {box.topLeft() + QPointF(4, 8.5), box.topLeft() + QPointF(7, 11.5),
                                  box.topLeft() + QPointF(12, 5)};
        painter.drawPolyline(points, 3);
    } else {
        // A pen straddles its path, so the path moves in by half the border (0.75) and the outline
        // stays within the 16 unit box.
        const QRectF inner = box.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);
        shape.addRoundedRect(inner, kRadius, kRadius);
        painter.setPen(QPen(style.textColor, kBorder));
        painter.drawPath(shape);
    }
}

void TodoCheckbox::mousePressEvent(QMouseEvent* event)
{
    EditorState& state = block_->editor().state();
    // An ignored press travels on to the parent widget.
    if (event->button() != Qt::LeftButton || !state.editable()) {
        event->ignore();
        return;
    }
    event->accept();
    const Node& node = block_->node();
    const Json& checked = node.attribute("checked");
    // A missing or non-boolean value counts as unchecked, so the first click writes true. The node
    // is asked, not checked_, which may lag behind it.
    const bool now = checked.is_boolean() && checked.get<bool>();
    Transaction transaction;
    transaction.updateNode(node, Json{{"checked", !now}});
    state.apply(std::move(transaction));
}

} // namespace mofan
