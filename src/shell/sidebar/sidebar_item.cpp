#include "shell/sidebar/sidebar_item.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/text/general_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace mofan {

namespace {
constexpr double kLabelFontSize = 12;
constexpr int kLabelWeight = 400;
} // namespace

SidebarItem::SidebarItem(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params_.inset, 0, params_.inset, 0);
    row->setSpacing(0);
    for (QWidget* icon : {params_.icon, params_.darkSelectedIcon, params_.secondIcon})
        if (icon)
            row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(params_.gap);
    label_ = new GeneralText({.text = params_.label,
                              .fontSize = kLabelFontSize,
                              .fontWeight = kLabelWeight,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    label_->setObjectName(QStringLiteral("sidebarLabel"));
    label_->setMinimumWidth(0);
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    applyLook();
}

bool SidebarItem::darkSelected() const
{
    return params_.selected && themeOf(this).isDark();
}

QWidget* SidebarItem::shownIcon() const
{
    return darkSelected() && params_.darkSelectedIcon ? params_.darkSelectedIcon : params_.icon;
}

QColor SidebarItem::background() const
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    return params_.selected ? fixed.navSelected : hovered_ ? fixed.navHovered : fixed.clear;
}

void SidebarItem::applyLook()
{
    const bool tinted = darkSelected() && params_.darkSelectedIcon;
    if (params_.icon)
        params_.icon->setVisible(!tinted);
    if (params_.darkSelectedIcon)
        params_.darkSelectedIcon->setVisible(tinted);
    const AppThemeColors& colors = themeColorsOf(this);
    label_->setColor(darkSelected() ? colors.primary : colors.text);
    update();
}

void SidebarItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void SidebarItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void SidebarItem::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void SidebarItem::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    // Tapping the page that is shown does nothing.
    if (tap && !params_.selected && params_.onTap)
        params_.onTap();
}

void SidebarItem::paintEvent(QPaintEvent*)
{
    const QColor fill = background();
    if (fill.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), fill);
}

void SidebarItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

} // namespace mofan
