/*
 * Lays equal boxes out in wrapping rows and lets a single Shimmer child paint them as one path, so
 * one light band crosses the whole group. Painting and heightForWidth both take their geometry
 * from boxRects, which keeps the reported height in line with what is drawn.
 */
#include "kit/feedback/skeleton_boxes.h"

#include "kit/feedback/shimmer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QPainterPath>

namespace mofan {

SkeletonBoxes::SkeletonBoxes(int count, int boxWidth, int boxHeight, QWidget* parent)
    : QWidget(parent), count_(count), boxWidth_(boxWidth), boxHeight_(boxHeight)
{
    shimmer_ = new Shimmer(QColor(), QColor(),
                           [this](const QSizeF& size) {
                               QPainterPath path;
                               for (const QRectF& box : boxRects(size.width()))
                                   path.addRoundedRect(box, kRadius, kRadius);
                               return path;
                           },
                           this);
    // Has to follow the creation of the Shimmer, which starts with invalid colours and is
    // dereferenced here.
    updateColors();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QRectF> SkeletonBoxes::boxRects(double width) const
{
    QList<QRectF> boxes;
    const double boxWidth = boxWidth_ == kFullWidth ? width : boxWidth_;
    double x = 0;
    double y = 0;
    for (int i = 0; i < count_; ++i) {
        // The x > 0 test keeps a box wider than the row from wrapping before anything is placed.
        // With 100-wide boxes 8 apart at width 210, the second ends at 208 and fits; the third
        // would end at 316 and starts a new row.
        if (x > 0 && x + boxWidth > width) {
            x = 0;
            y += boxHeight_ + kSpacing;
        }
        boxes << QRectF(x, y, boxWidth, boxHeight_);
        x += boxWidth + kSpacing;
    }
    return boxes;
}

QSize SkeletonBoxes::sizeHint() const
{
    // The hint is a single unwrapped row; the zero check avoids a negative gap.
    const int width = count_ > 0 ? count_ * boxWidth_ + (count_ - 1) * kSpacing : 0;
    return QSize(width, count_ > 0 ? boxHeight_ : 0);
}

int SkeletonBoxes::heightForWidth(int width) const
{
    const auto boxes = boxRects(width);
    // The last box is always in the lowest row, so its bottom edge is the total height.
    return boxes.isEmpty() ? 0 : int(boxes.last().bottom());
}

void SkeletonBoxes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    shimmer_->setGeometry(rect());
}

void SkeletonBoxes::updateColors()
{
    const FixedColors& colors = themeOf(this).fixedColors;
    shimmer_->setColors(colors.skeletonBase, colors.skeletonHighlight);
}

void SkeletonBoxes::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

} // namespace mofan
