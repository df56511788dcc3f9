/*
 * Answers caret keys inside table cells by moving the selection, swallowing the key or leaving it
 * to other commands. caretInCell turns the selection into a cell position, moveBetweenCells picks
 * the target from it, and placeCaret writes the new selection. The answer matters as much as the
 * move: handled without a move means the key does nothing, while ignored passes it on. The table's
 * content is not edited here.
 */
#include "platform/editor/commands/table_navigation.h"

#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

// The pointers are borrowed from the document. columns and rows are counts, so the last cell is at
// columns - 1, rows - 1.
struct CellCaret {
    Node* node;
    int offset;
    Node* cell;
    Node* table;
    int column;
    int row;
    int columns;
    int rows;
};

std::optional<CellCaret> caretInCell(const EditorState& state)
{
    if (!state.selection() || !state.selection()->isCollapsed())
        return std::nullopt;
    Node* node = state.getNodeAtPath(state.selection()->end.path);
    if (!node || !node->hasDelta())
        return std::nullopt;
    Node* cell = enclosingTableCell(*node);
    Node* table = cell ? cell->parent() : nullptr;
    // isValid goes first because both counts are dereferenced without a check below.
    if (!table || table->type() != u"table" || !TableNode::isValid(*table))
        return std::nullopt;
    const auto column = TableNode::cellColumn(*cell);
    const auto row = TableNode::cellRow(*cell);
    if (!column || !row)
        return std::nullopt;
    return CellCaret{node, std::clamp(state.selection()->end.offset, 0, textLength(*node)), cell, table, *column, *row,
                     *TableNode::columnCount(*table), *TableNode::rowCount(*table)};
}

// A null node leaves the caret where it is but still answers handled, so the key does not go on.
// The clamp fits an offset from a longer text: 7 in a target of length 3 becomes 3.
ShortcutResult placeCaret(EditorState& state, Node* node, int offset)
{
    if (node)
        state.setSelection(Selection::collapsed({node->path(), std::clamp(offset, 0, textLength(*node))}));
    return ShortcutResult::handled;
}

ShortcutResult toCellStart(EditorState& state, const CellCaret& at, int column, int row, int offset)
{
    Node* cell = TableNode::cellAt(*at.table, column, row);
    return placeCaret(state, cell ? firstTextNodeWithin(*cell) : nullptr, offset);
}

} // namespace

ShortcutResult moveBetweenCells(EditorState& state, const EditorCommandHooks& hooks, CellMove move)
{
    const auto found = caretInCell(state);
    if (!found)
        return ShortcutResult::ignored;
    const CellCaret& at = *found;
    const bool atFirstText = firstTextNodeWithin(*at.cell) == at.node;
    const bool atLastText = lastTextNodeWithin(*at.cell) == at.node;
    const int length = textLength(*at.node);

    switch (move) {
    case CellMove::left: {
        if (!atFirstText || at.offset > 0 || (at.column == 0 && at.row == 0))
            return ShortcutResult::ignored;
        // Column 0 wraps to the last column one row up: with 3 columns, column 0 of row 1 leads to
        // column 2 of row 0.
        const int column = at.column > 0 ? at.column - 1 : at.columns - 1;
        const int row = at.column > 0 ? at.row : at.row - 1;
        Node* cell = TableNode::cellAt(*at.table, column, row);
        Node* target = cell ? lastTextNodeWithin(*cell) : nullptr;
        return placeCaret(state, target, target ? textLength(*target) : 0);
    }
    case CellMove::right: {
        if (!atLastText || at.offset < length || (at.column == at.columns - 1 && at.row == at.rows - 1))
            return ShortcutResult::ignored;
        const int column = at.column + 1 < at.columns ? at.column + 1 : 0;
        const int row = at.column + 1 < at.columns ? at.row : at.row + 1;
        return toCellStart(state, at, column, row, 0);
    }
    case CellMove::up:
    case CellMove::down: {
        const bool up = move == CellMove::up;
        if (up ? !atFirstText : !atLastText)
            return ShortcutResult::ignored;
        // Without the hook, up and down leave the cell from whichever line the caret is on.
        if (hooks.positionOnAdjacentLine) {
            // A block of several lines: the ordinary caret command moves
            // within it until the caret reaches its edge line.
            const auto line = hooks.positionOnAdjacentLine({at.node->path(), at.offset}, up ? -1 : 1);
            Node* lineNode = line ? state.getNodeAtPath(line->path) : nullptr;
            if (lineNode && enclosingTableCell(*lineNode) == at.cell)
                return ShortcutResult::ignored;
        }
        const int row = up ? at.row - 1 : at.row + 1;
        if (row >= 0 && row < at.rows) {
            Node* cell = TableNode::cellAt(*at.table, at.column, row);
            return placeCaret(state, cell ? (up ? lastTextNodeWithin(*cell) : firstTextNodeWithin(*cell)) : nullptr, at.offset);
        }
        // Starting at the table's deepest last node keeps nextTextNode from descending into the
        // table's own cells. Going up can start at the table itself, since previousTextNode looks
        // only before it.
        Node* tableEnd = at.table;
        while (tableEnd->childCount() > 0)
            tableEnd = tableEnd->lastChild();
        return placeCaret(state, up ? previousTextNode(*at.table) : nextTextNode(*tableEnd), at.offset);
    }
    case CellMove::next: {
        // The last cell swallows the key, unlike a move to the right, which answers ignored there.
        if (at.column == at.columns - 1 && at.row == at.rows - 1)
            return ShortcutResult::handled;
        const bool wrap = at.column + 1 >= at.columns;
        return toCellStart(state, at, wrap ? 0 : at.column + 1, wrap ? at.row + 1 : at.row, at.offset);
    }
    case CellMove::previous: {
        if (at.column == 0 && at.row == 0)
            return ShortcutResult::handled;
        const bool wrap = at.column == 0;
        return toCellStart(state, at, wrap ? at.columns - 1 : at.column - 1, wrap ? at.row - 1 : at.row, at.offset);
    }
    }
    return ShortcutResult::ignored;
}

// A range counts too, provided both ends lie in the same cell; one reaching from a cell into
// another is ignored.
ShortcutResult keepEnterInCell(EditorState& state)
{
    if (!state.selection())
        return ShortcutResult::ignored;
    Node* start = state.getNodeAtPath(state.selection()->start.path);
    Node* end = state.getNodeAtPath(state.selection()->end.path);
    const bool inCell = start && end && enclosingTableCell(*start) && enclosingTableCell(*start) == enclosingTableCell(*end);
    return inCell ? ShortcutResult::handled : ShortcutResult::ignored;
}

// A range is ignored, and so is offset 0 of a later text block in the cell; only the cell's first
// text block holds the key back.
ShortcutResult stopAtCellStart(EditorState& state)
{
    const auto at = caretInCell(state);
    if (!at || at->offset > 0 || firstTextNodeWithin(*at->cell) != at->node)
        return ShortcutResult::ignored;
    return ShortcutResult::handled;
}

} // namespace mofan
