/*
 * Builds text labels whose colour is a function of the theme rather than a fixed value, and paints
 * the round icon badge. The capability builders cut their text only when a line limit is given.
 */
#include "studio/views/studio_text.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

GeneralText* studioText(const QString& text, double size, int weight, QColor StudioPalette::*role, QWidget* parent,
                        int maxLines, Qt::Alignment align, std::optional<double> lineHeight, double opacity)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    params.fontWeight = weight;
    params.maxLines = maxLines;
    params.textAlign = align;
    params.lineHeight = lineHeight;
    params.overflow = GeneralText::Overflow::ellipsis;
    // The role points to a palette member and is looked up in whichever theme is passed in.
    // Opacity multiplies the colour's own alpha: 0.5 on an alpha of 0.8 gives 0.4.
    params.colorOf = [role, opacity](const AppTheme& theme) {
        QColor colour = StudioPalette::of(theme).*role;
        colour.setAlphaF(float(colour.alphaF() * opacity));
        return colour;
    };
    return new GeneralText(std::move(params), parent);
}

GeneralText* capabilityText(const QString& text, int size, int weight, bool secondary, int maxLines,
                            Qt::Alignment align)
{
    GeneralText::Params params{.text = text,
                               .fontSize = size,
                               .fontWeight = weight,
                               .textAlign = align,
                               .colorOf = [secondary](const AppTheme& t) {
                                   const StudioPalette p = StudioPalette::of(t);
                                   return secondary ? p.secondaryText : p.text;
                               }};
    // Zero means no limit, so GeneralText's own line and overflow settings stay in force.
    if (maxLines > 0) {
        params.maxLines = maxLines;
        params.overflow = GeneralText::Overflow::ellipsis;
    }
    // Made without a parent: the caller has to put it in a layout or widget that takes ownership.
    auto* label = new GeneralText(std::move(params));
    // Ignoring the text's natural width lets a layout make the label narrower than its text, so
    // that long text is cut instead of widening the row.
    if (maxLines > 0)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

GeneralText* centredCapabilityText(const QString& text, int size, int weight, bool secondary)
{
    return capabilityText(text, size, weight, secondary, 0, Qt::AlignHCenter);
}

StudioIconBadge::StudioIconBadge(int size, int icon, Fill fill, QWidget* parent) : QWidget(parent), fill_(std::move(fill))
{
    setFixedSize(size, size);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The icon's colour is fixed here; only the circle follows the theme at each paint.
    layout->addWidget(materialIcon(icon, size / 2, StudioPalette::of(this).onAccent, this), 0, Qt::AlignCenter);
}

void StudioIconBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // An empty fill function gives a brush that paints nothing.
    p.setBrush(fill_ ? fill_(this) : QBrush());
    p.drawEllipse(QRectF(rect()));
}

} // namespace mofan
