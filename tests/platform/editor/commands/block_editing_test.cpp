/*
 * Sends key presses to the editing commands and compares the resulting block JSON and selection
 * with literals. Small string helpers build the JSON, so a case reads as blocks and selection
 * before, keys, then blocks and selection after. run() gives every case a fresh editor and finally
 * undoes all it did, which makes each case a test of the undo history too. Paths are child indexes
 * from the top: {0, 1, 0} is the first child of the second child of the first block.
 */
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// A key as the view hands it over: the commands first, then its text.
void press(TypingEditor& editor, const char* binding)
{
    const KeyBinding key = KeyBinding::parseAlternative(QString::fromUtf8(binding));
    // Plain or shifted enter carries the text "\r". With control or alt held, and for the other
    // keys, the text is empty, so those bindings must be dealt with as commands.
    editor.keyboard->handleKey(key, key.keyLabel == u"enter" && !key.control && !key.alt ? QStringLiteral("\r") : QString());
}

// Builds one block as JSON text. Results are compared as strings, so the member order here has to
// match what editor.blocks() writes: type, children, data, and the delta first inside data. The
// children member is left out when there are none. `more` is pasted straight after the delta array
// and so must start with a comma, as in ,"level":2.
std::string node(const char* type, const std::string& ops, const std::string& more = {}, const std::string& children = {})
{
    std::string json = std::string(R"({"type":")") + type + "\"";
    if (!children.empty())
        json += R"(,"children":[)" + children + "]";
    return json + R"(,"data":{"delta":[)" + ops + "]" + more + "}}";
}

// The insert is pasted in without escaping, so it must not hold quotes, backslashes or line feeds.
std::string text(const char* insert)
{
    return std::string(R"({"insert":")") + insert + "\"}";
}

// An empty insert gives an empty delta, "delta":[], and not an operation that inserts "". Blocks
// emptied by a command are expected in that form.
std::string p(const char* insert, const std::string& children = {})
{
    return node("paragraph", *insert ? text(insert) : "", {}, children);
}

std::string bullet(const char* insert, const std::string& children = {})
{
    return node("bulleted_list", *insert ? text(insert) : "", {}, children);
}

// In written member order: "type", "children", "data".
const std::string table2x1 =
    R"({"type":"table","children":[)"
    R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"c0"}]}}],"data":{"colPosition":0,"rowPosition":0}},)"
    R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"c1"}]}}],"data":{"colPosition":1,"rowPosition":0}}],)"
    R"("data":{"colsLen":2,"rowsLen":1}})";

// One scenario. The keys are pressed in order in the same editor, and `expected` and `after`
// describe the state after the last of them, not after each one.
struct Case {
    const char* name;
    std::string blocks;
    Selection selection;
    std::vector<const char*> keys;
    std::string expected;
    Selection after;
};

// Runs each case, then checks that undoing every step gives the document
// back byte for byte.
void run(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        auto editor = standardEditor(c.blocks, c.selection);
        // Taken from the editor rather than from c.blocks, so the undo check compares two outputs
        // of the same writer.
        const std::string before = editor.blocks();
        for (const char* key : c.keys)
            press(editor, key);
        EXPECT_EQ(editor.blocks(), c.expected) << c.name;
        EXPECT_EQ(editor.selection(), c.after) << c.name << ": " << editor.selection()->toString().toStdString();
        // Undoes until the history is empty, since a case may record several steps: "in and out
        // again" presses two keys. This has to follow the checks above, which look at the edited
        // document.
        while (editor.state->canUndo())
            editor.state->undo();
        EXPECT_EQ(editor.blocks(), before) << c.name << " (undone)";
    }
}

} // namespace

