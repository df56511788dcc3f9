#pragma once
// A TapArea whose hover look comes and goes over a short time instead of at
// once: hoverAmount() runs from 0 to 1 while the pointer is over it and back
// after it left, and the area repaints at every step (shadows and tints that
// fade in).
#include "kit/hover/tap_area.h"

#include <memory>

namespace mofan {

class ClockAnimation;

class FadingTapArea : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultFadeMs = 200;

    explicit FadingTapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr,
                           qint64 fadeMs = kDefaultFadeMs);
    ~FadingTapArea() override;

    // 0 without the pointer, 1 a fade's time after it came.
    double hoverAmount() const;

protected:
    void hoverChanged(bool hovered) override;

private:
    std::unique_ptr<ClockAnimation> fade_;
};

} // namespace mofan
