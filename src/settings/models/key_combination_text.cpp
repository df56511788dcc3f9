#include "settings/models/key_combination_text.h"

#include "platform/editor/commands/key_binding.h"

namespace mofan {

QString keyCombinationText(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The editor's reading of the press: its key name, and on macOS the
    // command key as control.
    const std::optional<KeyBinding> pressed = KeyBinding::fromKeyPress(qtKey, modifiers);
    KeyBinding held;
    held.alt = modifiers.testFlag(Qt::AltModifier);
    held.control = modifiers.testFlag(Qt::ControlModifier);
    held.shift = modifiers.testFlag(Qt::ShiftModifier);
    held.meta = modifiers.testFlag(Qt::MetaModifier);
    if (pressed)
        held = *pressed;
    QString text;
    if (held.alt)
        text += QStringLiteral("alt+");
    if (held.control)
        text += QStringLiteral("ctrl+");
    if (held.shift)
        text += QStringLiteral("shift+");
    if (held.meta)
        text += QStringLiteral("meta+");
    return text + (pressed ? pressed->keyLabel : QString());
}

} // namespace mofan
