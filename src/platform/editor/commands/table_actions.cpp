/*
 * Adds, removes, duplicates, clears and colours one row or column of a table. The cells are flat
 * children of the table, each storing its own row and column position, so a line is found by
 * scanning positions and new cells can be appended at the end. An Axis holds the attribute names
 * for the chosen direction, which lets one body of code serve rows and columns. Each action checks
 * the index against the stored length, then records its changes in one transaction, so that
 * positions and length change together.
 */
#include "platform/editor/commands/table_actions.h"

#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"

namespace mofan {

namespace {

// Attribute names for working along one direction. For a column, "along" is the column position
// and "across" is the row position.
struct Axis {
    const char* positionKey; // the position along the direction
    const char* otherKey;    // the position across it
    // Table attribute that counts the lines in this direction; valid positions run from 0 to one
    // less.
    const char* lengthKey;
    const char* crossBackgroundKey; // the colour that cells of a new line take from their neighbours
    const char* crossSizeKey;       // the size that cells of a new line take from their neighbours
    const char* defaultSizeKey;     // the size a new line starts with
    int defaultSize;
    // The colour of the line itself, unlike the crossing colour above.
    const char* backgroundKey;
};

// A new column crosses every row, so its cells take height and row colour from their neighbours,
// while their width comes from the table's default column width. For a new row the roles are
// swapped.
Axis axisFor(TableDirection direction)
{
    if (direction == TableDirection::col)
        return {"colPosition", "rowPosition", "colsLen", "rowBackgroundColor", "height", "colDefaultWidth",
                TableNode::defaultColumnWidth, "colBackgroundColor"};
    return {"rowPosition", "colPosition", "rowsLen", "colBackgroundColor", "width", "rowDefaultHeight",
            TableNode::defaultRowHeight, "rowBackgroundColor"};
}

// The cells of line `index`, ordered by their position across the line.
std::vector<const Node*> lineCells(const Node& table, const Axis& axis, int index)
{
    std::vector<std::pair<int, const Node*>> found;
    for (const auto& child : table.children()) {
        // A child without a readable position yields no value, which equals no index, so it is
        // left out.
        if (readIntegral(child->attribute(axis.positionKey)) == index)
            found.emplace_back(readIntegral(child->attribute(axis.otherKey)).value_or(0), child.get());
    }
    // Cells that share a position keep their order among the children.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Node*> cells;
    for (const auto& [position, cell] : found)
        cells.push_back(cell);
    return cells;
}

// Moves every cell at or after `from` along the direction by `shift`.
void shiftCells(Transaction& transaction, const Node& table, const Axis& axis, int from, int shift)
{
    // Adding at 1 in a table of three columns moves 2 to 3 and 1 to 2, which leaves 1 free. The
    // order of the updates does not matter, as each new position is computed from the cell's
    // stored one.
    for (const auto& child : table.children()) {
        const auto position = readIntegral(child->attribute(axis.positionKey));
        if (position && *position >= from) {
            Json change = Json::object();
            change[axis.positionKey] = *position + shift;
            transaction.updateNode(*child, change);
        }
    }
}

Path appendPath(const Node& table)
{
    Path path = table.path();
    path.push_back(table.childCount());
    return path;
}

// Belongs in the same transaction as the change of cells; otherwise the length would disagree with
// the positions and later index checks would go wrong.
void setLength(Transaction& transaction, const Node& table, const Axis& axis, int length)
{
    Json change = Json::object();
    change[axis.lengthKey] = length;
    transaction.updateNode(table, change);
}

} // namespace

void TableActions::add(EditorState& state, const Node& table, int index, TableDirection direction)
{
    const Axis axis = axisFor(direction);
    const auto length = readIntegral(table.attribute(axis.lengthKey));
    const auto across = readIntegral(table.attribute(direction == TableDirection::col ? "rowsLen" : "colsLen"));
    // An index equal to the length is allowed here and adds after the last line; the other actions
    // need an existing line.
    if (!length || !across || index < 0 || index > *length)
        return;
    // New cells take the size and colour across the line from the line next to them.
    const auto neighbours = lineCells(table, axis, index > 0 ? index - 1 : 0);
    // The table's own default wins if it is a number; otherwise the built-in size is used.
    const Json& defaultSize = table.attribute(axis.defaultSizeKey);
    Transaction transaction;
    shiftCells(transaction, table, axis, index, 1);
    Node::Children cells;
    for (int k = 0; k < *across; ++k) {
        const int column = direction == TableDirection::col ? index : k;
        const int row = direction == TableDirection::col ? k : index;
        auto cell = TableNode::cell(column, row, Node::paragraph());
        const char* sizeKey = direction == TableDirection::col ? "width" : "height";
        cell->setAttribute(sizeKey, defaultSize.is_number() ? defaultSize : Json(axis.defaultSize));
        // The neighbours are sorted across the line, so the k-th one lies beside the k-th new
        // cell. If that line has fewer cells, the remaining new ones keep just the default size.
        if (static_cast<std::size_t>(k) < neighbours.size()) {
            const Node& neighbour = *neighbours[static_cast<std::size_t>(k)];
            for (const char* key : {axis.crossSizeKey, axis.crossBackgroundKey}) {
                if (!neighbour.attribute(key).is_null())
                    cell->setAttribute(key, neighbour.attribute(key));
            }
        }
        cells.push_back(std::move(cell));
    }
    transaction.insertNodes(appendPath(table), std::move(cells));
    setLength(transaction, table, axis, *length + 1);
    state.apply(std::move(transaction));
}

void TableActions::remove(EditorState& state, const Node& table, int index, TableDirection direction)
{
    const Axis axis = axisFor(direction);
    const auto length = readIntegral(table.attribute(axis.lengthKey));
    if (!length || index < 0 || index >= *length)
        return;
    Transaction transaction;
    if (*length <= 1) {
        // A table without rows or columns could not be shown any more.
        transaction.deleteNode(table);
        state.apply(std::move(transaction));
        return;
    }
    const auto cells = lineCells(table, axis, index);
    // Closes the gap: removing row 1 of three moves row 2 to 1, and the length becomes 2.
    shiftCells(transaction, table, axis, index + 1, -1);
    transaction.deleteNodes(cells);
    setLength(transaction, table, axis, *length - 1);
    state.apply(std::move(transaction));
}

void TableActions::duplicate(EditorState& state, const Node& table, int index, TableDirection direction)
{
    const Axis axis = axisFor(direction);
    const auto length = readIntegral(table.attribute(axis.lengthKey));
    if (!length || index < 0 || index >= *length)
        return;
    Transaction transaction;
    // Opens a gap right after the original. Duplicating row 1 of three moves row 2 to 3, puts the
    // copies at 2 and makes the length 4.
    shiftCells(transaction, table, axis, index + 1, 1);
    Node::Children copies;
    for (const Node* cell : lineCells(table, axis, index)) {
        auto copy = cell->copy();
        // Just the position along the direction changes, so each copy stays in the same crossing
        // row or column as its original.
        copy->setAttribute(axis.positionKey, index + 1);
        copies.push_back(std::move(copy));
    }
    transaction.insertNodes(appendPath(table), std::move(copies));
    setLength(transaction, table, axis, *length + 1);
    state.apply(std::move(transaction));
}

// Empties the contents but keeps the cells, so positions, sizes, colours and the table's length
// stay as they were.
void TableActions::clear(EditorState& state, const Node& table, int index, TableDirection direction)
{
    const Axis axis = axisFor(direction);
    const auto length = readIntegral(table.attribute(axis.lengthKey));
    if (!length || index < 0 || index >= *length)
        return;
    Transaction transaction;
    for (const Node* cell : lineCells(table, axis, index)) {
        // Path of the cell's first child: a cell at [2, 4] gives [2, 4, 0]. All children are
        // deleted from there and an empty paragraph takes their place, so the cell still has a
        // block to type in.
        Path first = cell->path();
        first.push_back(0);
        transaction.deleteNodesAtPath(first, cell->childCount());
        transaction.insertNode(first, Node::paragraph());
    }
    state.apply(std::move(transaction));
}

void TableActions::setBackgroundColor(EditorState& state, const Node& table, int index, const QString& color,
                                      TableDirection direction)
{
    const Axis axis = axisFor(direction);
    const auto length = readIntegral(table.attribute(axis.lengthKey));
    if (!length || index < 0 || index >= *length)
        return;
    Transaction transaction;
    Json change = Json::object();
    // The colour is stored on the cells, not on the table. That is why a row added later can pick
    // up a column's colour from the row next to it.
    change[axis.backgroundKey] = color.toStdString();
    for (const Node* cell : lineCells(table, axis, index))
        transaction.updateNode(*cell, change);
    state.apply(std::move(transaction));
}

} // namespace mofan
