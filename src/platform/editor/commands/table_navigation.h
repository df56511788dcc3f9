#pragma once
// Keys inside table cells. Cells are found by their column and row, so the
// order in which a table stores them does not matter. Each answers ignored
// when the caret is not where the key concerns it, so the key goes on to the
// ordinary caret commands.
#include "platform/editor/commands/command_shortcut.h"

namespace mofan {

struct EditorCommandHooks;

enum class CellMove {
    // At the cell's start (end): to the end (start) of the cell to the left
    // (right), continuing on the row above (below).
    left,
    right,
    // From the cell's first (last) line to the cell above (below) at the same
    // offset, and past the top (bottom) row out of the table.
    up,
    down,
    // To the next (previous) cell, row by row, at the same offset.
    next,
    previous,
};

ShortcutResult moveBetweenCells(EditorState& state, const EditorCommandHooks& hooks, CellMove move);
// Enter in a cell adds no line.
ShortcutResult keepEnterInCell(EditorState& state);
// Backspace at the start of a cell deletes nothing.
ShortcutResult stopAtCellStart(EditorState& state);

} // namespace mofan
