#pragma once
// A table block built row by row by the decoders: cells in row order, with
// the defaults of a new table. Rows shorter than the longest one are filled
// with empty cells, so that every (column, row) position has its cell.
#include "platform/editor/model/node.h"

namespace mofan {

class DecodedTable {
public:
    // One row; each entry is the content of one cell.
    void addRow(std::vector<Node::Children> cells);
    // The table; null when it has no cell at all.
    std::unique_ptr<Node> build();

private:
    std::vector<std::vector<Node::Children>> rows_;
};

} // namespace mofan
