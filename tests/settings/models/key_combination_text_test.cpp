/*
 * Checks the lower-case text for a key press, its parts joined by plus signs: alt, ctrl, shift and
 * meta in that order, however the flags were combined, then the key.
 */
#include "settings/models/key_combination_text.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(KeyCombinationText, ModifiersInTheirOrderThenTheEditorsKeyName)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } cases[] = {
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, "ctrl+shift+l"},
        {Qt::Key_A, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier,
         "alt+ctrl+shift+meta+a"},
        {Qt::Key_Return, Qt::ShiftModifier, "shift+enter"},
        {Qt::Key_Left, Qt::ControlModifier, "ctrl+arrow left"},
        {Qt::Key_PageDown, Qt::NoModifier, "page down"},
        {Qt::Key_Control, Qt::ControlModifier, "ctrl+"},
    };
    // A press of Ctrl alone has the key Key_Control with its own modifier set; the modifier gives
    // "ctrl+" and the key adds no name after it.
    for (const auto& c : cases)
        EXPECT_EQ(keyCombinationText(c.key, c.modifiers), QString::fromUtf8(c.text)) << c.text;
}
