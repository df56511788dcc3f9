#pragma once
// A picture at a network address in a box: a centred spinner while it
// loads, then the picture covering the box (or as wide as the box, the box as
// high as the picture wants), or the error picture when it cannot be had. It
// can grow to 1.05 about its centre (200 ms) while the pointer is over it,
// carry a mark centred over it (a play icon) and a frame of its own, and, in
// a large view, be zoomed with the wheel and dragged about while zoomed in. A
// click that is no drag runs its action.
#include "kit/hover/tap_area.h"

#include <QColor>
#include <QImage>
#include <QPointF>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class ClockAnimation;
class LoadingSpinner;

class NetworkPicture : public TapArea {
    Q_OBJECT
public:
    // Gives the picture; a null image means it could not be had.
    using Loader = std::function<QCoro::Task<QImage>()>;
    enum class Fit { cover, fitWidth };
    enum class Phase { loading, loaded, failed };

    static constexpr double kHoverScale = 1.05;
    static constexpr qint64 kHoverMs = 200;
    static constexpr double kMaxZoom = 4.0;
    static constexpr int kLoadingHeight = 200; // a width-fitted picture's box until it is known
    static inline const QString kErrorPicture = QStringLiteral("assets/images/error/21.png");

    struct Params {
        Loader load {};
        Fit fit = Fit::cover;
        // The wheel zooms (from covering the box up to kMaxZoom) and a drag moves it.
        bool zoomable = false;
        int borderWidth = 0;
        int spinnerSize = 24;
        std::function<void()> onClick {};
    };

    explicit NetworkPicture(Params params, QWidget* parent = nullptr);
    ~NetworkPicture() override;

    Phase phase() const { return phase_; }
    const QImage& image() const { return image_; }
    LoadingSpinner* spinner() const { return spinner_; }

    // Grows to kHoverScale, or back to 1.
    void setEnlarged(bool enlarged);
    // The hover scale now (1 to kHoverScale).
    double hoverScale() const;
    double zoom() const { return zoom_; }
    // Zooms to `zoom` (within 1 and kMaxZoom) keeping the point of the picture
    // under `anchor` where it is.
    void zoomTo(double zoom, QPointF anchor);
    // Takes the widget and keeps it centred over the picture.
    void setMark(QWidget* mark);
    QWidget* mark() const { return mark_; }
    void setBorderColor(QColor color);
    QColor borderColor() const { return borderColor_; }
    // Where the picture is drawn (before clipping to the box).
    QRectF pictureRect() const;

    bool hasHeightForWidth() const override { return params_.fit == Fit::fitWidth; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tap() override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> load();
    QRectF boxRect() const;
    void clampPan();
    void placeChildren();

    Params params_;
    Phase phase_ = Phase::loading;
    QImage image_;
    LoadingSpinner* spinner_ = nullptr;
    QWidget* mark_ = nullptr;
    QColor borderColor_ = Qt::transparent;
    std::unique_ptr<ClockAnimation> hover_;
    bool enlarged_ = false;
    double zoom_ = 1.0;
    QPointF pan_; // of the picture's centre from the box's centre
    std::optional<QPointF> dragFrom_;
    bool dragged_ = false;
};

} // namespace mofan
