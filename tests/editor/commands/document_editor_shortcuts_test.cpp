/*
 * Runs the document editor's typed-character rules, key commands and context menu items against
 * small documents and checks the block JSON, the selection and a log of the hooks they called.
 * Page supplies the recording hooks, builds both shortcut lists around them, applies user bindings
 * and hands the result to a TypingEditor; the tests then press keys or type and read the outcome.
 * Several commands may answer the same key: one that ignores it passes it to the next in the list,
 * so much of what is checked here rests on list order. Editors made from one Page share its log,
 * which grows until a test clears it.
 */
#include "editor/commands/document_editor_shortcuts.h"
#include "platform/editor/commands/custom_shortcuts.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// The page's hooks and the editor's, recording what the commands do.
struct Page {
    // Both hook sets are shared pointers, so the commands built from them and the context menu can
    // hold the same objects that the constructor fills in.
    std::shared_ptr<EditorCommandHooks> hooks = std::make_shared<EditorCommandHooks>();
    std::shared_ptr<DocumentEditorHooks> page = std::make_shared<DocumentEditorHooks>();
    std::vector<std::string> calls;
    QString clipboardText;

    // The hooks capture this, so a Page must stay at its address and outlive the editors built
    // from it. A copy would share the same hook objects and its editors would still write to the
    // first page's log.
    Page()
    {
        // Logging the range shows what was selected at the moment of the call. The selection is
        // read without a check, so a command may call this hook only while there is one.
        page->copyWithFormatting = [this](EditorState& s) { calls.push_back("copy with formatting " + s.selection()->toString().toStdString()); };
        // Paste is only logged and leaves document and selection alone, so a cut that follows in
        // the same test still finds its range.
        page->pasteWithFormatting = [this](EditorState&) { calls.push_back("paste with formatting"); };
        page->showFindDialog = [this](EditorState&, bool replace) { calls.push_back(replace ? "find and replace" : "find"); };
        page->showSlashMenu = [this](EditorState&) { calls.push_back("slash menu"); };
        // The editor's own copy and slash menu are logged with the word standard in front, which
        // tells a fallback to them from the page's versions.
        hooks->writeClipboard = [this](const QString& text, const QString&) { calls.push_back("standard copy " + text.toStdString()); };
        hooks->readClipboardText = [this] {
            calls.push_back("read plain text");
            return clipboardText;
        };
        hooks->showSlashMenu = [this](EditorState&) { calls.push_back("standard slash menu"); };
    }

    // The platform is fixed to Windows and Linux, so the ctrl bindings used by the tests hold on
    // whatever system runs them.
    TypingEditor editor(const std::string& blocks, std::optional<Selection> selection,
                        const std::vector<CustomShortcut>& custom = {}) const
    {
        auto commands = documentEditorCommandShortcuts(hooks, page, KeyPlatform::windowsLinux);
        // Rebinding edits the list in place, so it has to come before the list is moved into the
        // editor.
        applyCustomShortcuts(custom, commands);
        return TypingEditor(blocks, std::move(selection), documentEditorCharacterShortcuts(hooks, page), std::move(commands));
    }
};

// The text goes into the JSON unescaped, so a line break is written as "\\n" in the source and
// becomes the JSON escape \n. In selections that break counts as one character. Results are
// compared as strings, so the key order here must match what the editor writes out.
std::string code(const char* text)
{
    return std::string(R"({"type":"code","data":{"delta":[{"insert":")") + text + R"("}],"language":"cpp"}})";
}

// Plain enter carries a carriage return as its text because splitting a block or adding a line is
// done by character shortcuts, not by a command; the only command bound to bare enter is the one
// for table cells. Shift+enter is a command of its own and needs no text.
void press(TypingEditor& editor, const char* binding)
{
    const KeyBinding key = KeyBinding::parseAlternative(QString::fromUtf8(binding));
    editor.keyboard->handleKey(key, key.keyLabel == u"enter" && !key.shift ? QStringLiteral("\r") : QString());
}

} // namespace

