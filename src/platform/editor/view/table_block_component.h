#pragma once
// A table: its cells in a grid by their "colPosition" and "rowPosition",
// each column as wide as the "width" of its first cell, each row as high as
// its highest cell (never below the cells' "height"), with grid lines.
// When its builder makes table menus, every row and column has a handle on
// the grid's edge, shown while the pointer is over the table or a handle's
// menu is open.
#include "platform/editor/view/block_component.h"

#include <QPointer>

#include <vector>

namespace mofan {

class TableBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    TableBlockComponent(const BlockComponentContext& context, QWidget* parent);

    // The grid, in this widget.
    QRectF gridRect() const;
    // The handles of the columns and rows, in index order (none without a
    // table menu builder).
    std::vector<QWidget*> handles(TableDirection direction) const;

protected:
    int layoutFor(int width) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintCellColours(QPainter& painter) const;
    // Column and row edges, from the grid's left (top) to its right (bottom).
    std::vector<int> columnEdges_;
    std::vector<int> rowEdges_;

    bool hasHandles() const;
    void syncHandles();
    void placeHandles();
    void showHandles();

    std::vector<QPointer<QWidget>> columnHandles_;
    std::vector<QPointer<QWidget>> rowHandles_;
    bool hovered_ = false;
    int openMenus_ = 0;
};

} // namespace mofan
