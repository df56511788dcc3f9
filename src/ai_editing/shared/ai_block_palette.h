#pragma once
// The colours every view of the AI assistant block takes (the operations'
// own icon colours and badge gradients aside), in a light and a dark variant;
// a view reads the one of its current theme, so both modes follow a switch.
#include <QColor>

class QWidget;

namespace mofan {

struct AiBlockPalette {
    QColor background;
    QColor bodyText;
    QColor secondaryText;
    QColor hover;
    QColor splash;  // the flash of a press
    QColor divider;
    QColor border;
    QColor shadow;
    QColor buttonFill;
    QColor error;
    QColor accent;
    QColor reasoningHighlight; // behind the reasoning text
    QColor hint;

    static const AiBlockPalette& light();
    static const AiBlockPalette& dark();
    // The dark variant when the widget's theme is dark, else the light one.
    // Read it when painting or on a palette change, like the theme.
    static const AiBlockPalette& of(const QWidget* widget);

    bool operator==(const AiBlockPalette&) const = default;
};

} // namespace mofan
