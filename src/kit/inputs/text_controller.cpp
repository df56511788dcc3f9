/*
 * Keeps a text and its caret together. Every setter goes through update, which emits changed only
 * on a real difference, so a listener that writes the same values back starts no loop.
 */
#include "kit/inputs/text_controller.h"

#include <algorithm>

namespace mofan {

TextController::TextController(QObject* parent) : QObject(parent) {}

TextController::TextController(const QString& text, QObject* parent)
    : QObject(parent), text_(text), cursor_(int(text.size()))
{
}

void TextController::setText(const QString& text)
{
    update(text, int(text.size()));
}

void TextController::setCursorPosition(int position)
{
    update(text_, position);
}

void TextController::update(const QString& text, int cursorPosition)
{
    // Caret 9 in a text of length 5 becomes 5.
    const int cursor = std::clamp(cursorPosition, 0, int(text.size()));
    if (text == text_ && cursor == cursor_)
        return;
    text_ = text;
    cursor_ = cursor;
    Q_EMIT changed();
}

} // namespace mofan
