#pragma once
// Tables: a "table" block with "colsLen" x "rowsLen" children of type
// "table/cell", each cell holding its content blocks. Cells are found by
// their "colPosition" and "rowPosition", never by their order.
#include "platform/editor/model/node.h"

#include <optional>

namespace mofan {

class TableNode {
public:
    static constexpr int defaultColumnWidth = 160;
    static constexpr int defaultRowHeight = 40;
    static constexpr int minimumColumnWidth = 40;

    // A table from cell contents given column by column (columns[c][r]); a
    // text becomes a paragraph. Cells are appended column by column.
    static std::unique_ptr<Node> fromTexts(const std::vector<std::vector<QString>>& columns);
    static std::unique_ptr<Node> fromNodes(std::vector<std::vector<std::unique_ptr<Node>>> columns);
    // columns x rows cells, each holding one empty paragraph.
    static std::unique_ptr<Node> empty(int columns, int rows);
    static std::unique_ptr<Node> cell(int column, int row, std::unique_ptr<Node> content);

    // The table shape test: attributes present, both lengths, the right number
    // of cells and exactly one cell for every (column, row) pair.
    static bool isValid(const Node& table);
    static std::optional<int> columnCount(const Node& table);
    static std::optional<int> rowCount(const Node& table);
    // The first cell at (column, row), or null.
    static Node* cellAt(const Node& table, int column, int row);
    static std::optional<int> cellColumn(const Node& cell);
    static std::optional<int> cellRow(const Node& cell);

    // Gives every cell without "height" the height of the cell in column 0 of
    // its row, and every cell without "width" the width of the cell in row 0
    // of its column (the table defaults where those have none). Writes into
    // the cells directly, outside the undo history.
    static void fillCellSizes(Node& table);
};

// An integer, or a number without fraction; nothing otherwise.
std::optional<int> readIntegral(const Json& value);

} // namespace mofan
