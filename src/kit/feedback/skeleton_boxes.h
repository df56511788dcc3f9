#pragma once
// A shimmering placeholder of `count` boxes (corner radius 10) in a wrapping
// row, 8 apart both ways, from the start edge. Boxes of width kFullWidth are
// as wide as the placeholder, one a row.
#include "kit/theme/spacing_steps.h"

#include <QWidget>

namespace mofan {

class Shimmer;

class SkeletonBoxes : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = spaceStep::kSm;
    static constexpr double kRadius = 10;
    static constexpr int kFullWidth = 0;

    SkeletonBoxes(int count, int boxWidth, int boxHeight, QWidget* parent = nullptr);

    // The boxes' rectangles at a width.
    QList<QRectF> boxRects(double width) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    int count_;
    int boxWidth_;
    int boxHeight_;
    Shimmer* shimmer_ = nullptr;
};

} // namespace mofan
