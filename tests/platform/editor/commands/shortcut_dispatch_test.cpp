/*
 * Checks the route of a key through the editor: which command answers a binding, which character
 * shortcut answers typed text, when plain typing takes over, and how custom entries rebind
 * commands. The recorder makes shortcuts that note their name when run and return a preset answer,
 * so the tests can read the order of calls from its list. The shortcuts are moved into an editor
 * and then driven by key presses or text input. Their handlers point back at the recorder, so it
 * is declared before them and outlives them.
 */
#include "platform/editor/commands/custom_shortcuts.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Commands that record their runs and answer as told.
struct Recorder {
    // Names in the order the handlers ran, including those that declined.
    std::vector<QString> runs;

    CommandShortcut command(const char* key, const char* binding, ShortcutResult answer)
    {
        const QString name = QString::fromUtf8(key);
        // The handler keeps a pointer to this recorder, so the recorder must stay in place for as
        // long as the command can run. The name is captured by value because the local ends with
        // this call.
        return {name, {}, QString::fromUtf8(binding), [this, name, answer](EditorState&) {
                    runs.push_back(name);
                    return answer;
                },
                QString(), KeyPlatform::windowsLinux};
    }
    // With consumes false the handler is still recorded, but the search goes on and the character
    // may end up as text.
    CharacterShortcut character(const char* key, const char* character, bool consumes)
    {
        const QString name = QString::fromUtf8(key);
        return {name, QString::fromUtf8(character), [this, name, consumes](EditorState&) {
                    runs.push_back(name);
                    return consumes;
                }};
    }
};

std::vector<QString> names(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* name : list)
        result.push_back(QString::fromUtf8(name));
    return result;
}

// Reads the binding text in force now, in list order, so two commands with the same key can be
// told apart by position.
std::vector<QString> bindingsOf(const std::vector<CommandShortcut>& commands)
{
    std::vector<QString> result;
    for (const auto& command : commands)
        result.push_back(command.currentCommand());
    return result;
}

} // namespace

TEST(ShortcutDispatch, FirstAnswerOtherThanIgnoredEndsTheSearch)
{
    struct Case {
        const char* name;
        ShortcutResult second;
        ShortcutResult expected;
        std::vector<QString> runs;
    };
    // Only the answer of the second command varies. Both handled and skipRemainingHandlers end the
    // search, but press passes the answer on unchanged, so a caller can tell them apart. After
    // ignored the search reaches "fourth", whose answer becomes the result.
    const std::vector<Case> cases = {
        {"handled stops", ShortcutResult::handled, ShortcutResult::handled, names({"first", "second"})},
        {"skip remaining stops", ShortcutResult::skipRemainingHandlers, ShortcutResult::skipRemainingHandlers, names({"first", "second"})},
        {"ignored passes on", ShortcutResult::ignored, ShortcutResult::handled, names({"first", "second", "fourth"})},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        std::vector<CommandShortcut> commands;
        commands.push_back(recorder.command("first", "ctrl+k", ShortcutResult::ignored));
        // Matches through its second alternative, so every alternative in the text has to be
        // tried. The next command has a different key and must not show up in the runs.
        commands.push_back(recorder.command("second", "alt+x,ctrl+k", c.second));
        commands.push_back(recorder.command("other key", "ctrl+j", ShortcutResult::handled));
        commands.push_back(recorder.command("fourth", "ctrl+k", ShortcutResult::handled));
        TypingEditor editor(paragraphJson("a"), caretAt({0}, 1), {}, std::move(commands));
        EXPECT_EQ(editor.press("ctrl+k"), c.expected) << c.name;
        EXPECT_EQ(recorder.runs, c.runs) << c.name;
    }

    Recorder recorder;
    std::vector<CommandShortcut> commands;
    commands.push_back(recorder.command("bold", "ctrl+b", ShortcutResult::handled));
    TypingEditor editor(paragraphJson("a"), caretAt({0}, 1), {}, std::move(commands));
    // Modifiers must match exactly.
    EXPECT_EQ(editor.press("ctrl+shift+b"), ShortcutResult::ignored);
    EXPECT_TRUE(recorder.runs.empty());
}

TEST(ShortcutDispatch, CharacterShortcutsThenTyping)
{
    Recorder recorder;
    std::vector<CharacterShortcut> characters;
    // All three wait for enter. The first is asked and declines, the second takes it, and that
    // ends the search before the third.
    characters.push_back(recorder.character("declines enter", "\n", false));
    characters.push_back(recorder.character("takes enter", "\n", true));
    characters.push_back(recorder.character("never reached", "\n", true));
    characters.push_back(recorder.character("declines star", "*", false));
    TypingEditor editor(paragraphJson("ab"), caretAt({0}, 1), std::move(characters), {});

    // " \n" counts as "\n".
    EXPECT_TRUE(editor.keyboard->handleTextInput(QStringLiteral(" \n")));
    EXPECT_EQ(recorder.runs, names({"declines enter", "takes enter"}));
    // The shortcut that took the enter does nothing with it, so the text stays whole and no line
    // break is typed.
    EXPECT_EQ(editor.blocks(), paragraphJson("ab"));

    recorder.runs.clear();
    // The result is true although the rule declined, because plain typing then used the character
    // at the caret between a and b.
    EXPECT_TRUE(editor.keyboard->handleTextInput(QStringLiteral("*")));
    EXPECT_EQ(recorder.runs, names({"declines star"}));
    EXPECT_EQ(editor.blocks(), paragraphJson("a*b"));

    // Longer input is typed without asking the rules.
    recorder.runs.clear();
    // The document carries over from the step before: the caret is at 2 in "a*b", so two more
    // stars give "a***b" and move it to 4.
    EXPECT_TRUE(editor.keyboard->handleTextInput(QStringLiteral("**")));
    EXPECT_TRUE(recorder.runs.empty());
    EXPECT_EQ(editor.blocks(), paragraphJson("a***b"));
    EXPECT_EQ(editor.selection(), caretAt({0}, 4));
}

