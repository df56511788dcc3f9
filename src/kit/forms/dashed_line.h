#pragma once
// A horizontal dashed line as wide as its parent: floor(width / 8) dashes of
// 5 x 1, spread with equal gaps from the left edge to the right edge.
#include <QColor>
#include <QList>
#include <QWidget>

namespace mofan {

class DashedLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDashWidth = 5;
    static constexpr double kDashHeight = 1;
    static constexpr double kDashPitch = 8; // width taken per dash

    // Invalid: the theme's divider colour.
    explicit DashedLine(QColor color = {}, QWidget* parent = nullptr);

    // The left edges of the dashes at a width.
    static QList<double> dashPositions(double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

} // namespace mofan