// Order is behaviour here: the code block entries come first so that they can take a key before
// the general rule for it, and the page's clipboard commands come before the standard ones. Moving
// an entry can change what a key does even though the set of entries stays the same.
TEST(DocumentEditorShortcuts, ListsKeepTheirOrder)
{
    // Names are not unique: six entries share the code block name and three the one for double
    // asterisks, so only the pair of name and character identifies an entry. The six code block
    // characters are those that would otherwise start a new block, open the menu or trigger
    // formatting.
    const std::vector<std::pair<QString, QString>> characters = {
        {"press enter in code block", "\n"}, {"press enter in code block", " "}, {"press enter in code block", "/"},
        {"press enter in code block", "_"}, {"press enter in code block", "*"}, {"press enter in code block", "~"},
        {"show the slash menu", "/"},
        {"insert new block after bulleted list", "\n"}, {"insert new block after todo list", "\n"},
        {"insert new block after numbered list", "\n"}, {"insert new block after heading", "\n"}, {"insert a new line", "\n"},
        {"format asterisk to bulleted list", " "}, {"format minus to bulleted list", " "}, {"format number to numbered list", " "},
        {"format greater to quote", " "}, {"format sign to heading list", " "},
        {"format empty square brackets to unchecked todo list", " "},
        {"format hyphen and empty square brackets to unchecked todo list", " "},
        {"format filled square brackets to checked todo list", " "},
        {"format hyphen and filled square brackets to checked todo list", " "},
        {"convert minuses to a divider", "-"}, {"convert stars to a divider", "*"}, {"convert underscore to a divider", "_"},
        {"format the text surrounded by single backquote to code", "`"},
        {"format the text surrounded by single underscore to italic", "_"},
        {"format the text surrounded by single asterisk to italic", "*"},
        {"format the text surrounded by single tilde to strikethrough", "~"},
        {"format the text surrounded by double asterisks to bold", "~"},
        {"format the text surrounded by double asterisks to bold", "*"},
        {"format the text surrounded by double underscores to bold", "_"},
        {"format double hyphen into an em dash", "-"},
        {"format the text surrounded by double asterisks to bold", ")"},
        {"format = + > into ⇒", ">"},
    };
    std::vector<std::pair<QString, QString>> actual;
    // Null hooks are enough for reading names and characters, since no shortcut is run.
    for (const auto& shortcut : documentEditorCharacterShortcuts(nullptr, nullptr))
        actual.emplace_back(shortcut.key, shortcut.character);
    // The length is checked apart from the contents, so an added or lost entry shows up as a plain
    // number before the long list difference.
    EXPECT_EQ(actual.size(), 34u);
    EXPECT_EQ(actual, characters);

    // An empty macOs means that the command has no binding of its own there and uses the common
    // one. The defaulted comparison lets whole vectors be compared.
    struct Command {
        QString key;
        QString command;
        QString macOs;
        bool operator==(const Command&) const = default;
    };
    // Repeated keys show the chain of handlers. For ctrl+v it is the paste in code blocks at index
    // 1, the paste with formatting at index 6 and the standard paste near the end; tab goes from
    // code block to table cell to indent. A comma separates alternative bindings, and the strings
    // are compared exactly, including the space in "backspace, shift+backspace".
    const std::vector<Command> commands = {
        {"insert a new paragraph next to the code block", "shift+enter", ""},
        {"paste in codeblock", "ctrl+v", "cmd+v"},
        {"ctrl + a to select all content inside a code block", "ctrl+a", "meta+a"},
        {"tab to insert two spaces at the line start in code block", "tab", ""},
        {"shift + tab to delete two spaces at the line start in code block", "shift+tab", ""},
        {"copy the selected content", "ctrl+c", "cmd+c"},
        {"paste the content", "ctrl+v", "cmd+v"},
        {"cut the selected content", "ctrl+x", "cmd+x"},
        {"undo", "ctrl+z", "cmd+z"},
        {"redo", "ctrl+y,ctrl+shift+z", "cmd+shift+z"},
        {"convert to paragraph", "backspace", ""},
        {"Don't add new line in table cell", "enter", ""},
        {"Move to left cell if its at start of current cell", "arrow left", ""},
        {"Move to right cell if its at the end of current cell", "arrow right", ""},
        {"Move to up cell at same offset", "arrow up", ""},
        {"Move to down cell at same offset", "arrow down", ""},
        {"Navigate around the cells at same offset", "tab", ""},
        {"Navigate around the cells at same offset in reverse", "shift+tab", ""},
        {"Stop at the beginning of the cell", "backspace", ""},
        {"backspace", "backspace, shift+backspace", ""},
        {"delete the left word", "ctrl+backspace", "alt+backspace"},
        {"delete the left line", "ctrl+alt+backspace", "cmd+backspace"},
        {"Delete Key", "delete, shift+delete", ""},
        {"delete the right word", "ctrl+delete", "alt+delete"},
        {"move the cursor backward one character", "arrow left", ""},
        {"move the cursor at the start of line", "home", "cmd+arrow left"},
        {"move the cursor to the left word", "ctrl+arrow left", "alt+arrow left"},
        {"move the cursor left select", "shift+arrow left", ""},
        {"move cursor to select till start of line", "shift+home", "cmd+shift+arrow left"},
        {"move the cursor to select the left word", "ctrl+shift+arrow left", "alt+shift+arrow left"},
        {"move the cursor forward one character", "arrow right", ""},
        {"move the cursor to the end of line", "end", "cmd+arrow right"},
        {"move the cursor to the right word", "ctrl+arrow right", "alt+arrow right"},
        {"move the cursor right select", "shift+arrow right", ""},
        {"move cursor to select till end of line", "shift+end", "cmd+shift+arrow right"},
        {"move the cursor to select the right word", "ctrl+shift+arrow right", "alt+shift+arrow right"},
        {"move the cursor upward", "arrow up", ""},
        {"move cursor to start of file and select all", "ctrl+shift+arrow up", "cmd+shift+arrow up"},
        {"move cursor to start of file", "ctrl+arrow up", "cmd+arrow up"},
        {"move cursor up and select one line", "shift+arrow up", ""},
        {"move the cursor downward", "arrow down", ""},
        {"move cursor to end of file and select all", "ctrl+shift+arrow down", "cmd+shift+arrow down"},
        {"move cursor to end of file", "ctrl+arrow down", "cmd+arrow down"},
        {"move cursor down and select one line", "shift+arrow down", ""},
        {"scroll to the top of the document", "ctrl+home", "home"},
        {"scroll to the bottom of the document", "ctrl+end", "end"},
        {"toggle the todo list", "ctrl+enter", "cmd+enter"},
        {"toggle bold", "ctrl+b", "cmd+b"},
        {"toggle italic", "ctrl+i", "cmd+i"},
        {"toggle underline", "ctrl+u", "cmd+u"},
        {"toggle strikethrough", "ctrl+shift+s", "cmd+shift+s"},
        {"toggle code", "ctrl+e", "cmd+e"},
        {"toggle into Heading 1", "ctrl+shift+t", "cmd+shift+t"},
        {"toggle into Heading 2", "ctrl+shift+g", "cmd+shift+g"},
        {"toggle into Heading 3", "ctrl+shift+j", "cmd+shift+j"},
        {"toggle Body", "ctrl+shift+b", "cmd+shift+b"},
        {"toggle highlight", "ctrl+shift+h", "cmd+shift+h"},
        {"link menu", "ctrl+k", "cmd+k"},
        {"open inline link", "alt+enter", ""},
        {"open links", "alt+shift+enter", ""},
        {"indent", "tab", ""},
        {"outdent", "shift+tab", ""},
        {"exit the editing mode", "escape", ""},
        {"scroll one page up", "page up", ""},
        {"scroll one page down", "page down", ""},
        {"select all the selectable content", "ctrl+a", "cmd+a"},
        {"copy the selected content", "ctrl+c", "cmd+c"},
        {"paste the content", "ctrl+v", "cmd+v"},
        {"paste the content as plain text", "ctrl+shift+v", "cmd+shift+v"},
        {"cut the selected content", "ctrl+x", "cmd+x"},
        {"show the find dialog", "ctrl+f", "cmd+f"},
        {"show the find and replace dialog", "ctrl+h", "cmd+h"},
    };
    std::vector<Command> actualCommands;
    for (const auto& command : documentEditorCommandShortcuts(nullptr, nullptr, KeyPlatform::windowsLinux))
        actualCommands.push_back({command.key(), command.command(), command.macOsCommand()});
    EXPECT_EQ(actualCommands.size(), 72u);
    EXPECT_EQ(actualCommands, commands);

    // The rebindable catalogue is the list without the find commands, made
    // afresh on every call.
    auto catalogue = rebindableCommands(nullptr, nullptr, KeyPlatform::windowsLinux);
    // A fatal check, because the next lines index into the list and a shorter one would be read
    // out of bounds.
    ASSERT_EQ(catalogue.size(), 70u);
    // The two find commands stand at the very end of the full list, so leaving them out does not
    // shift the others: index 5 is the page's copy in both lists.
    EXPECT_EQ(catalogue[5].description(), QStringLiteral("copy the selected content (with formatting)"));
    catalogue[5].updateCommand(QStringLiteral("alt+c"));
    EXPECT_EQ(rebindableCommands(nullptr, nullptr, KeyPlatform::windowsLinux)[5].currentCommand(), QStringLiteral("ctrl+c"));

    // macOS takes its own binding where one is given.
    const auto mac = documentEditorCommandShortcuts(nullptr, nullptr, KeyPlatform::macOs);
    // For redo the single macOS binding replaces both common alternatives, ctrl+y and
    // ctrl+shift+z. Index 10 has an empty macOS string and so keeps backspace.
    EXPECT_EQ(mac[9].currentCommand(), QStringLiteral("cmd+shift+z"));
    EXPECT_EQ(mac[10].currentCommand(), QStringLiteral("backspace"));
}

