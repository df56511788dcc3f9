/*
 * Paints a clickable pill with a label and an icon over a diagonal gradient, adds a drop shadow,
 * and passes clicks to the callback it was given. Label, icon and shadow hold colours of their
 * own, which applyColors refreshes on a palette change, while the gradient's colours are read from
 * the theme at each paint.
 */
#include "shell/header/update_badge.h"

#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr QMargins kPadding(spaceStep::kSm, spaceStep::kXsMinus, spaceStep::kSm, spaceStep::kXsMinus);
constexpr double kUpdateBadgeCornerRadius = 8;
constexpr double kUpdateBadgeTextSize = typeStep::kBodySmall;
constexpr int kUpdateBadgeIconGap = spaceStep::kXs;
constexpr int kUpdateBadgeIconSize = 20;
constexpr QPointF kShadowOffset(2, 2);
constexpr double kUpdateBadgeShadowBlur = 4;
const QString kDownloadIcon = QStringLiteral("assets/icons/24x/sidebar-cloud-download.svg");

} // namespace

UpdateBadge::UpdateBadge(std::function<void()> onTap, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("updateBadge"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // An empty callback is allowed; the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding);
    row->setSpacing(kUpdateBadgeIconGap);
    GeneralText::Params text;
    text.text = kText;
    text.fontSize = kUpdateBadgeTextSize;
    text.maxLines = 1;
    label_ = new GeneralText(std::move(text));
    row->addWidget(label_, 0, Qt::AlignVCenter);
    icon_ = new SvgIcon(kDownloadIcon, QSize(kUpdateBadgeIconSize, kUpdateBadgeIconSize));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(kShadowOffset);
    shadow->setBlurRadius(kUpdateBadgeShadowBlur);
    // The widget takes ownership of the effect. applyColors fetches it back through
    // graphicsEffect(), so it has to be installed before the call below.
    setGraphicsEffect(shadow);
    applyColors();
}

void UpdateBadge::applyColors()
{
    const FixedColors& colors = themeOf(this).fixedColors;
    label_->setColor(colors.badgeText);
    icon_->setColor(colors.badgeText);
    // The cast is unchecked and relies on the constructor's drop shadow still being the installed
    // effect; another kind of effect, or none, would break it.
    static_cast<QGraphicsDropShadowEffect*>(graphicsEffect())->setColor(colors.updateBadgeShadow);
}

void UpdateBadge::paintEvent(QPaintEvent*)
{
    const FixedColors& colors = themeOf(this).fixedColors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The axis follows the current rectangle, so the two end colours stay at opposite corners
    // whatever width the layout gives the badge.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, colors.updateBadgeStart);
    gradient.setColorAt(1, colors.updateBadgeEnd);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), kUpdateBadgeCornerRadius, kUpdateBadgeCornerRadius);
    p.fillPath(pill, gradient);
}

void UpdateBadge::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

} // namespace mofan
