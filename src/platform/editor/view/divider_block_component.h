#pragma once
// A horizontal rule across the block's width; selected as a whole.
#include "platform/editor/view/block_component.h"

namespace mofan {

class DividerBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    DividerBlockComponent(const BlockComponentContext& context, QWidget* parent);

protected:
    int layoutFor(int width) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF line_;
};

} // namespace mofan