TEST(DocumentEditorShortcuts, CodeBlockKeysActAsInAPlainTextEditor)
{
    // The keys are pressed first and the text is typed after them; a case leaves the one it does
    // not need empty.
    struct Case {
        const char* name;
        std::string blocks;
        Selection selection;
        std::vector<const char*> keys;
        const char* typed;
        std::string expected;
        Selection after;
    };
    // Offsets count from the start of the block, not of the line. In "a\nbcd" the second line
    // starts at 2, so tab with the caret at 4 inserts two spaces at 2 and the caret moves to 6.
    // Shift+tab takes the caret back by two but not past the line start: in "  bc" it goes from 1
    // to 0. Ctrl+a keeps to the code block while the selection lies inside it; a selection across
    // blocks falls through to the general command, which takes the whole document.
    const std::vector<Case> cases = {
        {"enter adds a line inside", code("ab"), caretAt({0}, 2), {"enter"}, "", code("ab\\n"), caretAt({0}, 3)},
        {"markdown is typed literally", code(""), caretAt({0}, 0), {}, "**a** _b_ - [] /", code("**a** _b_ - [] /"), caretAt({0}, 16)},
        {"shift+enter leaves with the rest", code("ab"), caretAt({0}, 1), {"shift+enter"}, "",
         code("a") + "," + paragraphJson("b"), caretAt({1}, 0)},
        {"shift+enter at the end", code("ab"), caretAt({0}, 2), {"shift+enter"}, "", code("ab") + "," + paragraphJson(""), caretAt({1}, 0)},
        {"tab indents the caret's line", code("a\\nbcd"), caretAt({0}, 4), {"tab"}, "", code("a\\n  bcd"), caretAt({0}, 6)},
        {"tab on an empty line", code("a\\n\\nb"), caretAt({0}, 2), {"tab"}, "", code("a\\n  \\nb"), caretAt({0}, 4)},
        {"before a line break tab indents the line it ends", code("ab\\ncd"), caretAt({0}, 2), {"tab"}, "", code("  ab\\ncd"),
         caretAt({0}, 4)},
        {"shift+tab removes two spaces", code("a\\n  bc"), caretAt({0}, 6), {"shift+tab"}, "", code("a\\nbc"), caretAt({0}, 4)},
        {"shift+tab keeps the caret on its line", code("  bc"), caretAt({0}, 1), {"shift+tab"}, "", code("bc"), caretAt({0}, 0)},
        {"shift+tab with one space changes nothing", code(" bc"), caretAt({0}, 2), {"shift+tab"}, "", code(" bc"), caretAt({0}, 2)},
        {"ctrl+a selects the block's text", paragraphJson("p") + "," + code("abc"), caretAt({1}, 1), {"ctrl+a"}, "",
         paragraphJson("p") + "," + code("abc"), Selection::single({1}, 0, 3)},
        {"a second ctrl+a stays in the block", paragraphJson("p") + "," + code("abc"), caretAt({1}, 1), {"ctrl+a", "ctrl+a"}, "",
         paragraphJson("p") + "," + code("abc"), Selection::single({1}, 0, 3)},
        {"ctrl+a across blocks selects everything", paragraphJson("p") + "," + code("abc"), Selection{{{0}, 0}, {{1}, 1}}, {"ctrl+a"}, "",
         paragraphJson("p") + "," + code("abc"), Selection{{{0}, 0}, {{1}, 3}}},
        {"outside code the rules apply", paragraphJson(""), caretAt({0}, 0), {}, "**a**", R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"bold":true}}]}})",
         caretAt({0}, 1)},
    };
    for (const auto& c : cases) {
        // A new page for each case keeps one case's calls out of the next one's log.
        Page page;
        auto editor = page.editor(c.blocks, c.selection);
        for (const char* key : c.keys)
            press(editor, key);
        editor.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.blocks(), c.expected) << c.name;
        EXPECT_EQ(editor.selection(), c.after) << c.name;
        // An empty log proves that the slash typed inside code opened neither the page's menu nor
        // the standard one.
        EXPECT_TRUE(page.calls.empty()) << c.name;
    }
}

