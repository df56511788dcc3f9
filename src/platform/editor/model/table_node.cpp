/*
 * Builds table blocks out of cell nodes, checks their shape and fills in missing cell sizes. The
 * builders funnel into one routine: an empty grid becomes lists of texts, texts become paragraphs,
 * and these are wrapped in cells stamped with their column and row. Lengths and positions are read
 * back through one integer reader, so a count stored as 3.0 works like 3, and a lookup goes by the
 * stamped position rather than the child's place.
 */
#include "platform/editor/model/table_node.h"

#include <cmath>

namespace mofan {

namespace {

const QString tableType = QStringLiteral("table");
const QString cellType = QStringLiteral("table/cell");

// The default sizes are written into the table itself, and fillCellSizes later prefers these
// stored values to the constants.
Json tableAttributes(int columns, int rows)
{
    Json attributes = Json::object();
    attributes["colsLen"] = columns;
    attributes["rowsLen"] = rows;
    attributes["colDefaultWidth"] = TableNode::defaultColumnWidth;
    attributes["rowDefaultHeight"] = TableNode::defaultRowHeight;
    attributes["colMinimumWidth"] = TableNode::minimumColumnWidth;
    return attributes;
}

// The value stays Json, so a stored 42.5 is not cut to an int; null, text and the like give way to
// the fallback.
Json numberOr(const Json& value, int fallback)
{
    return value.is_number() ? value : Json(fallback);
}

} // namespace

std::optional<int> readIntegral(const Json& value)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // Checked while still 64 bits wide, since narrowing first would turn 4294967296 into 0.
        if (number < INT_MIN || number > INT_MAX)
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range test comes before the cast because converting a double outside int's range is
        // undefined. 3.0 passes as 3, while 2.5 and infinity give nothing.
        if (std::isfinite(number) && number == std::floor(number) && number >= INT_MIN && number <= INT_MAX)
            return static_cast<int>(number);
    }
    return std::nullopt;
}

std::unique_ptr<Node> TableNode::cell(int column, int row, std::unique_ptr<Node> content)
{
    Json attributes = Json::object();
    attributes["colPosition"] = column;
    attributes["rowPosition"] = row;
    auto cell = Node::create(cellType, std::move(attributes));
    // Null content leaves a cell without children.
    if (content)
        cell->appendChild(std::move(content));
    return cell;
}

std::unique_ptr<Node> TableNode::fromTexts(const std::vector<std::vector<QString>>& columns)
{
    std::vector<std::vector<std::unique_ptr<Node>>> contents;
    contents.reserve(columns.size());
    for (const auto& column : columns) {
        auto& nodes = contents.emplace_back();
        for (const auto& text : column)
            nodes.push_back(Node::paragraph(Delta().insert(text)));
    }
    return fromNodes(std::move(contents));
}

std::unique_ptr<Node> TableNode::fromNodes(std::vector<std::vector<std::unique_ptr<Node>>> columns)
{
    const int columnCount = static_cast<int>(columns.size());
    // The first column alone sets the row count, so the columns have to be equally long: columns
    // of 3 and 2 texts would record 2 x 3 but hold five cells, which isValid rejects.
    const int rowCount = columns.empty() ? 0 : static_cast<int>(columns.front().size());
    auto table = Node::create(tableType, tableAttributes(columnCount, rowCount));
    for (int c = 0; c < columnCount; ++c) {
        auto& column = columns[static_cast<std::size_t>(c)];
        for (int r = 0; r < static_cast<int>(column.size()); ++r)
            table->appendChild(cell(c, r, std::move(column[static_cast<std::size_t>(r)])));
    }
    return table;
}

std::unique_ptr<Node> TableNode::empty(int columns, int rows)
{
    // Negative counts are raised to 0 before the cast, which would otherwise make them huge. With
    // 0 columns or rows the table has no cells, and isValid refuses it.
    return fromTexts(std::vector<std::vector<QString>>(static_cast<std::size_t>(std::max(0, columns)),
                                                       std::vector<QString>(static_cast<std::size_t>(std::max(0, rows)))));
}

std::optional<int> TableNode::columnCount(const Node& table)
{
    return readIntegral(table.attribute("colsLen"));
}

std::optional<int> TableNode::rowCount(const Node& table)
{
    return readIntegral(table.attribute("rowsLen"));
}

std::optional<int> TableNode::cellColumn(const Node& cell)
{
    return readIntegral(cell.attribute("colPosition"));
}

std::optional<int> TableNode::cellRow(const Node& cell)
{
    return readIntegral(cell.attribute("rowPosition"));
}

bool TableNode::isValid(const Node& table)
{
    if (table.attributes().empty())
        return false;
    const auto columns = columnCount(table);
    const auto rows = rowCount(table);
    if (!columns || !rows || *columns < 0 || *rows < 0)
        return false;
    if (table.childCount() == 0)
        return false;
    // Multiplied in 64 bits so that large stored lengths cannot overflow. Once this matches, the
    // child count also bounds the slot index computed below.
    if (static_cast<std::int64_t>(*columns) * *rows != table.childCount())
        return false;
    // One counter per (column, row) pair, numbered column by column: with 3 rows, column 1 and row
    // 2 count in slot 1 * 3 + 2 = 5. A cell with a missing or outside position counts nowhere,
    // which leaves some slot at 0.
    std::vector<int> seen(static_cast<std::size_t>(table.childCount()), 0);
    for (const auto& child : table.children()) {
        const auto column = cellColumn(*child);
        const auto row = cellRow(*child);
        if (column && row && *column >= 0 && *column < *columns && *row >= 0 && *row < *rows)
            ++seen[static_cast<std::size_t>(*column * *rows + *row)];
    }
    for (const int count : seen) {
        if (count != 1)
            return false;
    }
    return true;
}

Node* TableNode::cellAt(const Node& table, int column, int row)
{
    for (const auto& child : table.children()) {
        // A cell without a readable position never matches, because an empty optional is unequal
        // to every int.
        if (cellColumn(*child) == column && cellRow(*child) == row)
            return child.get();
    }
    return nullptr;
}

void TableNode::fillCellSizes(Node& table)
{
    const int rows = rowCount(table).value_or(0);
    const Json rowDefault = numberOr(table.attribute("rowDefaultHeight"), defaultRowHeight);
    const Json columnDefault = numberOr(table.attribute("colDefaultWidth"), defaultColumnWidth);
    // Sizes are collected first and written after the loop, so each lookup sees what the cells
    // held at the start and the result does not depend on child order.
    std::vector<std::pair<Node*, Json>> heights;
    std::vector<std::pair<Node*, Json>> widths;
    for (const auto& child : table.children()) {
        const auto column = cellColumn(*child);
        const auto row = cellRow(*child);
        if (child->attribute("height").is_null()) {
            Json height = rowDefault;
            if (row && *row < rows) {
                // The cell found may be this very one, or may lack a height too; the table default
                // then stands.
                if (const Node* first = cellAt(table, 0, *row); first && !first->attribute("height").is_null())
                    height = first->attribute("height");
            }
            heights.emplace_back(child.get(), std::move(height));
        }
        if (child->attribute("width").is_null()) {
            Json width = columnDefault;
            if (column && *column < columnCount(table).value_or(0)) {
                if (const Node* first = cellAt(table, *column, 0); first && !first->attribute("width").is_null())
                    width = first->attribute("width");
            }
            widths.emplace_back(child.get(), std::move(width));
        }
    }
    for (auto& [cell, height] : heights)
        cell->setAttribute("height", std::move(height));
    for (auto& [cell, width] : widths)
        cell->setAttribute("width", std::move(width));
}

} // namespace mofan
