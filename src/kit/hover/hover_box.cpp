/*
 * Two things light the box: hovered_, kept from the pointer events, and the isSelected callback,
 * asked afresh at each use. Changes of the flag, the style or the callback end in refresh(), which
 * fits the margins, the content and its text colours to the state; paintEvent() then draws the
 * highlight behind them. The callback sends no signal, so an owner whose selection changed must
 * call rebuild().
 */
#include "kit/hover/hover_box.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

HoverBox::HoverBox(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setAttribute(Qt::WA_Hover, false);
    setCursor(params_.cursor);
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(0);
    if (params_.child) {
        content_ = params_.child;
        layout_->addWidget(content_);
    }
    refresh();
}

HoverStyle HoverBox::resolvedStyle() const
{
    // Works on a copy, so the theme's colours are not stored in params_ and a later call picks up
    // a changed theme.
    HoverStyle style = params_.style.value_or(HoverStyle{});
    const ColorScheme scheme = themeOf(this).colorScheme();
    if (!style.hoverColor.isValid())
        style.hoverColor = scheme.secondary;
    if (!style.foregroundColor.isValid())
        style.foregroundColor = scheme.onSurface;
    return style;
}

bool HoverBox::isHighlighted() const
{
    if (hovered_)
        return true;
    return params_.isSelected && params_.isSelected();
}

void HoverBox::rebuild()
{
    if (params_.resetHoverOnUpdate)
        hovered_ = false;
    refresh();
}

void HoverBox::setStyle(std::optional<HoverStyle> style)
{
    params_.style = std::move(style);
    rebuild();
}

void HoverBox::setIsSelected(std::function<bool()> isSelected)
{
    params_.isSelected = std::move(isSelected);
    rebuild();
}

void HoverBox::setHovered(bool hovered)
{
    // Mouse moves come through here as well; without this check each would run the builder again.
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    refresh();
}

void HoverBox::refresh()
{
    const HoverStyle style = resolvedStyle();
    const bool highlighted = isHighlighted();
    layout_->setContentsMargins(highlighted ? style.contentMargin : QMargins());
    // The builder runs at every refresh and is given the hovered flag alone, not the selection. It
    // may hand back the widget already shown; a different one replaces it, and the old one is
    // deleted once control is back in the event loop.
    if (!params_.child && params_.builder) {
        QWidget* next = params_.builder(hovered_);
        if (next != content_) {
            if (content_)
                content_->deleteLater();
            content_ = next;
            if (content_)
                layout_->addWidget(content_);
        }
    }
    // Done after the swap so that new content gets the colours too.
    if (content_) {
        if (highlighted) {
            QPalette pal;
            pal.setColor(QPalette::WindowText, style.foregroundColor);
            pal.setColor(QPalette::Text, style.foregroundColor);
            pal.setColor(QPalette::ButtonText, style.foregroundColor);
            content_->setPalette(pal);
        } else {
            content_->setPalette(QPalette()); // back to what it inherits
        }
    }
    update();
}

void HoverBox::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void HoverBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void HoverBox::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Lights the box again after rebuild() dropped the hover with the pointer still inside, where
    // no new enter event comes.
    setHovered(true);
}

void HoverBox::paintEvent(QPaintEvent*)
{
    if (!isHighlighted())
        return;
    const HoverStyle style = resolvedStyle();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), style.borderRadius, style.borderRadius);
    p.fillPath(path, style.hoverColor);
}

void HoverBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace mofan
