#pragma once
// A block that is only a frame for its children, stacked one below the other
// inside its padding: a nested page, a table cell.
#include "platform/editor/view/block_component.h"

namespace mofan {

class ContainerBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    ContainerBlockComponent(const BlockComponentContext& context, QWidget* parent);

protected:
    int layoutFor(int width) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
