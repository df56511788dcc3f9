#pragma once
// A FocusCard at least 100 x 40 showing one line of text. Filled: the
// scheme's primary colour with the text in on-primary. Plain: the surface
// colour with a primary border and primary text.
#include "kit/hover/focus_card.h"

namespace mofan {

class GeneralText;

class TextCardButton : public FocusCard {
    Q_OBJECT
public:
    enum class Style { filled, plain };

    TextCardButton(const QString& text, std::function<void()> onTap, Style style, QWidget* parent = nullptr);

    GeneralText* label() const { return label_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    Style style_;
    GeneralText* label_ = nullptr;
};

} // namespace mofan
