#pragma once
// The round button over the lower right of a scrolling column that takes it
// back to its top: it fades in over 200 ms when asked to show and out again
// when not, and takes no taps while faded out.
#include "kit/hover/tap_area.h"

#include <memory>

namespace mofan {

class ClockAnimation;

class BackToTopButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 40;
    static constexpr qint64 kFadeMs = 200;

    explicit BackToTopButton(std::function<void()> onTap, QWidget* parent = nullptr);
    ~BackToTopButton() override;

    void setShown(bool shown);
    bool isShown() const { return shown_; }
    // 0 faded out, 1 fully shown.
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool shown_ = false;
    std::unique_ptr<ClockAnimation> fade_;
};

} // namespace mofan