TEST(ShortcutDispatch, KeyPressFallsBackToItsTextAndStopsWhileSuspendedOrReadOnly)
{
    Recorder recorder;
    std::vector<CommandShortcut> commands;
    commands.push_back(recorder.command("declines x", "x", ShortcutResult::ignored));
    TypingEditor editor(paragraphJson(""), caretAt({0}, 0), {}, std::move(commands));
    // The optional is dereferenced at once, so pass only keys that give a binding; a modifier key
    // alone gives none. The binding and the text are separate arguments because the text is the
    // fallback when no command takes the binding.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        return editor.keyboard->handleKey(*KeyBinding::fromKeyPress(key, modifiers, KeyPlatform::windowsLinux), text);
    };

    EXPECT_TRUE(press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_EQ(recorder.runs, names({"declines x"}));
    // A control character is never typed.
    EXPECT_FALSE(press(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11")));
    EXPECT_EQ(editor.blocks(), paragraphJson("x"));

    editor.state->suspendKeyboard();
    EXPECT_FALSE(press(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")));
    // Resumed before the editor becomes read-only, so the next press is refused for that reason
    // alone.
    editor.state->resumeKeyboard();
    editor.state->setEditable(false);
    EXPECT_FALSE(press(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")));
    EXPECT_EQ(editor.blocks(), paragraphJson("x"));
    EXPECT_EQ(recorder.runs, names({"declines x"}));
}

TEST(CustomShortcuts, RebindTheFirstCommandWithTheKeyAndADifferentBinding)
{
    struct Case {
        const char* name;
        std::vector<CustomShortcut> entries;
        std::vector<QString> bindings;
    };
    // The expected lists give the bindings of copy, copy and bold. An entry rebinds the first
    // command that has its key and a binding other than the new one. With {"copy", "ctrl+q"} given
    // twice, the first pass changes the first copy; on the second pass that one already has
    // ctrl+q, so the search moves on to the second copy. The two entries for bold both hit the
    // same command, and the later one wins.
    const std::vector<Case> cases = {
        {"the first command with the key", {{"copy", "ctrl+q"}}, names({"ctrl+q", "ctrl+c", "ctrl+b"})},
        {"a binding in use already changes nothing", {{"copy", "ctrl+c"}}, names({"ctrl+c", "ctrl+c", "ctrl+b"})},
        {"the same entry twice reaches the second", {{"copy", "ctrl+q"}, {"copy", "ctrl+q"}}, names({"ctrl+q", "ctrl+q", "ctrl+b"})},
        {"an empty command is ignored", {{"bold", ""}}, names({"ctrl+c", "ctrl+c", "ctrl+b"})},
        {"an unknown key is ignored", {{"italic", "ctrl+i"}}, names({"ctrl+c", "ctrl+c", "ctrl+b"})},
        {"entries apply in file order", {{"bold", "alt+b"}, {"bold", "alt+n"}}, names({"ctrl+c", "ctrl+c", "alt+n"})},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        std::vector<CommandShortcut> commands;
        // Two commands with the same key and binding, so that only their position shows which one
        // an entry reached.
        commands.push_back(recorder.command("copy", "ctrl+c", ShortcutResult::handled));
        commands.push_back(recorder.command("copy", "ctrl+c", ShortcutResult::handled));
        commands.push_back(recorder.command("bold", "ctrl+b", ShortcutResult::handled));
        applyCustomShortcuts(c.entries, commands);
        EXPECT_EQ(bindingsOf(commands), c.bindings) << c.name;
    }

    // The rebound command answers its new binding only.
    Recorder recorder;
    std::vector<CommandShortcut> commands;
    commands.push_back(recorder.command("bold", "ctrl+b", ShortcutResult::handled));
    // Rebinds in place, and has to happen before the list is moved into the editor.
    applyCustomShortcuts({{"bold", "ctrl+shift+l"}}, commands);
    TypingEditor editor(paragraphJson("a"), caretAt({0}, 1), {}, std::move(commands));
    EXPECT_EQ(editor.press("ctrl+b"), ShortcutResult::ignored);
    EXPECT_EQ(editor.press("ctrl+shift+l"), ShortcutResult::handled);
    // A single run shows that ctrl+b no longer reached the handler and ctrl+shift+l did.
    EXPECT_EQ(recorder.runs, names({"bold"}));
}
