#pragma once
// A FocusCard at least 100 x 40 filled with the scheme's primary colour,
// showing its text in the on-primary colour.
#include "shell/controls/hover/focus_card.h"

namespace mofan {

class GeneralText;

class FilledTextButton : public FocusCard {
    Q_OBJECT
public:
    FilledTextButton(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);

    GeneralText* label() const { return label_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    GeneralText* label_ = nullptr;
};

} // namespace mofan