// Covers where the text, the children and the block's own attributes go when enter splits a block,
// and when enter on an empty item leaves the list instead of adding another.
TEST(BlockEditing, EnterSplitsAndContinuesLists)
{
    // Attributes aren't simply copied to the new block: a checked to-do is followed by an
    // unchecked one, "number":3 stays on the first item, and a heading's second half is a
    // paragraph without a level. With a range, "ab","cd" selected from {0}:1 to {1}:1 first loses
    // "b" and "c", and the split then leaves "a" and "d". An empty nested item that moves out
    // takes its later sibling "c" along as a child, which keeps the reading order.
    run({
        {"splits a paragraph", p("abc"), caretAt({0}, 1), {"enter"}, p("a") + "," + p("bc"), caretAt({1}, 0)},
        {"keeps the formatting of both halves", node("paragraph", R"({"insert":"ab","attributes":{"bold":true}})"),
         caretAt({0}, 1), {"enter"},
         node("paragraph", R"({"insert":"a","attributes":{"bold":true}})") + "," + node("paragraph", R"({"insert":"b","attributes":{"bold":true}})"),
         caretAt({1}, 0)},
        {"continues a bulleted list", bullet("abc"), caretAt({0}, 3), {"enter"}, bullet("abc") + "," + bullet(""), caretAt({1}, 0)},
        {"a new to-do is unchecked", node("todo_list", text("task"), R"(,"checked":true)"), caretAt({0}, 4), {"enter"},
         node("todo_list", text("task"), R"(,"checked":true)") + "," + node("todo_list", "", R"(,"checked":false)"), caretAt({1}, 0)},
        {"a numbered list goes on counting", node("numbered_list", text("abc"), R"(,"number":3)"), caretAt({0}, 1), {"enter"},
         node("numbered_list", text("a"), R"(,"number":3)") + "," + node("numbered_list", text("bc")), caretAt({1}, 0)},
        {"at the start an empty item goes before", bullet("abc"), caretAt({0}, 0), {"enter"}, bullet("") + "," + bullet("abc"), caretAt({1}, 0)},
        {"the new item takes the children", bullet("a", p("c")), caretAt({0}, 1), {"enter"}, bullet("a") + "," + bullet("", p("c")),
         caretAt({1}, 0)},
        {"an empty item leaves the list", p("x") + "," + bullet(""), caretAt({1}, 0), {"enter"}, p("x") + "," + p(""), caretAt({1}, 0)},
        {"an empty to-do leaves as a paragraph", node("todo_list", "", R"(,"checked":true)"), caretAt({0}, 0), {"enter"}, p(""), caretAt({0}, 0)},
        {"an empty nested item moves out one level", bullet("a", bullet("") + "," + bullet("c")), caretAt({0, 0}, 0), {"enter"},
         bullet("a") + "," + bullet("", bullet("c")), caretAt({1}, 0)},
        {"a heading continues with a paragraph", node("heading", text("Title"), R"(,"level":2)"), caretAt({0}, 2), {"enter"},
         node("heading", text("Ti"), R"(,"level":2)") + "," + p("tle"), caretAt({1}, 0)},
        {"a selected range goes first", p("ab") + "," + p("cd"), Selection{{{0}, 1}, {{1}, 1}}, {"enter"}, p("a") + "," + p("d"),
         caretAt({1}, 0)},
        {"no new line inside a table cell", table2x1, caretAt({0, 0, 0}, 1), {"enter"}, table2x1, caretAt({0, 0, 0}, 1)},
    });
}

// At a block's start backspace tries the mildest change first: a list item or heading becomes a
// paragraph, a nested block moves out one level, and a top-level paragraph joins the text before
// it.
TEST(BlockEditing, BackspaceDeletesMergesAndConverts)
{
    // Offsets count UTF-16 units, so the caret after "a😀" is at 3 and one backspace takes it to 1.
    // Joining "cd" to "ab" puts the caret at the seam, offset 2, and the child "e" moves along to
    // the joined block. In front of a table the caret only moves, to {0, 1, 0}:2, the end of "c1".
    // Ctrl+alt+backspace at 8 removes "hello wo" and leaves "rld".
    run({
        {"deletes a character", p("ab"), caretAt({0}, 2), {"backspace"}, p("a"), caretAt({0}, 1)},
        {"deletes a character of two units whole", p("a😀"), caretAt({0}, 3), {"backspace"}, p("a"), caretAt({0}, 1)},
        {"turns a list item into a paragraph", bullet("ab"), caretAt({0}, 0), {"backspace"}, p("ab"), caretAt({0}, 0)},
        {"turns a heading into a paragraph", node("heading", text("ab"), R"(,"level":1)"), caretAt({0}, 0), {"backspace"}, p("ab"),
         caretAt({0}, 0)},
        {"joins a paragraph to the one before", p("ab") + "," + p("cd", p("e")), caretAt({1}, 0), {"backspace"},
         p("abcd", p("e")), caretAt({0}, 2)},
        {"joins into the last nested block before", bullet("a", p("b")) + "," + p("c"), caretAt({1}, 0), {"backspace"},
         bullet("a", p("bc")), caretAt({0, 0}, 1)},
        {"a nested block moves out, taking the blocks after it", bullet("a", p("b") + "," + p("c")), caretAt({0, 0}, 0), {"backspace"},
         bullet("a") + "," + p("b", p("c")), caretAt({1}, 0)},
        {"deletes a divider before", p("a") + R"(,{"type":"divider"},)" + p("b"), caretAt({2}, 0), {"backspace"}, p("a") + "," + p("b"),
         caretAt({1}, 0)},
        {"nothing before the first block", p("a"), caretAt({0}, 0), {"backspace"}, p("a"), caretAt({0}, 0)},
        {"stops at the start of a cell", table2x1, caretAt({0, 1, 0}, 0), {"backspace"}, table2x1, caretAt({0, 1, 0}, 0)},
        {"goes into a table before without joining", table2x1 + "," + p("x"), caretAt({1}, 0), {"backspace"}, table2x1 + "," + p("x"),
         caretAt({0, 1, 0}, 2)},
        {"deletes a selected range", p("abc") + "," + p("def"), Selection{{{1}, 1}, {{0}, 1}}, {"backspace"}, p("aef"), caretAt({0}, 1)},
        {"the left word", p("hello world"), caretAt({0}, 11), {"ctrl+backspace"}, p("hello "), caretAt({0}, 6)},
        {"the left word over spaces", p("hello   "), caretAt({0}, 8), {"ctrl+backspace"}, p(""), caretAt({0}, 0)},
        {"the left word at a block start joins", p("a") + "," + p("b"), caretAt({1}, 0), {"ctrl+backspace"}, p("ab"), caretAt({0}, 1)},
        {"the left line", p("hello world"), caretAt({0}, 8), {"ctrl+alt+backspace"}, p("rld"), caretAt({0}, 0)},
    });
}

