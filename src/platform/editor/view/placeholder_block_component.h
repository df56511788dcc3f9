#pragma once
// What a block shows when no builder can draw it (an unknown type, or a block
// failing its shape test): a box 30 px high with the word "placeholder" in
// its middle. The block itself stays as it was and is written back unchanged.
#include "platform/editor/view/block_component.h"

namespace mofan {

class PlaceholderBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    static constexpr int boxHeight = 30;

    PlaceholderBlockComponent(const BlockComponentContext& context, QWidget* parent);

    // The box, in this widget.
    QRectF boxRect() const { return box_; }

protected:
    int layoutFor(int width) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF box_;
};

} // namespace mofan
