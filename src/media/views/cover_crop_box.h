#pragma once
// The crop box of the cover editor: the frame on a black 500 × 400 area, the
// shade around a 300 × 400 box with a red outline, and the frame dragged
// along its overhang. Each resting position (200 ms after the last drag) and
// each new frame is cut into a 300 × 400 PNG handed to `onCropped`.
// Orientation, scale and offset are worked out once, for the first frame:
// all frames of one video share their size.
#include "core/clock/timer_handle.h"
#include "media/services/cover_crop.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace mofan {

class Clock;

class CoverCropBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAreaWidth = 500;
    static constexpr int kAreaHeight = 400;
    static constexpr int kCropDebounceMs = 200;

    CoverCropBox(QByteArray frameBytes, Clock& clock, std::function<void(QByteArray)> onCropped,
                 QWidget* parent = nullptr);

    // Another frame of the same video: cut again where the crop stands.
    void setFrame(QByteArray frameBytes);
    QByteArray frame() const { return frameBytes_; }
    const CoverCropLayout& layout() const { return layout_; }
    // Renders the current crop and hands it on.
    void cropCover();
    // The frame dragged by `movement` in area pixels, as a pointer would.
    void dragFrame(QPointF movement);
    // Stops the pending crop; nothing is handed on afterwards.
    void dispose();

    QSize sizeHint() const override { return {kAreaWidth, kAreaHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Clock& clock_;
    std::function<void(QByteArray)> onCropped_;
    QByteArray frameBytes_;
    QImage picture_;
    CoverCropLayout layout_;
    TimerHandle cropTimer_;
    std::optional<QPointF> dragFrom_;
    bool disposed_ = false;
};

} // namespace mofan
