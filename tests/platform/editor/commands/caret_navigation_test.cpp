/*
 * Checks that movement keys change the selection and leave the document as it was, from plain
 * paragraphs through tables to single character steps. The key tests start a standard editor with
 * block JSON and a selection, press keys and compare the selection reached. Line layout belongs to
 * the view, so the tests stand in for it with the positionOnAdjacentLine hook. The last test
 * leaves the editor out and holds previousCharacterOffset and nextCharacterOffset against Qt's
 * grapheme finder.
 */
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/table_node.h"
#include "support/editor_fixtures.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// A block without a delta, so there is no text in it for a caret to stand in.
std::string divider()
{
    return R"({"type":"divider"})";
}

} // namespace

TEST(CaretNavigation, KeysMoveAndExtendTheSelection)
{
    // Has no field for the expected blocks, because the document must come out equal to `blocks`.
    struct Case {
        const char* name;
        std::string blocks;
        Selection selection;
        std::vector<const char*> keys;
        Selection after;
    };
    // The text blocks are at {0} and {2}, with the divider at {1}. Every move between them has to
    // step over that path.
    const std::string twoBlocks = paragraphJson("abcdef") + "," + divider() + "," + paragraphJson("ab");
    // Offsets are UTF-16 units: "e" with its combining accent takes two, so one step right goes
    // from 0 to 2. Down from offset 5 lands at 2, as "ab" is no longer than that. In the shift
    // case the moving end goes 2, 3, 4, 3, 2, 1 while the start stays at 2, so the selection ends
    // up backward. Ctrl+arrow left from 11 stops at 6 and then at 0, but ctrl+arrow right from 0
    // stops at 5, before the space.
    const std::vector<Case> cases = {
        {"right into the next text block", twoBlocks, caretAt({0}, 6), {"arrow right"}, caretAt({2}, 0)},
        {"left into the previous text block", twoBlocks, caretAt({2}, 0), {"arrow left"}, caretAt({0}, 6)},
        {"over a character of two units", paragraphJson("a😀b"), caretAt({0}, 3), {"arrow left"}, caretAt({0}, 1)},
        {"over a letter with its accent", paragraphJson("e\xCC\x81x"), caretAt({0}, 0), {"arrow right"}, caretAt({0}, 2)},
        {"a range collapses to its start", twoBlocks, Selection{{{2}, 1}, {{0}, 2}}, {"arrow left"}, caretAt({0}, 2)},
        {"a range collapses to its end", twoBlocks, Selection{{{2}, 1}, {{0}, 2}}, {"arrow right"}, caretAt({2}, 1)},
        {"shift extends from where the selection began", paragraphJson("abcd"), caretAt({0}, 2),
         {"shift+arrow right", "shift+arrow right", "shift+arrow left", "shift+arrow left", "shift+arrow left"},
         Selection{{{0}, 2}, {{0}, 1}}},
        {"words forward", paragraphJson("hello world"), caretAt({0}, 0), {"ctrl+arrow right"}, caretAt({0}, 5)},
        {"words back over spaces", paragraphJson("hello world"), caretAt({0}, 11), {"ctrl+arrow left", "ctrl+arrow left"}, caretAt({0}, 0)},
        {"select a word", paragraphJson("hello world"), caretAt({0}, 11), {"ctrl+shift+arrow left"}, Selection{{{0}, 11}, {{0}, 6}}},
        {"line start and end", paragraphJson("abc"), caretAt({0}, 1), {"end"}, caretAt({0}, 3)},
        {"select till the line start", paragraphJson("abc"), caretAt({0}, 2), {"shift+home"}, Selection{{{0}, 2}, {{0}, 0}}},
        {"down to the same offset of the next text", twoBlocks, caretAt({0}, 5), {"arrow down"}, caretAt({2}, 2)},
        {"up from the first block goes to its start", twoBlocks, caretAt({0}, 5), {"arrow up"}, caretAt({0}, 0)},
        {"select a line down", twoBlocks, caretAt({0}, 1), {"shift+arrow down"}, Selection{{{0}, 1}, {{2}, 1}}},
        {"document start", twoBlocks, caretAt({2}, 1), {"ctrl+arrow up"}, caretAt({0}, 0)},
        {"select to the document end", twoBlocks, caretAt({0}, 1), {"ctrl+shift+arrow down"}, Selection{{{0}, 1}, {{2}, 2}}},
        {"select all skips blocks without text at the edges", divider() + "," + twoBlocks + "," + divider(), caretAt({1}, 1),
         {"ctrl+a"}, Selection{{{1}, 0}, {{3}, 2}}},
    };
    for (const auto& c : cases) {
        auto editor = standardEditor(c.blocks, c.selection);
        // Each press has to be reported as handled, even where the caret is moved by a fallback
        // such as going to the start of the first block.
        for (const char* key : c.keys)
            EXPECT_EQ(editor.press(key), ShortcutResult::handled) << c.name << ": " << key;
        EXPECT_EQ(editor.selection(), c.after) << c.name << ": " << editor.selection()->toString().toStdString();
        EXPECT_EQ(editor.blocks(), c.blocks) << c.name;
    }

    // Select all also records its own update reason. Escape then removes the selection altogether,
    // and without one an arrow key has nothing to move and is ignored.
    auto editor = standardEditor(twoBlocks, caretAt({0}, 1));
    editor.press("ctrl+a");
    EXPECT_EQ(editor.state->selectionUpdateReason(), SelectionUpdateReason::selectAll);
    editor.press("escape");
    EXPECT_EQ(editor.selection(), std::nullopt);
    EXPECT_EQ(editor.press("arrow left"), ShortcutResult::ignored);
}

