#pragma once
// A table: its cells in a grid by their "colPosition" and "rowPosition",
// each column as wide as the "width" of its first cell, each row as high as
// its highest cell (never below the cells' "height"), with grid lines.
#include "platform/editor/view/block_component.h"

#include <vector>

namespace mofan {

class TableBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    TableBlockComponent(const BlockComponentContext& context, QWidget* parent);

    // The grid, in this widget.
    QRectF gridRect() const;

protected:
    int layoutFor(int width) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Column and row edges, from the grid's left (top) to its right (bottom).
    std::vector<int> columnEdges_;
    std::vector<int> rowEdges_;
};

} // namespace mofan
