#pragma once
// What the AI buttons of both toolbars show: an 18 x 18 badge filled with the
// AI gradient (blue to purple) holding the 14 x 14 icon in white, 4 px, and
// the label (13 px, weight 500), 28 high; while hovered on a rounded
// background that fades in over 150 ms. The face is built anew as the
// pointer comes and goes (the hover areas of kit/hover) and leaves the
// pointer's presses to the button around it.
#include "kit/animation/clock_animation.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace mofan {

class SvgIcon;

// The AI badge: `box` filled with the gradient from left to right, as a
// circle, or with rounded corners of `cornerRadius` when given, as the
// badge's owner paints it before its icon.
void paintAiBadge(QPainter& painter, const QRectF& box, const QWidget* widget,
                  std::optional<qreal> cornerRadius = std::nullopt);

class AiButtonFace : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    AiButtonFace(QString label, const QString& iconAsset, bool hovered, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool hovered_;
    SvgIcon* icon_ = nullptr;
    ClockAnimation fade_;
};

} // namespace mofan
