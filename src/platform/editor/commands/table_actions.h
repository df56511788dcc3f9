#pragma once
// Row and column operations of a table; each builds and applies one
// transaction on the editor state. Indexes outside the table do nothing.
#include <QtCore/QString>

namespace mofan {

class EditorState;
class Node;

enum class TableDirection { row, col };

class TableActions {
public:
    // Inserts an empty row (column) at `index` (0 to the count).
    static void add(EditorState& state, const Node& table, int index, TableDirection direction);
    // Removes row (column) `index`; removing the last one removes the table.
    static void remove(EditorState& state, const Node& table, int index, TableDirection direction);
    // Inserts a copy of row (column) `index` right after it.
    static void duplicate(EditorState& state, const Node& table, int index, TableDirection direction);
    // Leaves one empty paragraph in every cell of row (column) `index`.
    static void clear(EditorState& state, const Node& table, int index, TableDirection direction);
    // Sets "rowBackgroundColor" ("colBackgroundColor") of the row's (column's)
    // cells; "" clears it.
    static void setBackgroundColor(EditorState& state, const Node& table, int index, const QString& color,
                                   TableDirection direction);
};

} // namespace mofan
