/*
 * Reads a table block into a checked grid, so that renderers can index by row and column without
 * testing again. readTableGrid takes the sizes first, because each cell's position is tested
 * against them; the first value that does not fit throws and no partial grid is returned.
 */
#include "publishing/conversion/table_grid.h"

#include "publishing/conversion/publish_content_converter.h"
#include "platform/editor/model/node.h"
#include "workspace/models/document_walk.h"

#include <string>

namespace mofan {

namespace {

qint64 tableSize(const Node& table, const char* key)
{
    const std::optional<qint64> size = wholeNumberIn(table.attribute(key));
    if (!size || *size < 0)
        throw DocumentConversionError(std::string("table \"") + key + "\" is no whole number");
    return *size;
}

qint64 cellPosition(const Node& cell, const char* key, qint64 size)
{
    const std::optional<qint64> position = wholeNumberIn(cell.attribute(key));
    if (!position)
        throw DocumentConversionError(std::string("table cell \"") + key + "\" is no whole number");
    // A position equal to the size is already outside: with a size of 3 the valid ones are 0, 1
    // and 2.
    if (*position < 0 || *position >= size)
        throw DocumentConversionError(std::string("table cell \"") + key + "\" " + std::to_string(*position)
                                      + " lies outside the table");
    return *position;
}

} // namespace

TableGrid readTableGrid(const Node& table)
{
    TableGrid grid;
    grid.rows = tableSize(table, "rowsLen");
    grid.columns = tableSize(table, "colsLen");
    // Dividing the limit avoids multiplying rows by columns, which could overflow. With 3 columns,
    // 100000 / 3 gives 33333, so 33333 rows pass and 33334 throw. The test for columns > 0 comes
    // first because columns is the divisor.
    if (grid.columns > 0 && grid.rows > kTableGridMaxCells / grid.columns)
        throw DocumentConversionError("table of " + std::to_string(grid.rows) + " × " + std::to_string(grid.columns)
                                      + " cells is too large");
    grid.cells.reserve(table.children().size());
    for (const auto& cell : table.children()) {
        const Node* text = cell->firstChild();
        if (!text)
            throw DocumentConversionError("a table cell holds no text block");
        const qint64 row = cellPosition(*cell, "rowPosition", grid.rows);
        const qint64 column = cellPosition(*cell, "colPosition", grid.columns);
        // The stored pointers belong to the table's nodes, so the grid must not outlive the table.
        grid.cells.push_back({cell.get(), text, row, column});
    }
    return grid;
}

double tableCellWidth(const PlacedTableCell& cell)
{
    const Json& width = cell.cell->attribute("width");
    // The width is checked only when asked for, so a table without widths still passes
    // readTableGrid.
    if (!width.is_number())
        throw DocumentConversionError("table cell \"width\" is no number");
    return width.get<double>();
}

} // namespace mofan
