/*
 * Fixes the style of a TextCardButton to plain, so callers pass just the text and the tap action.
 */
#pragma once
#include "kit/buttons/text_card_button.h"

namespace mofan {

class PlainTextButton : public TextCardButton {
    Q_OBJECT
public:
    PlainTextButton(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr)
        : TextCardButton(text, std::move(onTap), Style::plain, parent)
    {
    }
};

} // namespace mofan
