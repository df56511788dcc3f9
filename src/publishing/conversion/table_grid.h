#pragma once
// The cells of a "table" block on its grid of rowsLen rows by colsLen
// columns: every cell (the table's children, in order) at its "rowPosition"
// and "colPosition", each holding its text in its first child.
#include <QtGlobal>

#include <vector>

namespace mofan {

class Node;

struct PlacedTableCell {
    const Node* cell = nullptr;
    // The cell's first child, the block that holds its text.
    const Node* text = nullptr;
    qint64 row = 0;
    qint64 column = 0;
};

struct TableGrid {
    qint64 rows = 0;
    qint64 columns = 0;
    // In the order of the table's children.
    std::vector<PlacedTableCell> cells;

    // Index of (row, column) in a row-by-row list of the grid.
    std::size_t indexOf(qint64 row, qint64 column) const { return std::size_t(row * columns + column); }
};

// Far beyond any table written by hand; a grid this large is a damaged
// document, not something to fill.
inline constexpr qint64 kTableGridMaxCells = 100'000;

// Throws DocumentConversionError when "rowsLen" or "colsLen" is no whole
// number (or negative), the grid has more than kTableGridMaxCells cells, or a
// cell has no child or a position missing or outside the grid.
TableGrid readTableGrid(const Node& table);

// The cell's "width" in pixels; throws DocumentConversionError when it is no
// number.
double tableCellWidth(const PlacedTableCell& cell);

} // namespace mofan
