/*
 * Drives text styles and block types through key bindings and typed text, then compares the
 * resulting blocks as JSON. Toggles over a range follow one rule: if part of the selection lacks
 * the style, all of it gets it, and otherwise it is taken away. At a caret a toggle changes no
 * text but waits for the next typing. Adjacent pieces with equal attributes are expected to merge,
 * so the comparisons also pin how the text is split into inserts.
 */
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// The text goes in unescaped, so it must not contain quotes or backslashes. The extra data follows
// the delta and has to bring its own leading comma, as in ,"level":1.
std::string block(const char* type, const char* text, const std::string& more = {})
{
    return std::string(R"({"type":")") + type + R"(","data":{"delta":[{"insert":")" + text + "\"}]" + more + "}}";
}

} // namespace

TEST(TextFormatting, ToggleOnARangeSetsUnlessAllCarryIt)
{
    auto editor = standardEditor(paragraphJson("abc"), Selection::single({0}, 1, 2));
    editor.press("ctrl+b");
    EXPECT_EQ(editor.blocks(), paragraphBlockJson(R"({"insert":"a"},{"insert":"b","attributes":{"bold":true}},{"insert":"c"})"));
    // Works on the selection left by the first press, so the toggle must keep it. The three pieces
    // must also join into one insert again.
    editor.press("ctrl+b");
    EXPECT_EQ(editor.blocks(), paragraphJson("abc"));

    // Partly bold across two blocks: all of it becomes bold.
    editor = standardEditor(paragraphBlockJson(R"({"insert":"ab","attributes":{"bold":true}})") + "," + paragraphJson("cd"),
                            Selection{{{0}, 0}, {{1}, 1}});
    // The selection covers "ab" and "c". Since "c" is not bold, the press sets bold on both and
    // leaves "d" outside the range alone.
    editor.press("ctrl+b");
    EXPECT_EQ(editor.blocks(), paragraphBlockJson(R"({"insert":"ab","attributes":{"bold":true}})") + ","
                                   + paragraphBlockJson(R"({"insert":"c","attributes":{"bold":true}},{"insert":"d"})"));
    EXPECT_EQ(editor.selection(), (Selection{{{0}, 0}, {{1}, 1}}));

    struct Case {
        const char* binding;
        const char* attributes;
    };
    const std::vector<Case> cases = {
        {"ctrl+i", R"({"italic":true})"},
        {"ctrl+u", R"({"underline":true})"},
        {"ctrl+shift+s", R"({"strikethrough":true})"},
        {"ctrl+e", R"({"code":true})"},
        {"ctrl+shift+h", R"({"bg_color":"0x4cffeb3b"})"},
    };
    for (const auto& c : cases) {
        // A new editor per binding keeps one style from adding to the next.
        auto each = standardEditor(paragraphJson("ab"), Selection::single({0}, 0, 2));
        EXPECT_EQ(each.press(c.binding), ShortcutResult::handled);
        EXPECT_EQ(each.blocks(), paragraphBlockJson(std::string(R"({"insert":"ab","attributes":)") + c.attributes + "}")) << c.binding;
    }
}

TEST(TextFormatting, ToggleAtACaretStylesTheNextTypedText)
{
    // The first press leaves the blocks untouched. "xy" is then typed bold, the second press ends
    // the style, and "z" comes out plain, merging with the following "b" into "zb".
    auto editor = standardEditor(paragraphJson("ab"), caretAt({0}, 1));
    editor.press("ctrl+b");
    EXPECT_EQ(editor.blocks(), paragraphJson("ab"));
    editor.type("xy");
    editor.press("ctrl+b");
    editor.type("z");
    EXPECT_EQ(editor.blocks(),
              paragraphBlockJson(R"({"insert":"a"},{"insert":"xy","attributes":{"bold":true}},{"insert":"zb"})"));

    // Moving the caret forgets a toggled style.
    editor = standardEditor(paragraphJson("ab"), caretAt({0}, 1));
    editor.press("ctrl+i");
    // The caret goes from 1 to 2, so "c" lands at the end without the pending italic.
    editor.press("arrow right");
    editor.type("c");
    EXPECT_EQ(editor.blocks(), paragraphJson("abc"));
}

