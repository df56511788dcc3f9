/*
 * Draws a flat button by hand on top of QAbstractButton, with a label that lets the mouse through
 * to it. Enter and leave events set hovered_ and ask for a repaint, and paintEvent picks the fill
 * from that flag. The colours live in params_, so setColors changes them there and also passes the
 * text colour to the label.
 */
#include "kit/menu/text_action_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

TextActionButton::TextActionButton(Params params, QWidget* parent) : QAbstractButton(parent), params_(std::move(params))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setMinimumSize(params_.constraints.minWidth, params_.constraints.minHeight);
    setMaximumSize(params_.constraints.maxWidth, params_.constraints.maxHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params_.padding);
    row->setSpacing(0);
    label_ = new GeneralText({.text = params_.text,
                              .fontSize = params_.fontSize,
                              .color = params_.textColor,
                              .textAlign = Qt::AlignCenter,
                              .maxLines = 1,
                              .overflow = params_.overflow},
                             this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_, 0, params_.mainAxisAlignment | Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (params_.onPressed)
            params_.onPressed();
    });
}

void TextActionButton::setColors(const QColor& fill, const QColor& hover, const QColor& text)
{
    params_.fillColor = fill;
    params_.hoverColor = hover;
    params_.textColor = text;
    label_->setColor(text);
    update();
}

QSize TextActionButton::sizeHint() const
{
    // The label's size plus padding, held within the size limits: a label 50 wide with 10 of
    // padding on each side gives 70, raised to 80 if the minimum width is 80.
    const QSize content = label_->sizeHint().grownBy(params_.padding);
    return content.expandedTo(minimumSize()).boundedTo(maximumSize());
}

void TextActionButton::paintEvent(QPaintEvent*)
{
    // An invalid hover colour falls back to the fill, so the button looks the same under the
    // pointer. If the fill is invalid too, nothing is painted.
    const QColor color = hovered_ && params_.hoverColor.isValid() ? params_.hoverColor : params_.fillColor;
    if (!color.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), params_.radius, params_.radius);
    p.fillPath(path, color);
}

void TextActionButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void TextActionButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

} // namespace mofan