TEST(DocumentEditorShortcuts, PasteInCodeTakesThePlainText)
{
    Page page;
    // This is a real line break, as a clipboard would hold it, whereas code() below needs the
    // escaped form.
    page.clipboardText = QStringLiteral("x = 1;\ny = 2;");
    auto editor = page.editor(code("abc"), Selection::single({0}, 1, 2));
    EXPECT_EQ(editor.press("ctrl+v"), ShortcutResult::handled);
    // The selected "b" is replaced by 13 characters, six on each line and the break between them,
    // so the caret lands at 1 + 13 = 14.
    EXPECT_EQ(editor.blocks(), code("ax = 1;\\ny = 2;c"));
    EXPECT_EQ(editor.selection(), caretAt({0}, 14));
    // The code block's paste handles the key, so the page's paste with formatting further down the
    // list is not reached.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"read plain text"}));

    // Outside code the paste with formatting runs.
    auto outside = page.editor(paragraphJson("p") + "," + code("abc"), caretAt({0}, 1));
    // The outside editor logs to the same page, so the entry of the first paste has to go before
    // the exact comparison.
    page.calls.clear();
    outside.press("ctrl+v");
    EXPECT_EQ(page.calls, (std::vector<std::string>{"paste with formatting"}));
}

TEST(DocumentEditorShortcuts, SlashOpensThePagesMenuAndNotInCode)
{
    Page page;
    auto editor = page.editor(paragraphJson("a") + "," + code("b"), caretAt({0}, 1));
    editor.type("/");
    // The slash stays in the paragraph as text as well as opening the menu.
    EXPECT_EQ(editor.blocks(), paragraphJson("a/") + "," + code("b"));
    EXPECT_EQ(page.calls, (std::vector<std::string>{"slash menu"}));
    editor.state->setSelection(caretAt({1}, 1));
    editor.type("/");
    EXPECT_EQ(editor.blocks(), paragraphJson("a/") + "," + code("b/"));
    // The log was not cleared, so a count of one means that the second slash, typed in the code
    // block, opened nothing.
    EXPECT_EQ(page.calls.size(), 1u);
}

