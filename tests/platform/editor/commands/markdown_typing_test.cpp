/*
 * Types Markdown into an editor built by the shared fixtures and compares the resulting blocks, as
 * JSON text, with the expected ones. The table cases start from an empty paragraph with the caret
 * at 0, while the single scenarios start from blocks that already hold text, attributes or
 * children. Block syntax has to stand at the start of a paragraph, and inline syntax takes effect
 * when its closing character arrives. The last tests check that undo separates a conversion from
 * the typing before it, and that the slash is in the text before the menu hook runs.
 */
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

std::string delta(const std::string& ops)
{
    // The outer object is left open after the list, so the caller has to add its closing brace.
    return R"({"delta":[)" + ops + "]";
}

} // namespace

TEST(MarkdownTyping, BlockSyntaxAtTheStartOfAParagraph)
{
    struct Case {
        const char* typed;
        std::string expected;
    };
    // A marker converts on the character that completes it, so "* item" becomes a list after "* "
    // and "item" is typed into the new block. The heading level is the count of "#": three give
    // level 3, while seven stay text. A numbered item takes its number from the typed digits, so
    // "12. " gives 12. Dividers need no space and are followed by an empty paragraph.
    const std::vector<Case> cases = {
        {"- ", R"({"type":"bulleted_list","data":{"delta":[]}})"},
        {"* item", R"({"type":"bulleted_list","data":{"delta":[{"insert":"item"}]}})"},
        {"[] ", R"({"type":"todo_list","data":{"delta":[],"checked":false}})"},
        {"-[] ", R"({"type":"todo_list","data":{"delta":[],"checked":false}})"},
        {"[x] ", R"({"type":"todo_list","data":{"delta":[],"checked":true}})"},
        {"-[x] ", R"({"type":"todo_list","data":{"delta":[],"checked":true}})"},
        // "- " makes a bulleted item first; "[] " then turns it into a to-do.
        {"- [] a", R"({"type":"todo_list","data":{"delta":[{"insert":"a"}],"checked":false}})"},
        {"1. ", R"({"type":"numbered_list","data":{"delta":[],"number":1}})"},
        {"12. ", R"({"type":"numbered_list","data":{"delta":[],"number":12}})"},
        {"> ", R"({"type":"quote","data":{"delta":[]}})"},
        {"### ", R"({"type":"heading","data":{"delta":[],"level":3}})"},
        {"####### ", paragraphJson("####### ")},
        {"x- ", paragraphJson("x- ")},
        {"---", R"({"type":"divider"},{"type":"paragraph","data":{"delta":[]}})"},
        {"***", R"({"type":"divider"},{"type":"paragraph","data":{"delta":[]}})"},
        {"___", R"({"type":"divider"},{"type":"paragraph","data":{"delta":[]}})"},
    };
    for (const auto& c : cases) {
        auto editor = standardEditor(paragraphJson(""), caretAt({0}, 0));
        editor.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.blocks(), c.expected) << c.typed;
    }

    // The text after the caret stays; the block keeps its other attributes and
    // children; the caret goes to the start of the new block.
    auto editor = standardEditor(
        R"({"type":"paragraph","data":{"delta":[{"insert":"abc"}],"align":"center"},"children":[)" + paragraphJson("child") + "]}",
        caretAt({0}, 0));
    editor.type("- ");
    // The written form puts the children before the data, whatever their order in the input.
    EXPECT_EQ(editor.blocks(), R"({"type":"bulleted_list","children":[)" + paragraphJson("child")
                                   + R"(],"data":{"delta":[{"insert":"abc"}],"align":"center"}})");
    EXPECT_EQ(editor.selection(), caretAt({0}, 0));

    // A heading holds no children: they follow it.
    editor = standardEditor(R"({"type":"paragraph","data":{"delta":[{"insert":"t"}]},"children":[)" + paragraphJson("child") + "]}",
                            caretAt({0}, 0));
    // The child moves from path {0, 0} to {1}, so one top-level block becomes two.
    editor.type("# ");
    EXPECT_EQ(editor.blocks(), R"({"type":"heading","data":{"delta":[{"insert":"t"}],"level":1}},)" + paragraphJson("child"));

    // Only paragraphs convert.
    editor = standardEditor(R"({"type":"heading","data":{"delta":[],"level":2}})", caretAt({0}, 0));
    editor.type("- ");
    EXPECT_EQ(editor.blocks(), R"({"type":"heading","data":{"delta":[{"insert":"- "}],"level":2}})");
}

