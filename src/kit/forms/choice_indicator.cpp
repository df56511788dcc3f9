/*
 * Draws a checkable button of fixed size as either a ring with a dot or a box with a tick. The
 * base class keeps the checked state; paintEvent reads it afresh together with the theme, so no
 * colour is stored. The radio and the unchecked box return early, which leaves the filled box with
 * its tick as the last case.
 */
#include "kit/forms/choice_indicator.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {
constexpr double kBorderWidth = 2;
constexpr double kCheckBoxRadius = 2;
constexpr double kRadioDotInset = 4.5;
constexpr double kCheckStroke = 2;
} // namespace

ChoiceIndicator::ChoiceIndicator(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind)
{
    setCheckable(true);
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
}

QSize ChoiceIndicator::sizeHint() const
{
    return QSize(kSize, kSize);
}

void ChoiceIndicator::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    const QColor accent = isChecked() ? scheme.primary : scheme.outline;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = kBorderWidth / 2;
    // A stroke is centred on its path, so the path moves in by half the pen: 18 becomes 16, and
    // the 2 px border ends at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    if (kind_ == Kind::radio) {
        p.setPen(QPen(accent, kBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            // The dot is 18 - 2 * 4.5 = 9 across.
            p.drawEllipse(QRectF(rect()).adjusted(kRadioDotInset, kRadioDotInset, -kRadioDotInset, -kRadioDotInset));
        }
        return;
    }
    if (!isChecked()) {
        p.setPen(QPen(accent, kBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, kCheckBoxRadius, kCheckBoxRadius);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // Without a stroke the fill takes the full rect, matching the outer size of the outlined box.
    p.drawRoundedRect(QRectF(rect()), kCheckBoxRadius, kCheckBoxRadius);
    QPainterPath tick;
    tick.moveTo(width() * 0.22, height() * 0.52);
    tick.lineTo(width() * 0.42, height() * 0.72);
    tick.lineTo(width() * 0.78, height() * 0.32);
    p.setPen(QPen(scheme.onPrimary, kCheckStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

} // namespace mofan
