#include "instant_creation/charts/views/chart_zoom_view.h"

#include "instant_creation/charts/views/chart_view.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_host.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

// One notch of the wheel (120 units) zooms by a tenth.
constexpr double kChartZoomPerNotch = 1.1;

// A widget inside the scene has no parent widget to find its theme through:
// this holder lends it the view's.
class ChartZoomThemeBridge : public QWidget, public ThemeHost {
public:
    explicit ChartZoomThemeBridge(const QWidget* source) : source_(source)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    const AppTheme& hostedTheme() const override { return themeOf(source_); }

private:
    const QWidget* source_;
};

} // namespace

ChartZoomView::ChartZoomView(ChartView* card, QWidget* parent) : QGraphicsView(parent), card_(card)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::ScrollHandDrag);
    viewport()->setCursor(Qt::PointingHandCursor);
    auto* scene = new QGraphicsScene(this);
    setScene(scene);
    card_->setFeedbackHost(this);
    bridge_ = new ChartZoomThemeBridge(this);
    bridge_->layout()->addWidget(card_);
    proxy_ = scene->addWidget(bridge_);
    applyBackground();
}

void ChartZoomView::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kMinScale, kMaxScale);
    setTransform(QTransform::fromScale(zoom_, zoom_));
}

void ChartZoomView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        setZoom(zoom_ * std::pow(kChartZoomPerNotch, notches));
    event->accept();
}

void ChartZoomView::fitCard()
{
    const QSize room = viewport()->size();
    const QSize size(room.width(), std::min(room.height(), kMaxCardHeight));
    card_->setFixedSize(size);
    bridge_->setFixedSize(size);
    applyPalette();
    proxy_->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
}

void ChartZoomView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fitCard();
}

void ChartZoomView::applyBackground()
{
    setBackgroundBrush(themeColorsOf(this).surface);
}

void ChartZoomView::applyPalette()
{
    // Down to the card, which lies outside this view's widget tree: the
    // scene hands its palette to the widgets it holds. The view's palette is
    // inherited, so every role is marked as set or the scene would keep the
    // application's.
    QPalette themed = palette();
    themed.setResolveMask(~QPalette::ResolveMask(0));
    scene()->setPalette(themed);
    bridge_->setPalette(themed);
}

void ChartZoomView::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyBackground();
        applyPalette();
    }
}

} // namespace mofan