TEST(DocumentEditorShortcuts, ClipboardWithFormattingGoesFirst)
{
    Page page;
    auto editor = page.editor(paragraphJson("abc"), caretAt({0}, 1));
    // Nothing selected: the copy with formatting passes the key to the
    // standard copy, which has nothing to copy.
    EXPECT_EQ(editor.press("ctrl+c"), ShortcutResult::ignored);
    EXPECT_TRUE(page.calls.empty());

    // Copy, paste and cut run on this one selection without setting it again, which works because
    // neither the copy nor the recorded paste changes it.
    editor.state->setSelection(Selection::single({0}, 0, 2));
    EXPECT_EQ(editor.press("ctrl+c"), ShortcutResult::handled);
    EXPECT_EQ(editor.press("ctrl+v"), ShortcutResult::handled);
    EXPECT_EQ(editor.press("ctrl+x"), ShortcutResult::handled);
    const std::string selected = "copy with formatting " + Selection::single({0}, 0, 2).toString().toStdString();
    // The last entry carries the full range, so cut calls the copy hook while the text is still
    // selected and deletes it afterwards.
    EXPECT_EQ(page.calls, (std::vector<std::string>{selected, "paste with formatting", selected}));
    EXPECT_EQ(editor.blocks(), paragraphJson("c"));
    // Cut is handled even with nothing selected.
    EXPECT_EQ(editor.press("ctrl+x"), ShortcutResult::handled);
    // The count is still three: with only a caret, cut takes the key but copies nothing.
    EXPECT_EQ(page.calls.size(), 3u);

    // Having no selection differs from having a caret: there is no place to paste into, so every
    // command bound to ctrl+v lets the key pass.
    editor.state->setSelection(std::nullopt);
    EXPECT_EQ(editor.press("ctrl+v"), ShortcutResult::ignored);

    // The context menu runs the same commands.
    auto menuEditor = page.editor(paragraphJson("abc"), Selection::single({0}, 1, 3));
    const ContextMenuGroups menu = documentEditorContextMenu(page.page);
    // Fatal, since the group at index 0 is read below.
    ASSERT_EQ(menu.size(), 1u);
    QStringList labels;
    for (const auto& item : menu[0])
        labels << item.name();
    // The expected labels are translation keys, not translated words. Their order is also the
    // order in which the loop below runs the items.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("document.plugins.contextMenu.copy"), QStringLiteral("document.plugins.contextMenu.paste"),
                                   QStringLiteral("document.plugins.contextMenu.cut")}));
    page.calls.clear();
    // The items act on the state directly, without a keyboard. Cut comes last and still finds the
    // range 1 to 3, which turns "abc" into "a".
    for (const auto& item : menu[0])
        item.onPressed(*menuEditor.state);
    const std::string range = "copy with formatting " + Selection::single({0}, 1, 3).toString().toStdString();
    EXPECT_EQ(page.calls, (std::vector<std::string>{range, "paste with formatting", range}));
    EXPECT_EQ(menuEditor.blocks(), paragraphJson("a"));

    // Given the editor's hooks, an item whose command lets the key pass runs
    // the standard command of the same key, as the key would.
    const ContextMenuGroups withFallback = documentEditorContextMenu(nullptr, page.hooks);
    auto fallbackEditor = page.editor(paragraphJson("abcd"), Selection::single({0}, 1, 3));
    page.calls.clear();
    page.clipboardText = "xy";
    for (const auto& item : withFallback[0])
        item.onPressed(*fallbackEditor.state);
    // Copy writes "bc", paste puts "xy" in its place and leaves just a caret, so the cut that
    // follows adds no third entry.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"standard copy bc", "read plain text"})) << "nothing left to cut";
    EXPECT_EQ(fallbackEditor.blocks(), paragraphJson("axyd"));
}