TEST(CaretNavigation, VerticalMovesAskTheViewForLines)
{
    auto hooks = std::make_shared<EditorCommandHooks>();
    std::vector<std::pair<Position, int>> asked;
    std::optional<Position> answer = Position{{0}, 4};
    // Captures by reference, so the test can change the answer between two presses and read
    // afterwards what was asked.
    hooks->positionOnAdjacentLine = [&](const Position& from, int direction) {
        asked.emplace_back(from, direction);
        return answer;
    };
    auto editor = standardEditor(paragraphJson("a long wrapped line"), caretAt({0}, 15), hooks);
    editor.press("arrow up");
    EXPECT_EQ(editor.selection(), caretAt({0}, 4));
    // Without a line from the view the move falls back to blocks. There is no block below, so the
    // selection extends to the end of the text, offset 19.
    answer = std::nullopt;
    editor.press("shift+arrow down");
    EXPECT_EQ(editor.selection(), (Selection{{{0}, 4}, {{0}, 19}}));
    // Up asks with direction -1 and down with 1. The second question starts at offset 4, where the
    // first press left the caret.
    const std::vector<std::pair<Position, int>> expected = {{{{0}, 15}, -1}, {{{0}, 4}, 1}};
    EXPECT_EQ(asked, expected);
}

namespace {

// A 2 x 2 table between two paragraphs; cell (c, r) holds "c<c>r<r>". The
// cells are stored column by column or row by row.
std::string tableDocument(bool rowByRow)
{
    std::string cells;
    const auto cell = [](int c, int r) {
        return R"({"type":"table/cell","children":[)" + paragraphJson("c" + std::to_string(c) + "r" + std::to_string(r))
            + R"(],"data":{"colPosition":)" + std::to_string(c) + R"(,"rowPosition":)" + std::to_string(r) + "}}";
    };
    // Row by row stores c0r0, c1r0, c0r1, c1r1, and column by column c0r0, c0r1, c1r0, c1r1. Each
    // cell carries its own colPosition and rowPosition, so both strings describe the same table.
    for (int outer = 0; outer < 2; ++outer) {
        for (int inner = 0; inner < 2; ++inner)
            cells += (cells.empty() ? "" : ",") + (rowByRow ? cell(inner, outer) : cell(outer, inner));
    }
    return paragraphJson("above") + R"(,{"type":"table","children":[)" + cells + R"(],"data":{"colsLen":2,"rowsLen":2}},)"
        + paragraphJson("below");
}

// Finds the cell by its column and row, not by its index among the children. Cell (1, 0) has its
// paragraph at {1, 2, 0} when stored by columns, but at {1, 1, 0} when stored by rows.
Position inCell(const EditorState& state, int column, int row, int offset)
{
    return {TableNode::cellAt(*state.getNodeAtPath({1}), column, row)->firstChild()->path(), offset};
}

} // namespace

