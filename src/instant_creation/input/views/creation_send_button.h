#pragma once
// The send button of the creation input card: a 36 px circle in the primary
// colour with a white paper plane; disabled (grey, no taps) while there is
// no topic text.
#include "kit/hover/tap_area.h"

namespace mofan {

class SvgIcon;

class CreationSendButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 36;

    explicit CreationSendButton(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SvgIcon* icon_ = nullptr;
};

} // namespace mofan
