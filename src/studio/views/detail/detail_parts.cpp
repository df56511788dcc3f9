/*
 * Supplies the colour lookups, badge, card and icon square that the detail views are put together
 * from. The colour functions take the theme as an argument and read it afresh on each call, so a
 * caller can hold the function and not a fixed colour. The badge is measured once, when it is
 * made, while the card and the square look up their colours whenever they paint.
 */
#include "studio/views/detail/detail_parts.h"

#include "kit/theme/palettes/studio_palette.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kDetailBadgePadX = spaceStep::kSm;
constexpr int kDetailBadgePadY = spaceStep::kXs;
constexpr int kDetailBadgeRadius = 6;
constexpr int kDetailBadgeIcon = 12;
constexpr double kDetailBadgeTint = 0.1;
constexpr double kDetailBadgeBorder = 0.2;
constexpr int kDetailBadgeWeight = 500;

QColor detailTinted(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

namespace detailRole {

QColor outline(const AppTheme& theme)
{
    // A scheme without an outline yields an invalid QColor, and texts in this role then take the
    // onBackground colour.
    const QColor outline = theme.colorScheme().outline;
    return outline.isValid() ? outline : theme.colorScheme().onBackground;
}

QColor muted(const AppTheme& theme) { return StudioPalette::of(theme).muted; }

QColor primary(const AppTheme& theme) { return theme.colorScheme().primary; }

QColor accent(const AppTheme& theme) { return StudioPalette::of(theme).accent; }

QColor collaboration(const AppTheme& theme) { return StudioPalette::of(theme).collaboration; }

QColor settingsAccent(const AppTheme& theme) { return StudioPalette::of(theme).settingsAccent; }

QColor completed(const AppTheme& theme) { return StudioPalette::of(theme).completed; }

QColor created(const AppTheme& theme) { return StudioPalette::of(theme).created; }

QColor amber(const AppTheme& theme) { return StudioPalette::of(theme).amber; }

QColor red(const AppTheme& theme) { return StudioPalette::of(theme).red; }

} // namespace detailRole

TintedChip* detailBadge(const QString& text, ChipRole role, int icon, QWidget* parent)
{
    const TintedChip::Params params{
        .padding = QMargins(kDetailBadgePadX, kDetailBadgePadY, kDetailBadgePadX, kDetailBadgePadY),
        .radius = kDetailBadgeRadius,
        .opacity = kDetailBadgeTint,
        .spacing = kDetailBadgePadY,
        .role = role,
        .borderWidth = 1,
        .borderOpacity = kDetailBadgeBorder};
    TintedChip* chip = nullptr;
    if (icon) {
        // The icon takes the chip's foreground: the role's text colour.
        chip = new TintedChip(params, {materialIcon(icon, kDetailBadgeIcon), new QLabel(text)}, parent);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        chip = new TintedChip(params, text, parent);
    }
    // Has to come before the metrics below, which read the chip's font: measured earlier, the
    // fixed size would belong to another text size or weight.
    applyTextFormat(chip, {role.text, typeStep::kCaption, kDetailBadgeWeight});
    // Sized by the text's advance and one line of the font: a label's bounding
    // box is a pixel wider and a fallback font's Chinese glyphs ask for more height.
    const QFontMetrics metrics(chip->font());
    // The gap beside the icon is the vertical padding, the same value the chip was given as its
    // spacing. Changing one without the other would make the fixed width too narrow or too wide.
    const int iconWidth = icon ? kDetailBadgeIcon + kDetailBadgePadY : 0;
    chip->setFixedSize(metrics.horizontalAdvance(text) + iconWidth + 2 * kDetailBadgePadX,
                       std::max(metrics.height(), kDetailBadgeIcon) + 2 * kDetailBadgePadY);
    return chip;
}

DetailCard::DetailCard(QWidget* parent, int radius) : QWidget(parent), radius_(radius) {}

void DetailCard::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.card);
    // A one-pixel pen straddles its path, so the half-pixel inset keeps the whole border inside
    // the widget: at a width of 100 the path runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

DetailIconSquare::DetailIconSquare(int icon, int size, int iconSize, std::function<QColor(const AppTheme&)> colour,
                                   QWidget* parent, double tint)
    : QWidget(parent), icon_(icon), iconSize_(iconSize), colour_(std::move(colour)), tint_(tint)
{
    setFixedSize(size, size);
}

void DetailIconSquare::paintEvent(QPaintEvent*)
{
    const QColor c = colour_(themeOf(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(detailTinted(c, tint_));
    // A quarter of the side: a 26-pixel square gets 6.5-pixel corners, and a 14-pixel icon in it
    // starts at (26 - 14) / 2 = 6.
    const double radius = width() / 4.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    // Rendered for the screen's pixel ratio but drawn into a rectangle of logical pixels, so the
    // icon stays sharp on a high-density screen.
    const QImage image = materialIconImage(icon_, iconSize_, c, devicePixelRatioF());
    painter.drawImage(QRect((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_), image);
}

} // namespace mofan
