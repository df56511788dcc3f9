/*
 * Paints a chart card as a cached picture inside a rounded tile that swells under the pointer. The
 * card is a hidden child; picture() renders it into a pixmap on demand and paintEvent draws that
 * pixmap, so hover frames only rescale it and do not lay the chart out again. Resizing or a
 * palette change empties the cache, and the next paint fills it.
 */
#include "instant_creation/charts/views/chart_thumbnail.h"

#include "instant_creation/charts/views/chart_view.h"
#include "kit/animation/clock_animation.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

ChartThumbnail::ChartThumbnail(ChartView* card, Params params, QWidget* parent)
    : QWidget(parent), card_(card), params_(std::move(params)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    card_->setParent(this);
    card_->hide();
    hover_->setOnTick([this] { update(); });
    setCursor(Qt::PointingHandCursor);
}

// Out of line because unique_ptr needs the full ClockAnimation type, which the header only
// declares.
ChartThumbnail::~ChartThumbnail() = default;

double ChartThumbnail::scale() const
{
    return 1.0 + (kHoverScale - 1.0) * hover_->value();
}

void ChartThumbnail::setBorderColor(QColor color)
{
    borderColor_ = color;
    update();
}

QRect ChartThumbnail::cardRect() const
{
    const int inset = params_.padding + params_.borderWidth;
    return rect().adjusted(inset, inset, -inset, -inset);
}

const QPixmap& ChartThumbnail::picture()
{
    const QRect target = cardRect();
    // The pixmap counts device pixels: a 200 by 100 card at ratio 1.5 needs 300 by 150, so a move
    // to a screen of another ratio also renders afresh.
    if (picture_.isNull() || picture_.size() != target.size() * devicePixelRatioF()) {
        card_->resize(target.size());
        // Resizing a hidden widget does not lay it out at once, so the layout is run by hand
        // before rendering.
        if (card_->layout())
            card_->layout()->activate();
        picture_ = QPixmap(target.size() * devicePixelRatioF());
        picture_.setDevicePixelRatio(devicePixelRatioF());
        picture_.fill(Qt::transparent);
        card_->render(&picture_);
    }
    return picture_;
}

void ChartThumbnail::paintEvent(QPaintEvent*)
{
    const QRect target = cardRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF outer = QRectF(rect()).adjusted(params_.padding, params_.padding, -params_.padding, -params_.padding);
    if (params_.borderWidth > 0 && borderColor_.alpha() > 0) {
        QPainterPath border;
        // Filled whole and then covered by the picture, which leaves a ring. Adding the width to
        // the radius keeps both curves concentric: 16 and 3 give 19.
        border.addRoundedRect(outer, params_.cornerRadius + params_.borderWidth, params_.cornerRadius + params_.borderWidth);
        painter.fillPath(border, borderColor_);
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(target), params_.cornerRadius, params_.cornerRadius);
    // Clipped before the scaling, so the tile keeps its outline: at 1.05 a 200 wide picture spans
    // 210 and loses 5 on either side.
    painter.setClipPath(clip);
    const double s = scale();
    const QPointF centre = QRectF(target).center();
    painter.translate(centre);
    painter.scale(s, s);
    painter.translate(-centre);
    painter.drawPixmap(target.topLeft(), picture());
}

void ChartThumbnail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picture_ = QPixmap();
}

void ChartThumbnail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The size is unchanged here, so picture() would not notice by itself that the colours are
        // stale.
        picture_ = QPixmap();
        update();
    }
}

void ChartThumbnail::enterEvent(QEnterEvent*)
{
    hover_->forward();
}

void ChartThumbnail::leaveEvent(QEvent*)
{
    hover_->reverse();
}

void ChartThumbnail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && params_.onPressed)
        params_.onPressed();
}

} // namespace mofan
