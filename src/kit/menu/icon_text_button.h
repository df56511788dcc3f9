#pragma once
// A menu row: a HoverBox (secondary colour at half alpha) around an optional
// 16 x 16 left icon, the text taking the remaining width, and an optional
// right icon; the whole area reacts to a click.
#include "kit/hover/tap_area.h"

#include <QMargins>
#include <functional>

namespace mofan {

class HoverBox;

class IconTextButton : public TapArea {
    Q_OBJECT
public:
    struct Params {
        QWidget* text = nullptr;
        std::function<void()> onTap {};
        QMargins margin = QMargins(6, 4, 6, 4);
        QWidget* leftIcon = nullptr;
        QWidget* rightIcon = nullptr;
        double radius = 6;
        QSize iconSize = QSize(16, 16);
    };

    explicit IconTextButton(Params params, QWidget* parent = nullptr);

    HoverBox* hoverBox() const { return hover_; }
    QWidget* leftIcon() const { return params_.leftIcon; }
    QWidget* rightIcon() const { return params_.rightIcon; }
    // Gaps shown between the pieces of the row (0, 1 or 2 of 6 px).
    int gapCount() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    Params params_;
    HoverBox* hover_ = nullptr;
};

} // namespace mofan
