#pragma once
// The full-width primary action of the sign-in and sign-up forms: a
// TextActionButton at most 48 high in the scheme's primary colours.
#include "kit/menu/text_action_button.h"

namespace mofan {

class WideActionButton : public TextActionButton {
    Q_OBJECT
public:
    WideActionButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
};

} // namespace mofan