// The caret keeps its place in every case, as only what follows it is removed or pulled in.
TEST(BlockEditing, DeleteJoinsTheTextAfter)
{
    // When the first child "b" is joined to its parent, its own child "x" takes its place, ahead
    // of the sibling "c", so no block is lost and the order stays. A divider after the caret is
    // deleted, but a table is kept, and the next cell is not joined either. Ctrl+delete takes
    // "hello" and leaves the space after it.
    run({
        {"deletes a character", p("ab"), caretAt({0}, 0), {"delete"}, p("b"), caretAt({0}, 0)},
        {"deletes a character of two units whole", p("😀b"), caretAt({0}, 0), {"delete"}, p("b"), caretAt({0}, 0)},
        {"joins the next block", p("ab") + "," + p("cd"), caretAt({0}, 2), {"delete"}, p("abcd"), caretAt({0}, 2)},
        {"joins the first child in its place", bullet("a", p("b", p("x")) + "," + p("c")), caretAt({0}, 1), {"delete"},
         bullet("ab", p("x") + "," + p("c")), caretAt({0}, 1)},
        {"deletes a divider after", p("a") + R"(,{"type":"divider"},)" + p("b"), caretAt({0}, 1), {"delete"}, p("a") + "," + p("b"),
         caretAt({0}, 1)},
        {"keeps a table after", p("a") + "," + table2x1, caretAt({0}, 1), {"delete"}, p("a") + "," + table2x1, caretAt({0}, 1)},
        {"never joins the next cell", table2x1, caretAt({0, 0, 0}, 2), {"delete"}, table2x1, caretAt({0, 0, 0}, 2)},
        {"the right word", p("hello world"), caretAt({0}, 0), {"ctrl+delete"}, p(" world"), caretAt({0}, 0)},
    });
}

// The selection has to follow the moved blocks: their paths change, but the offsets inside the
// text do not.
TEST(BlockEditing, TabIndentsAndShiftTabOutdents)
{
    // Tab makes a block the last child of the one before it, so "b" at {1} becomes {0, 0}, or {0,
    // 1} behind an existing child. It does nothing for the first block or under a heading.
    // Shift+tab puts the block right behind its parent and hands it the siblings that followed, so
    // "c" ends up under "b". Tab and shift+tab therefore cancel out in the last case, where
    // nothing follows "b".
    run({
        {"into the previous block", p("a") + "," + p("b"), caretAt({1}, 1), {"tab"}, p("a", p("b")), caretAt({0, 0}, 1)},
        {"a range of blocks together", p("a") + "," + p("b") + "," + p("c"), Selection{{{1}, 0}, {{2}, 1}}, {"tab"},
         p("a", p("b") + "," + p("c")), Selection{{{0, 0}, 0}, {{0, 1}, 1}}},
        {"behind existing children", bullet("a", bullet("b")) + "," + bullet("c"), caretAt({1}, 0), {"tab"},
         bullet("a", bullet("b") + "," + bullet("c")), caretAt({0, 1}, 0)},
        {"not the first block", p("a"), caretAt({0}, 0), {"tab"}, p("a"), caretAt({0}, 0)},
        {"not under a heading", node("heading", text("h"), R"(,"level":1)") + "," + p("b"), caretAt({1}, 0), {"tab"},
         node("heading", text("h"), R"(,"level":1)") + "," + p("b"), caretAt({1}, 0)},
        {"out behind the parent", bullet("a", bullet("b") + "," + bullet("c")), caretAt({0, 0}, 1), {"shift+tab"},
         bullet("a") + "," + bullet("b", bullet("c")), caretAt({1}, 1)},
        {"a top-level block stays", p("a"), caretAt({0}, 0), {"shift+tab"}, p("a"), caretAt({0}, 0)},
        {"in and out again", p("a") + "," + p("b"), caretAt({1}, 0), {"tab", "shift+tab"}, p("a") + "," + p("b"), caretAt({1}, 0)},
    });
}
