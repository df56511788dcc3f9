/*
 * Collects rows of cell contents and turns them into one table node. addRow takes over the blocks
 * of a row, and build can only fix the column count once the rows are in, because the longest row
 * decides it.
 */
#include "platform/editor/convert/decoded_table.h"

#include "platform/editor/model/table_node.h"

#include <algorithm>

namespace mofan {

void DecodedTable::addRow(std::vector<Node::Children> cells)
{
    rows_.push_back(std::move(cells));
}

std::unique_ptr<Node> DecodedTable::build()
{
    // Rows of 2 and 3 cells give 3 columns, so the first row gets one more cell at column 2.
    std::size_t columns = 0;
    for (const auto& row : rows_)
        columns = std::max(columns, row.size());
    if (columns == 0)
        return nullptr;
    Json attributes = Json::object();
    attributes["colsLen"] = static_cast<int>(columns);
    attributes["rowsLen"] = static_cast<int>(rows_.size());
    attributes["colDefaultWidth"] = static_cast<double>(TableNode::defaultColumnWidth);
    attributes["rowDefaultHeight"] = static_cast<double>(TableNode::defaultRowHeight);
    attributes["colMinimumWidth"] = static_cast<double>(TableNode::minimumColumnWidth);
    auto table = Node::create(QStringLiteral("table"), std::move(attributes));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        auto& row = rows_[r];
        const std::size_t given = row.size();
        row.resize(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            Node::Children& content = row[c];
            // Only positions past the row's own cells get this paragraph.
            if (c >= given)
                content.push_back(Node::paragraph());
            auto cell = TableNode::cell(static_cast<int>(c), static_cast<int>(r), nullptr);
            for (auto& block : content)
                cell->appendChild(std::move(block));
            table->appendChild(std::move(cell));
        }
    }
    // The blocks have been moved into the table, so the emptied rows are dropped and the next
    // table starts from nothing.
    rows_.clear();
    return table;
}

} // namespace mofan
