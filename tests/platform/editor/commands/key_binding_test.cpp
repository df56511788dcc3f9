/*
 * Checks how key bindings are read from text, stored as JSON and built from Qt key presses, and
 * how a command shortcut matches them. A small helper builds the expected bindings from four
 * modifier flags and a key label, and the table tests compare whole bindings with them. The
 * shortcut test builds on parsing, because it makes its probe bindings with parseAlternative. The
 * platform is passed in as a value, so the macOS rules and the Windows and Linux rules are both
 * checked on whatever machine runs the tests.
 */
#include "platform/editor/commands/command_shortcut.h"
#include "platform/editor/commands/key_binding.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// The flags go alt, control, meta, shift, so binding(false, true, false, true, "z") is
// ctrl+shift+z. Four bools compile in any order, so a swapped pair shows up only as a failed
// comparison.
KeyBinding binding(bool alt, bool control, bool meta, bool shift, const char* label)
{
    return {alt, control, meta, shift, QString::fromUtf8(label)};
}

} // namespace

TEST(KeyBinding, ParsesBindingTexts)
{
    struct Case {
        const char* text;
        std::vector<KeyBinding> expected;
    };
    // Commas separate alternatives, labels are lowered, and cmd, win and meta all set the meta
    // flag. Outer spaces go while inner ones stay, so "  Page Down " gives "page down". A modifier
    // name counts as a prefix only when a separator follows it: "ctrl+-" leaves "-" as the key,
    // and in "ctrl+shift" the last word becomes the label with the shift flag off.
    const std::vector<Case> cases = {
        {"ctrl+y,ctrl+shift+z", {binding(false, true, false, false, "y"), binding(false, true, false, true, "z")}},
        {"Cmd-C", {binding(false, false, true, false, "c")}},
        {"win+d", {binding(false, false, true, false, "d")}},
        {"backspace, shift+backspace", {binding(false, false, false, false, "backspace"), binding(false, false, false, true, "backspace")}},
        {"ctrl+shift+arrow left", {binding(false, true, false, true, "arrow left")}},
        {"  Page Down ", {binding(false, false, false, false, "page down")}},
        // Prefixes come off in any order, "+" or "-" after each.
        {"shift-Alt+ctrl-meta+k", {binding(true, true, true, true, "k")}},
        {"ctrl+-", {binding(false, true, false, false, "-")}},
        {"ctrl+shift", {binding(false, true, false, false, "shift")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyBinding::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(KeyBinding, JsonFormRoundTrips)
{
    const KeyBinding original = KeyBinding::parseAlternative(QStringLiteral("alt+shift+arrow up"));
    const Json json = original.toJson();
    // The dump is compared as text, so the order of the fields is part of the expectation.
    EXPECT_EQ(json.dump(),
              R"({"isAltPressed":true,"isControlPressed":false,"isMetaPressed":false,"isShiftPressed":true,"keyLabel":"arrow up"})");
    EXPECT_EQ(KeyBinding::fromJson(json), original);
    // Reading goes by field name, so a different order gives the same binding.
    EXPECT_EQ(KeyBinding::fromJson(Json::parse(R"({"keyLabel":"a","isShiftPressed":false,"isMetaPressed":true,
        "isControlPressed":false,"isAltPressed":false})")), binding(false, false, true, false, "a"));
    // A missing flag is an error and does not default to false.
    EXPECT_THROW(KeyBinding::fromJson(Json::parse(R"({"isAltPressed":true,"keyLabel":"a"})")), JsonReadError);
    // All five fields are present here, but 1 is not accepted as a boolean.
    EXPECT_THROW(KeyBinding::fromJson(Json::parse(
                     R"({"isAltPressed":1,"isControlPressed":false,"isMetaPressed":false,"isShiftPressed":false,"keyLabel":"a"})")),
                 JsonReadError);
}

TEST(KeyBinding, KeyPressesGiveTheirCombination)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyPlatform platform;
        std::optional<KeyBinding> expected;
    };
    // Qt reports shift+tab as Key_Backtab, which maps back to "tab" with shift kept. The keypad
    // flag on an arrow key is dropped, since a binding has no field for it. A modifier pressed
    // alone gives no binding.
    const std::vector<Case> cases = {
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, KeyPlatform::windowsLinux, binding(false, true, false, true, "z")},
        {Qt::Key_Backtab, Qt::ShiftModifier, KeyPlatform::windowsLinux, binding(false, false, false, true, "tab")},
        {Qt::Key_Return, Qt::AltModifier, KeyPlatform::windowsLinux, binding(true, false, false, false, "enter")},
        {Qt::Key_Left, Qt::ControlModifier | Qt::KeypadModifier, KeyPlatform::windowsLinux, binding(false, true, false, false, "arrow left")},
        {Qt::Key_PageUp, Qt::NoModifier, KeyPlatform::windowsLinux, binding(false, false, false, false, "page up")},
        {Qt::Key_Slash, Qt::NoModifier, KeyPlatform::windowsLinux, binding(false, false, false, false, "/")},
        // Qt reports the command key as control on macOS.
        {Qt::Key_C, Qt::ControlModifier, KeyPlatform::macOs, binding(false, false, true, false, "c")},
        {Qt::Key_C, Qt::MetaModifier, KeyPlatform::macOs, binding(false, true, false, false, "c")},
        {Qt::Key_Shift, Qt::ShiftModifier, KeyPlatform::windowsLinux, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyBinding::fromKeyPress(c.key, c.modifiers, c.platform), c.expected) << c.key;
}

TEST(CommandShortcut, RespondsToItsPlatformsBindingAndRebindsInPlace)
{
    int runs = 0;
    const auto run = [&runs](EditorState&) { ++runs; return ShortcutResult::handled; };
    CommandShortcut redo(QStringLiteral("redo"), {}, QStringLiteral("ctrl+y,ctrl+shift+z"), run,
                         QStringLiteral("cmd+shift+z"), KeyPlatform::windowsLinux);
    const KeyBinding ctrlY = KeyBinding::parseAlternative(QStringLiteral("ctrl+y"));
    const KeyBinding ctrlShiftZ = KeyBinding::parseAlternative(QStringLiteral("ctrl+shift+z"));
    const KeyBinding cmdShiftZ = KeyBinding::parseAlternative(QStringLiteral("cmd+shift+z"));
    EXPECT_TRUE(redo.respondsTo(ctrlY));
    EXPECT_TRUE(redo.respondsTo(ctrlShiftZ));
    EXPECT_FALSE(redo.respondsTo(cmdShiftZ));
    // Differs from ctrl+shift+z only by the missing shift, so the modifiers have to be equal and
    // not merely contained.
    EXPECT_FALSE(redo.respondsTo(KeyBinding::parseAlternative(QStringLiteral("ctrl+z"))));

    // The new text replaces both old alternatives at once.
    redo.updateCommand(QStringLiteral("alt+r"));
    EXPECT_EQ(redo.currentCommand(), QStringLiteral("alt+r"));
    EXPECT_FALSE(redo.respondsTo(ctrlY));
    EXPECT_TRUE(redo.respondsTo(KeyBinding::parseAlternative(QStringLiteral("alt+r"))));

    const CommandShortcut mac(QStringLiteral("redo"), {}, QStringLiteral("ctrl+y,ctrl+shift+z"), run,
                              QStringLiteral("cmd+shift+z"), KeyPlatform::macOs);
    // On macOS the macOS text takes the place of the common one and is not added to it, so ctrl+y
    // gets no answer.
    EXPECT_TRUE(mac.respondsTo(cmdShiftZ));
    EXPECT_FALSE(mac.respondsTo(ctrlY));
    // Without a macOS text macOS uses the common one.
    const CommandShortcut shared(QStringLiteral("indent"), {}, QStringLiteral("tab"), run, QString(), KeyPlatform::macOs);
    EXPECT_TRUE(shared.respondsTo(KeyBinding::parseAlternative(QStringLiteral("tab"))));
}
