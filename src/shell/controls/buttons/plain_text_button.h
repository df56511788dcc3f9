#pragma once
// A FocusCard at least 100 x 40 on the scheme's surface colour with a border
// and text in the scheme's primary colour.
#include "shell/controls/hover/focus_card.h"

namespace mofan {

class GeneralText;

class PlainTextButton : public FocusCard {
    Q_OBJECT
public:
    PlainTextButton(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);

    GeneralText* label() const { return label_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    GeneralText* label_ = nullptr;
};

} // namespace mofan
