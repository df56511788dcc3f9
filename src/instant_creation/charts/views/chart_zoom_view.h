#pragma once
// The chart dialog's large view: the card fills the view and can be zoomed
// with the wheel (0.8 to 2.5 times) and dragged about while zoomed in; its
// toolbar and pie stay live. The pointer is the hand over it.
#include <QGraphicsView>

class QGraphicsProxyWidget;

namespace mofan {

class ChartView;

class ChartZoomView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.8;
    static constexpr double kMaxScale = 2.5;
    static constexpr int kMaxCardHeight = 800;

    // Takes the card; its toasts and progress dialog go over this view's window.
    explicit ChartZoomView(ChartView* card, QWidget* parent = nullptr);

    ChartView* card() const { return card_; }
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitCard();
    void applyBackground();
    void applyPalette();

    ChartView* card_;
    QWidget* bridge_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
    double zoom_ = 1.0;
};

} // namespace mofan