TEST(TextFormatting, TypedTextTakesTheFormattingAroundIt)
{
    const std::string linked = paragraphBlockJson(R"({"insert":"ab","attributes":{"href":"https://a.org","bold":true}},{"insert":"cd"})");
    struct Case {
        int offset;
        std::string expected;
    };
    // The link covers offsets 0 to 2. Typing at 1 is inside it and takes everything. At 2 the
    // style comes from the text before the caret, and at 0, with nothing before it, from the text
    // after; in both cases bold is taken over and the link is not.
    const std::vector<Case> cases = {
        {1, paragraphBlockJson(R"({"insert":"axb","attributes":{"href":"https://a.org","bold":true}},{"insert":"cd"})")},
        // Past a link's end the link does not go on; the rest of the style does.
        {2, paragraphBlockJson(R"({"insert":"ab","attributes":{"href":"https://a.org","bold":true}},{"insert":"x","attributes":{"bold":true}},{"insert":"cd"})")},
        {0, paragraphBlockJson(R"({"insert":"x","attributes":{"bold":true}},{"insert":"ab","attributes":{"href":"https://a.org","bold":true}},{"insert":"cd"})")},
        {4, paragraphBlockJson(R"({"insert":"ab","attributes":{"href":"https://a.org","bold":true}},{"insert":"cdx"})")},
    };
    for (const auto& c : cases) {
        auto editor = standardEditor(linked, caretAt({0}, c.offset));
        editor.type("x");
        EXPECT_EQ(editor.blocks(), c.expected) << c.offset;
    }
}

TEST(TextFormatting, BlockTypeToggles)
{
    struct Case {
        const char* name;
        std::string blocks;
        Selection selection;
        const char* binding;
        std::string expected;
    };
    // The key for a heading level turns a heading of that level back into a paragraph but switches
    // another level over. Changing the type drops data of the old one, such as "checked". A mix of
    // checked and unchecked items becomes all checked, and only when all are checked does the key
    // uncheck them.
    const std::vector<Case> cases = {
        {"paragraph to heading 1", paragraphJson("a"), caretAt({0}, 0), "ctrl+shift+t", block("heading", "a", R"(,"level":1)")},
        {"heading 1 back to a paragraph", block("heading", "a", R"(,"level":1)"), caretAt({0}, 0), "ctrl+shift+t", paragraphJson("a")},
        {"heading 1 to heading 2", block("heading", "a", R"(,"level":1)"), caretAt({0}, 0), "ctrl+shift+g", block("heading", "a", R"(,"level":2)")},
        {"several blocks to heading 3", block("bulleted_list", "a") + "," + block("todo_list", "b", R"(,"checked":true)"),
         Selection{{{0}, 0}, {{1}, 1}}, "ctrl+shift+j",
         block("heading", "a", R"(,"level":3)") + "," + block("heading", "b", R"(,"level":3)")},
        {"body text", block("quote", "a") + "," + block("heading", "b", R"(,"level":2)"), Selection{{{0}, 0}, {{1}, 1}}, "ctrl+shift+b",
         paragraphJson("a") + "," + paragraphJson("b")},
        {"check the to-do items", block("todo_list", "a", R"(,"checked":false)") + "," + block("todo_list", "b", R"(,"checked":true)"),
         Selection{{{0}, 0}, {{1}, 1}}, "ctrl+enter",
         block("todo_list", "a", R"(,"checked":true)") + "," + block("todo_list", "b", R"(,"checked":true)")},
        {"uncheck when all are checked", block("todo_list", "a", R"(,"checked":true)"), caretAt({0}, 0), "ctrl+enter",
         block("todo_list", "a", R"(,"checked":false)")},
    };
    for (const auto& c : cases) {
        auto editor = standardEditor(c.blocks, c.selection);
        EXPECT_EQ(editor.press(c.binding), ShortcutResult::handled) << c.name;
        EXPECT_EQ(editor.blocks(), c.expected) << c.name;
        // One undo must restore all the blocks of the case, even where the key changed two.
        editor.press("ctrl+z");
        EXPECT_EQ(editor.blocks(), c.blocks) << c.name << " (undone)";
    }

    auto editor = standardEditor(paragraphJson("a"), caretAt({0}, 0));
    // With no to-do item in the selection the key is passed on instead of being swallowed.
    EXPECT_EQ(editor.press("ctrl+enter"), ShortcutResult::ignored);
}
