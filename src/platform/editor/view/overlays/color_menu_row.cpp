/*
 * Paints a menu row from left to right: hover box, swatch, label, check mark. Everything is drawn
 * by hand in paintEvent from values fixed at construction, with colours read from the theme on
 * each paint. The width left for the label follows the widget's real width, so a stretched row
 * shows more text.
 */
#include "platform/editor/view/overlays/color_menu_row.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>

namespace mofan {

namespace {

constexpr int kRowHeight = 32;
constexpr int kRowWidth = 200;
constexpr int kInset = spaceStep::kSm;
constexpr int kSwatch = 16;
constexpr int kColorMenuRowGap = spaceStep::kSmMd;
constexpr int kCheck = 12;
constexpr int kFontSize = typeStep::kBody;

} // namespace

ColorMenuRow::ColorMenuRow(std::optional<QColor> color, QString label, bool selected, QWidget* parent)
    : OverlayRow(kRowHeight, parent), color_(color), label_(std::move(label)), selected_(selected)
{
}

QSize ColorMenuRow::sizeHint() const
{
    return {kRowWidth, kRowHeight};
}

void ColorMenuRow::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    if (isHovered())
        paintRowBox(painter, colors.hoverBG3);
    const QRectF swatch(kInset, (height() - kSwatch) / 2.0, kSwatch, kSwatch);
    if (color_) {
        painter.setPen(QPen(colors.divider, 1));
        painter.setBrush(*color_);
        // The pen is centred on the outline, so half a pixel of inset keeps the 1 wide ring inside
        // the swatch.
        painter.drawEllipse(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.setPen(QPen(colors.icon, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(swatch.adjusted(1, 1, -1, -1));
        // In a 16 wide swatch the stroke runs from (3, 13) to (13, 3), ending about on the ring of
        // radius 7.
        painter.drawLine(swatch.bottomLeft() + QPointF(3, -3), swatch.topRight() + QPointF(-3, 3));
    }
    QFont font = this->font();
    font.setPixelSize(kFontSize);
    painter.setFont(font);
    painter.setPen(colors.text);
    const int left = kInset + kSwatch + kColorMenuRowGap;
    // The check's room is kept free on unselected rows too, so labels are cut at the same place in
    // every row.
    const int right = width() - kInset - kCheck - kColorMenuRowGap;
    painter.drawText(QRect(left, 0, right - left, height()), Qt::AlignVCenter | Qt::AlignLeading,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, right - left));
    if (selected_) {
        const QPointF origin(width() - kInset - kCheck, (height() - kCheck) / 2.0);
        painter.setPen(QPen(themeOf(this).colorScheme().primary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // With a check of 12 the corners are (1, 6.6), (4.8, 10) and (11, 2).
        const QPointF points[3] = {origin + QPointF(1, kCheck * 0.55), origin + QPointF(kCheck * 0.4, kCheck - 2),
                                   origin + QPointF(kCheck - 1, 2)};
        painter.drawPolyline(points, 3);
    }
}

} // namespace mofan
