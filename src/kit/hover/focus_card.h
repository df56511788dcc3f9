#pragma once
// A clickable card with a visible keyboard-focus ring: background and corner
// radius, a 1.5 px border, a hover colour, and while focused a shadow and a
// 1.8 px ring. Space or Enter activate it like a click.
#include "kit/hover/tap_area.h"

#include <QColor>
#include <QPointer>
#include <functional>

namespace mofan {

class FocusNode;

class FocusCard : public TapArea {
    Q_OBJECT
public:
    struct Params {
        QWidget* child = nullptr;
        std::function<void()> onTap {};
        QColor backgroundColor {};
        QColor hoverColor {}; // invalid: none
        int minWidth = 0;
        int minHeight = 0;
        double borderRadius = 12;
        QColor borderColor {}; // invalid: none
    };

    explicit FocusCard(Params params, QWidget* parent = nullptr);
    ~FocusCard() override;

    bool hasCardFocus() const { return hasFocus_; }
    FocusNode* focusNode() const { return focusNode_; }

protected:
    // For cards whose colours follow the theme.
    void setCardColors(const QColor& background, const QColor& hover, const QColor& border);
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setCardFocus(bool focus);

    Params params_;
    FocusNode* focusNode_ = nullptr;
    bool hasFocus_ = false;
};

} // namespace mofan
