/*
 * Routes one key press through commands, character shortcuts and plain typing until something
 * takes it. handleKey tries the commands first and, when they ignore the press, passes the cleaned
 * text to handleTextInput. The lists are walked while handlers run, so a handler must not add or
 * remove entries. The editor state is held by reference and has to outlive this object.
 */
#include "platform/editor/commands/editor_keyboard.h"

#include "platform/editor/commands/text_input.h"
#include "platform/editor/state/editor_state.h"

namespace mofan {

EditorKeyboard::EditorKeyboard(EditorState& state, std::vector<CharacterShortcut> characterShortcuts,
                               std::vector<CommandShortcut> commandShortcuts)
    : state_(state), characterShortcuts_(std::move(characterShortcuts)), commandShortcuts_(std::move(commandShortcuts))
{
}

bool EditorKeyboard::active() const
{
    return state_.editable() && !state_.keyboardSuspended();
}

ShortcutResult EditorKeyboard::handleKeyPress(const KeyBinding& pressed)
{
    if (!active())
        return ShortcutResult::ignored;
    for (const CommandShortcut& command : commandShortcuts_) {
        if (!command.respondsTo(pressed))
            continue;
        const ShortcutResult result = command.handle(state_);
        if (result != ShortcutResult::ignored)
            return result;
    }
    return ShortcutResult::ignored;
}

bool EditorKeyboard::handleTextInput(const QString& input)
{
    if (!active() || input.isEmpty())
        return false;
    const QString text = input == u" \n" ? QStringLiteral("\n") : input;
    // QString holds UTF-16, so one character beyond the basic plane, such as an emoji, has size 2
    // as a surrogate pair.
    const bool oneCharacter = text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate());
    if (oneCharacter) {
        for (const CharacterShortcut& shortcut : characterShortcuts_) {
            if (shortcut.character == text && shortcut.handler && shortcut.handler(state_))
                return true;
        }
    }
    return insertTextAtSelection(state_, text);
}

bool EditorKeyboard::handleKey(const KeyBinding& pressed, const QString& text)
{
    // skipRemainingHandlers also stops here, so its key types no text.
    if (handleKeyPress(pressed) != ShortcutResult::ignored)
        return true;
    QString typed = text;
    // The pair goes first, or "\r\n" would turn into two line breaks.
    typed.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (typed.isEmpty())
        return false;
    // Enter and Tab that no command took are typed as they are.
    const QString rest = QString(typed).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    if (!rest.isEmpty() && !isTypedKeyText(rest))
        return false;
    return handleTextInput(typed);
}

} // namespace mofan
