#pragma once
// A picture from a local file, large: it opens fitted inside the view and
// zooms with the wheel (around the pointer) from there up to twice the size
// that covers the view; dragging moves a picture larger than the view. It
// fills the window but for a margin, or takes a size of its own (never more
// than that). Shown modal with showImagePreview: only its close button and
// Escape close it, a click beside it does not.
#include "kit/theme/spacing_steps.h"

#include <QCoro/QCoroTask>

#include <QFrame>
#include <QImage>
#include <QPointF>

#include <optional>

namespace mofan {

class TooltipIconButton;

class ImagePreviewDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWindowMargin = spaceStep::k4xl; // room left around it in the window
    static constexpr double kMaxCoverFactor = 2.0;

    // An empty `size` fills the window but for kWindowMargin.
    explicit ImagePreviewDialog(const QString& file, QSize size = {}, QWidget* parent = nullptr);

    bool hasPicture() const { return !image_.isNull(); }
    double scale() const { return scale_; }
    // Fitting inside the view, and twice covering it.
    double minimumScale() const;
    double maximumScale() const;
    // Zooms by the factor about a point of the view, within the range.
    void zoomBy(double factor, QPointF anchor);
    TooltipIconButton* closeButton() const { return close_; }

    // The size it was given for the window it is shown in.
    QSize sizeHint() const override { return maximumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF viewRect() const;
    QRectF pictureRect() const;
    void clampOffset();

    QImage image_;
    double scale_ = 1;
    QPointF offset_; // of the picture's centre from the view's centre
    std::optional<QPointF> dragFrom_;
    TooltipIconButton* close_ = nullptr;
};

// Shows the file over the window of `context`, at `size` when one is given;
// completes when it is closed.
QCoro::Task<> showImagePreview(QString file, QWidget* context, QSize size = {});

} // namespace mofan
