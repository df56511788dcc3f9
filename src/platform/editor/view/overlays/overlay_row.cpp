#include "platform/editor/view/overlays/overlay_row.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr qreal kOverlayRowRadius = 4;

} // namespace

OverlayRow::OverlayRow(int height, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
}

void OverlayRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
    if (onHover)
        onHover();
}

void OverlayRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void OverlayRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (onChoose)
        onChoose();
}

void OverlayRow::paintRowBox(QPainter& painter, const QColor& color) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kOverlayRowRadius, kOverlayRowRadius);
    painter.fillPath(path, color);
}

} // namespace mofan
