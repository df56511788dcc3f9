/*
 * Enter and leave events keep hovered_, the owner sets highlightEnabled_, and the rounded fill is
 * painted only while both hold.
 */
#include "kit/hover/hover_highlight_box.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kCornerRadius = 4;
} // namespace

HoverHighlightBox::HoverHighlightBox(QWidget* child, int width, int height, QMargins padding, QWidget* parent)
    : QWidget(parent)
{
    // The size includes the padding: a box 24 px wide with 4 px on either side leaves 16 px for
    // the child.
    setFixedSize(width, height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    if (child)
        layout->addWidget(child);
}

QColor HoverHighlightBox::highlightColor() const
{
    return themeOf(this).fixedColors.hoverHighlight;
}

void HoverHighlightBox::setHighlightEnabled(bool enabled)
{
    if (highlightEnabled_ == enabled)
        return;
    highlightEnabled_ = enabled;
    update();
}

void HoverHighlightBox::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Kept even while the highlight is off, so turning it on under the pointer lights the box at
    // once.
    hovered_ = true;
    update();
}

void HoverHighlightBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void HoverHighlightBox::paintEvent(QPaintEvent*)
{
    if (!isHighlighted())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    p.fillPath(path, highlightColor());
}

} // namespace mofan
