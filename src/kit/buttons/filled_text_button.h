/*
 * Fixes the style of a TextCardButton to filled and passes text, handler and parent on.
 */
#pragma once
#include "kit/buttons/text_card_button.h"

namespace mofan {

class FilledTextButton : public TextCardButton {
    Q_OBJECT
public:
    FilledTextButton(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr)
        : TextCardButton(text, std::move(onTap), Style::filled, parent)
    {
    }
};

} // namespace mofan