TEST(MarkdownTyping, InlineSyntax)
{
    struct Case {
        const char* typed;
        std::string expected;
    };
    // The first brace closes the data object that delta leaves open, the second closes the block.
    const auto paragraph = [](const std::string& ops) { return R"({"type":"paragraph","data":)" + delta(ops) + "}}"; };
    // In "**a**" the first "*" after the letter must not already close an italic pair, or the last
    // one would find no bold pair to close. A closing marker after a space does not count, which
    // keeps "2 * 3 * 4" and "**a **" as text. "--" alone stays as it is, which leaves "---" free
    // to become a divider. The last case needs the x delimiter because its text contains a
    // parenthesis followed by a quote, which would end a plain raw string.
    const std::vector<Case> cases = {
        {"**a**", paragraph(R"({"insert":"a","attributes":{"bold":true}})")},
        {"__ab__", paragraph(R"({"insert":"ab","attributes":{"bold":true}})")},
        {"x *a*", paragraph(R"({"insert":"x "},{"insert":"a","attributes":{"italic":true}})")},
        {"_a_", paragraph(R"({"insert":"a","attributes":{"italic":true}})")},
        {"`code`", paragraph(R"({"insert":"code","attributes":{"code":true}})")},
        {"~a~", paragraph(R"({"insert":"a","attributes":{"strikethrough":true}})")},
        {"~~a~~", paragraph(R"({"insert":"a","attributes":{"strikethrough":true}})")},
        // Underscores inside a word are no markup; an empty pair is none.
        {"snake_case_", paragraph(R"({"insert":"snake_case_"})")},
        {"**", paragraph(R"({"insert":"**"})")},
        {"2 * 3 * 4", paragraph(R"({"insert":"2 * 3 * 4"})")},
        {"**a **", paragraph(R"({"insert":"**a **"})")},
        {"a--", paragraph(R"({"insert":"a—"})")},
        {"--", paragraph(R"({"insert":"--"})")},
        {"a=>b", paragraph(R"({"insert":"a⇒b"})")},
        {"see [docs](https://x.org/a)", paragraph(R"({"insert":"see "},{"insert":"docs","attributes":{"href":"https://x.org/a"}})")},
        {"[docs](no space)", paragraph(R"x({"insert":"[docs](no space)"})x")},
    };
    for (const auto& c : cases) {
        auto editor = standardEditor(paragraphJson(""), caretAt({0}, 0));
        editor.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.blocks(), c.expected) << c.typed;
    }

    // Text typed after the closing syntax is not formatted.
    auto editor = standardEditor(paragraphJson(""), caretAt({0}, 0));
    editor.type("**a**b");
    EXPECT_EQ(editor.blocks(), paragraph(R"({"insert":"a","attributes":{"bold":true}},{"insert":"b"})"));
    // The offset counts the two letters left, not the four stars that were removed.
    EXPECT_EQ(editor.selection(), caretAt({0}, 2));
}

TEST(MarkdownTyping, UndoTakesBackTheConversionThenTheTyping)
{
    auto editor = standardEditor(paragraphJson("x"), caretAt({0}, 0));
    editor.type("- ");
    ASSERT_EQ(editor.blocks(), R"({"type":"bulleted_list","data":{"delta":[{"insert":"x"}]}})");
    // The space that set off the conversion goes with it, so the first undo gives "-x" with the
    // caret at 1 and not "- x". The second undo takes back the hyphen.
    editor.press("ctrl+z");
    EXPECT_EQ(editor.blocks(), paragraphJson("-x"));
    EXPECT_EQ(editor.selection(), caretAt({0}, 1));
    editor.press("ctrl+z");
    EXPECT_EQ(editor.blocks(), paragraphJson("x"));
    // Two redo steps, one through each binding: the first brings back "-x", the second the list.
    editor.press("ctrl+y");
    editor.press("ctrl+shift+z");
    EXPECT_EQ(editor.blocks(), R"({"type":"bulleted_list","data":{"delta":[{"insert":"x"}]}})");
}

TEST(MarkdownTyping, SlashTypesTheSlashAndOpensTheMenu)
{
    auto hooks = std::make_shared<EditorCommandHooks>();
    int menus = 0;
    // The text is checked inside the hook because the slash has to be there at the moment the menu
    // opens. The counter is needed as well, since a hook that did not run would fail no
    // expectation.
    hooks->showSlashMenu = [&menus](EditorState& state) {
        ++menus;
        EXPECT_EQ(state.document().root().firstChild()->plainText(), QStringLiteral("a/"));
    };
    auto editor = standardEditor(paragraphJson("a"), caretAt({0}, 1), hooks);
    editor.type("/");
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(editor.selection(), caretAt({0}, 2));

    // Without a menu "/" is ordinary text.
    editor = standardEditor(paragraphJson("a"), caretAt({0}, 1));
    editor.type("/");
    EXPECT_EQ(editor.blocks(), paragraphJson("a/"));
}
