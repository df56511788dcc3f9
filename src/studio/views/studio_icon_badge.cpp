/*
 * Draws a circle behind a centred icon half the badge's size. The circle's brush is asked for at
 * each paint, while the icon's colour is taken once, at construction.
 */
#include "studio/views/studio_icon_badge.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/palettes/studio_palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

StudioIconBadge::StudioIconBadge(int size, int icon, Fill fill, QWidget* parent) : QWidget(parent), fill_(std::move(fill))
{
    setFixedSize(size, size);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(materialIcon(icon, size / 2, StudioPalette::of(this).onAccent, this), 0, Qt::AlignCenter);
}

void StudioIconBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Without a fill function the default brush paints nothing, which leaves the icon alone.
    p.setBrush(fill_ ? fill_(this) : QBrush());
    p.drawEllipse(QRectF(rect()));
}

} // namespace mofan
