#include "studio/views/detail/detail_parts.h"

#include "kit/theme/palettes/studio_palette.h"

#include "kit/icons/material_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kDetailBadgePadX = 8;
constexpr int kDetailBadgePadY = 4;
constexpr int kDetailBadgeRadius = 6;
constexpr int kDetailBadgeFont = 12;
constexpr int kDetailBadgeIcon = 12;

QColor detailTinted(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QFont detailBadgeFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPixelSize(kDetailBadgeFont);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

QColor detailMutedColour(const AppTheme& theme)
{
    const QColor outline = theme.colorScheme().outline;
    return outline.isValid() ? outline : theme.colorScheme().onBackground;
}

GeneralText* detailText(const QString& text, DetailTextStyle style, QWidget* parent)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = style.size;
    params.fontWeight = style.weight;
    params.maxLines = style.maxLines;
    params.overflow = GeneralText::Overflow::ellipsis;
    params.lineHeight = style.lineHeight;
    if (style.colour)
        params.colorOf = std::move(style.colour);
    else
        params.colorOf = [](const AppTheme& theme) { return theme.colorScheme().onBackground; };
    return new GeneralText(std::move(params), parent);
}

DetailCard::DetailCard(QWidget* parent, int radius) : QWidget(parent), radius_(radius) {}

void DetailCard::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

DetailBadge::DetailBadge(QString text, std::function<QColor(const AppTheme&)> colour, int icon, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), colour_(std::move(colour)), icon_(icon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor DetailBadge::colour() const
{
    return colour_(themeOf(this));
}

QSize DetailBadge::sizeHint() const
{
    const QFontMetrics metrics(detailBadgeFont(this));
    const int iconWidth = icon_ ? kDetailBadgeIcon + kDetailBadgePadY : 0;
    return {metrics.horizontalAdvance(text_) + iconWidth + 2 * kDetailBadgePadX,
            std::max(metrics.height(), kDetailBadgeIcon) + 2 * kDetailBadgePadY};
}

void DetailBadge::paintEvent(QPaintEvent*)
{
    const QColor c = colour();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(detailTinted(c, 0.2), 1));
    painter.setBrush(detailTinted(c, 0.1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDetailBadgeRadius, kDetailBadgeRadius);
    int x = kDetailBadgePadX;
    if (icon_) {
        const QImage image = materialIconImage(icon_, kDetailBadgeIcon, c, devicePixelRatioF());
        painter.drawImage(QRect(x, (height() - kDetailBadgeIcon) / 2, kDetailBadgeIcon, kDetailBadgeIcon), image);
        x += kDetailBadgeIcon + kDetailBadgePadY;
    }
    painter.setFont(detailBadgeFont(this));
    painter.setPen(c);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text_);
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
    const double radius = width() / 4.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const QImage image = materialIconImage(icon_, iconSize_, c, devicePixelRatioF());
    painter.drawImage(QRect((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_), image);
}

} // namespace mofan