TEST(CaretNavigation, TableKeysFollowCellPositionsWhateverTheStoredOrder)
{
    struct Case {
        const char* name;
        int column, row, offset;
        const char* key;
        // The cell and offset reached; column -1 means the paragraph "above"
        // ([0]) and -2 "below" ([2]).
        int toColumn, toRow, toOffset;
    };
    // Cell texts such as "c0r0" are four units long, so offset 4 is a cell's end. Tab and up or
    // down keep the offset, while left and right enter the neighbouring cell at its near edge: 0
    // going right, 4 going left. In the last cell tab leaves the caret alone and is still handled.
    const std::vector<Case> cases = {
        {"tab to the next cell at the same offset", 0, 0, 2, "tab", 1, 0, 2},
        {"tab wraps to the next row", 1, 0, 1, "tab", 0, 1, 1},
        {"tab stays in the last cell", 1, 1, 1, "tab", 1, 1, 1},
        {"shift+tab wraps back", 0, 1, 3, "shift+tab", 1, 0, 3},
        {"right at a cell's end", 0, 0, 4, "arrow right", 1, 0, 0},
        {"right at a row's end", 1, 0, 4, "arrow right", 0, 1, 0},
        {"right inside a cell moves a character", 0, 0, 1, "arrow right", 0, 0, 2},
        {"left at a cell's start", 1, 1, 0, "arrow left", 0, 1, 4},
        {"left at a row's start", 0, 1, 0, "arrow left", 1, 0, 4},
        {"down to the cell below", 1, 0, 3, "arrow down", 1, 1, 3},
        {"down out of the last row", 0, 1, 3, "arrow down", -2, 0, 3},
        {"up out of the first row", 1, 0, 3, "arrow up", -1, 0, 3},
        {"backspace stops at a cell's start", 1, 0, 0, "backspace", 1, 0, 0},
    };
    for (const bool rowByRow : {false, true}) {
        const std::string document = tableDocument(rowByRow);
        for (const auto& c : cases) {
            auto editor = standardEditor(document, std::nullopt);
            // Set only now because the path of a cell depends on the storage order and has to be
            // looked up in the loaded document.
            editor.state->setSelection(Selection::collapsed(inCell(*editor.state, c.column, c.row, c.offset)));
            EXPECT_EQ(editor.press(c.key), ShortcutResult::handled) << c.name;
            const Position expected = c.toColumn == -1 ? Position{{0}, c.toOffset}
                : c.toColumn == -2                     ? Position{{2}, c.toOffset}
                                                       : inCell(*editor.state, c.toColumn, c.toRow, c.toOffset);
            EXPECT_EQ(editor.selection(), Selection::collapsed(expected)) << c.name << (rowByRow ? " (row by row)" : "");
            EXPECT_EQ(editor.blocks(), document) << c.name;
        }
    }

    // A line above inside the same cell is left to the ordinary caret move.
    auto hooks = std::make_shared<EditorCommandHooks>();
    auto editor = standardEditor(tableDocument(false), std::nullopt, hooks);
    const Position start = inCell(*editor.state, 1, 1, 3);
    const Position line = {start.path, 1};
    // Answers with offset 1 of the same paragraph. Up from cell (1, 1) must then stay in the cell
    // and not jump to the one above.
    hooks->positionOnAdjacentLine = [line](const Position&, int) { return std::optional<Position>(line); };
    editor.state->setSelection(Selection::collapsed(start));
    editor.press("arrow up");
    EXPECT_EQ(editor.selection(), Selection::collapsed(line));
}

// The character steps read only the line around the caret: at every offset
// of texts with characters of several units (flags, joined emoji, marks,
// CR LF) next to line feeds they land where a finder over the whole text does.
TEST(CaretNavigation, CharacterStepsLandOnTheBoundariesOfTheWholeText)
{
    const std::vector<QString> texts = {
        QStringLiteral("ab\ncd"),
        QStringLiteral("\n\n\na"),
        QString::fromUtf8("x\r\ny\r\n\r\n"),
        QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8\n\xF0\x9F\x87\xAF"),
        QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\na"),
        QString::fromUtf8("e\xCC\x81\xCC\x81\n\xCC\x81x\xE2\x80\x8D\n\xF0\x9F\x98\x80"),
        QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80 \xE1\x84\x80\xE1\x85\xA1\n\xE1\x86\xA8"),
        QString(),
    };
    for (const QString& text : texts) {
        const int length = static_cast<int>(text.size());
        // Runs through every unit, the end included, so it also starts inside surrogate pairs and
        // joined characters, where a caret would not normally stand.
        for (int offset = 0; offset <= length; ++offset) {
            QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, text);
            whole.setPosition(offset);
            // The finder returns -1 when it has no boundary to give, so the start of the text is
            // handled apart and a negative result counts as 0.
            const auto previous = offset == 0 ? 0 : whole.toPreviousBoundary();
            EXPECT_EQ(previousCharacterOffset(text, offset), previous < 0 ? 0 : previous)
                << text.toStdString() << " at " << offset;
            // Looking backward has moved the finder, so it has to be put back at the offset before
            // looking forward.
            whole.setPosition(offset);
            const auto next = offset == length ? length : whole.toNextBoundary();
            EXPECT_EQ(nextCharacterOffset(text, offset), next < 0 ? length : next)
                << text.toStdString() << " at " << offset;
        }
    }
}
