#pragma once
// The geometry of cutting a 3:4 portrait cover out of a video frame: the frame
// is drawn so that it covers the 300 × 400 box in one direction and overhangs
// it in the other, the user drags it along the overhang, and the part under
// the box becomes a 300 × 400 PNG.
#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QImage;

namespace mofan {

inline constexpr double kCoverBoxWidth = 300;
inline constexpr double kCoverBoxHeight = 400;

struct CoverCropLayout {
    QSize frameSize;
    // Taller than wide; a square frame counts as landscape.
    bool portrait = false;
    // Frame pixels per displayed pixel.
    double rate = 1.0;
    QSizeF displaySize;
    // Where the frame's top-left corner sits in the crop area.
    QPointF pictureOffset;
    double areaWidth = 0;
    // The crop's left and top edge in frame pixels.
    double cropX = 0;
    double cropY = 0;

    // The frame centred on the box in an area `areaWidth` wide (400 high).
    static CoverCropLayout prepare(QSize frameSize, double areaWidth);

    // Moves the frame along its overhang by the drag movement when it stays
    // within the box's edges (a landscape frame may pass them by 1 pixel, a
    // portrait one keeps 1 pixel inside), then works out the crop again from
    // where the frame is. True when the frame moved.
    bool drag(QPointF movement);

    // The part of the frame under the box, in frame pixels.
    QRectF sourceRect() const;
};

// The part of `frame` under the box drawn at 300 × 400 and encoded as PNG.
QByteArray cropCoverImage(const QImage& frame, const CoverCropLayout& layout);

} // namespace mofan