// Both keys end in the same hook, and its flag tells them apart: false is logged as find, true as
// find and replace.
TEST(DocumentEditorShortcuts, FindCommandsOpenThePanel)
{
    Page page;
    auto editor = page.editor(paragraphJson("abc"), caretAt({0}, 1));
    editor.press("ctrl+f");
    editor.press("ctrl+h");
    EXPECT_EQ(page.calls, (std::vector<std::string>{"find", "find and replace"}));
}

TEST(DocumentEditorShortcuts, UserBindings)
{
    // A free binding for bold: it toggles bold and ctrl+b does nothing.
    Page page;
    // A custom shortcut names the command by its key, the same string that the list test checks,
    // so renaming a command would detach the bindings users have stored under it.
    auto editor = page.editor(paragraphJson("abc"), Selection::single({0}, 0, 1), {{"toggle bold", "ctrl+shift+l"}});
    EXPECT_EQ(editor.press("ctrl+b"), ShortcutResult::ignored);
    EXPECT_EQ(editor.blocks(), paragraphJson("abc"));
    EXPECT_EQ(editor.press("ctrl+shift+l"), ShortcutResult::handled);
    // Bold covers only the selected first letter, so the text splits into two inserts, and the
    // plain one has no attributes entry at all.
    EXPECT_EQ(editor.blocks(), R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"bold":true}},{"insert":"bc"}]}})");

    // Moving the copy with formatting leaves ctrl+c to the standard copy.
    auto moved = page.editor(paragraphJson("abc"), Selection::single({0}, 0, 2), {{"copy the selected content", "ctrl+q"}});
    moved.press("ctrl+c");
    // Two commands carry the name "copy the selected content", and the binding moves only the
    // first, the page's. If both moved, ctrl+c would log nothing. The log needs no clearing before
    // this because toggling bold calls none of the recorded hooks.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"standard copy ab"}));
    moved.press("ctrl+q");
    EXPECT_EQ(page.calls.back(), "copy with formatting " + Selection::single({0}, 0, 2).toString().toStdString());
}
