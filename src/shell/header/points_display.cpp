/*
 * Shows a balance as an accent-coloured icon and whole number in a clickable box that gains a fill
 * and outline while the pointer is over it. A new balance passes through formatBalance and reaches
 * the label only when its text differs. Enter and leave events set one hover flag that the colour
 * getters and the painting read, while a palette change recolours the icon and number.
 */
#include "shell/header/points_display.h"

#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mofan {

namespace {

constexpr double kPointsDisplayCornerRadius = 6;
constexpr double kPointsDisplayBorderWidth = 1;
constexpr int kLeadGap = spaceStep::kXs;
constexpr int kPointsDisplayIconSize = 24;
constexpr int kPointsDisplayIconGap = spaceStep::k2xs;
constexpr int kTrailGap = spaceStep::kSm;
constexpr double kPointsDisplayNumberSize = typeStep::kSubtitle;
const QString kPointsDisplayAiIcon = QStringLiteral("assets/icons/24x/ai_icon.svg");

} // namespace

PointsDisplay::PointsDisplay(std::function<void()> onTap, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("pointsDisplay"));
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLeadGap, 0, kTrailGap, 0);
    row->setSpacing(kPointsDisplayIconGap);
    icon_ = new SvgIcon(kPointsDisplayAiIcon, QSize(kPointsDisplayIconSize, kPointsDisplayIconSize));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    GeneralText::Params number;
    number.text = formatBalance(0);
    number.fontSize = kPointsDisplayNumberSize;
    number.maxLines = 1;
    number_ = new GeneralText(std::move(number));
    number_->setObjectName(QStringLiteral("pointsNumber"));
    row->addWidget(number_, 0, Qt::AlignVCenter);
    // Needs icon_ and number_, so it comes after both are built.
    applyColors();
}

// Goes through an integer, so the text has no decimals and no minus before a zero: 12.5 becomes
// "13", -12.5 becomes "-13" and -0.4 becomes "0".
QString PointsDisplay::formatBalance(double balance)
{
    // NaN and the infinities have no integer to round to, so they read as 0.
    if (!std::isfinite(balance))
        return QStringLiteral("0");
    const long long whole = std::llround(balance);
    return QString::number(whole);
}

void PointsDisplay::setBalance(double balance)
{
    const QString text = formatBalance(balance);
    // An animated count passes many values that round alike, such as 12.1 and 12.4; those leave
    // the label untouched.
    if (text == number_->text())
        return;
    number_->setText(text);
}

QString PointsDisplay::shownText() const
{
    return number_->text();
}

QColor PointsDisplay::fillColor() const
{
    return hovered_ ? themeOf(this).fixedColors.hoverHighlight : themeOf(this).fixedColors.clear;
}

QColor PointsDisplay::borderColor() const
{
    return hovered_ ? themeOf(this).fixedColors.pointsAccent : themeOf(this).fixedColors.clear;
}

void PointsDisplay::applyColors()
{
    const QColor accent = themeOf(this).fixedColors.pointsAccent;
    icon_->setColor(accent);
    number_->setColor(accent);
}

void PointsDisplay::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void PointsDisplay::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void PointsDisplay::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void PointsDisplay::paintEvent(QPaintEvent*)
{
    // Without hover there is nothing to draw here, as the icon and number are child widgets.
    if (!hovered_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half of the 1-px pen falls on each side of the path, so a 0.5 inset keeps the outline inside
    // the widget. The width is a double, so the division does not drop to 0.
    const double half = kPointsDisplayBorderWidth / 2;
    box.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kPointsDisplayCornerRadius, kPointsDisplayCornerRadius);
    p.fillPath(box, fillColor());
    p.setPen(QPen(borderColor(), kPointsDisplayBorderWidth));
    p.drawPath(box);
}

} // namespace mofan
