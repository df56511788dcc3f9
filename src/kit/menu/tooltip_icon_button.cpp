/*
 * Wraps a flat clickable button in a tooltip, with a HoverBox around the icon inside the button.
 * The constructor builds these and ends with applyTheme, which needs both hover_ and button_ to
 * exist. applyTheme prefers the caller's colours to the theme's and hands them on as a HoverStyle
 * and as the button's palette. It runs again after setIconColors and on a palette change.
 */
#include "kit/menu/tooltip_icon_button.h"

#include "kit/hover/hover_box.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kTooltipIconButtonCornerRadius = 6;

// A flat rounded button (no side) with a fill and a hover colour.
class FlatButton : public QAbstractButton {
public:
    FlatButton(QColor fill, QColor hover) : fill_(fill), hover_(hover)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The hover colour replaces the fill instead of lying over it; when it is invalid the fill
        // stays.
        const QColor color = hovered_ && hover_.isValid() ? hover_ : fill_;
        if (!color.isValid())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kTooltipIconButtonCornerRadius, kTooltipIconButtonCornerRadius);
        p.fillPath(path, color);
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        hovered_ = false;
        update();
    }

private:
    QColor fill_;
    QColor hover_;
    bool hovered_ = false;
};

} // namespace

TooltipIconButton::TooltipIconButton(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    // Without a height the button is square: a width of 32 gives 32 x 32.
    const int height = params_.height.value_or(params_.width);
    setFixedSize(params_.width, height);

    auto* button = new FlatButton(params_.fillColor, params_.hoverColor);
    button_ = button;
    auto* buttonLayout = new QVBoxLayout(button);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    auto* iconBox = new QWidget;
    auto* iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    if (params_.icon) {
        iconLayout->addWidget(params_.icon, 0, Qt::AlignCenter);
        params_.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    hover_ = new HoverBox({.child = iconBox, .isSelected = params_.isSelected});
    // Unlike the icon, the HoverBox itself must receive mouse events.
    hover_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    buttonLayout->addWidget(hover_);
    QObject::connect(button, &QAbstractButton::clicked, this, [this] {
        if (params_.onPressed)
            params_.onPressed();
    });

    // The button is not added to the layout below; it is handed to the tooltip, which is.
    tooltip_ = new HoverTooltip(params_.tooltip, button, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tooltip_);
    applyTheme();
}

void TooltipIconButton::refresh()
{
    hover_->rebuild();
}

void TooltipIconButton::setIconColors(QColor iconColor, QColor hoverIconColor)
{
    params_.iconColor = std::move(iconColor);
    params_.hoverIconColor = std::move(hoverIconColor);
    applyTheme();
}

void TooltipIconButton::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    const QColor iconColor = params_.iconColor.isValid() ? params_.iconColor : theme.iconColor;
    HoverStyle style;
    style.hoverColor = params_.hoverColor.isValid() ? params_.hoverColor : theme.fixedColors.clear;
    // Falls back to the icon colour resolved above, so a caller who gives only iconColor keeps
    // that colour under the pointer.
    style.foregroundColor = params_.hoverIconColor.isValid() ? params_.hoverIconColor : iconColor;
    style.borderRadius = kTooltipIconButtonCornerRadius;
    hover_->setStyle(style);
    QPalette pal = button_->palette();
    // Widgets inside the button inherit this role unless they set their own, which carries the
    // normal icon colour down to them.
    pal.setColor(QPalette::WindowText, iconColor);
    button_->setPalette(pal);
}

void TooltipIconButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // applyTheme sets the palette of button_, not of this widget, so it does not set off this
    // handler again.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
