#pragma once
// The colours every view of the AI assistant block takes (the operations'
// own icon colours and badge gradients aside), read from the theme the view
// is shown in, so both modes follow a switch. The light variant takes the
// light theme's surface, text, greys, red and primary.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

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

    static AiBlockPalette of(const AppTheme& theme);
    // Read it when painting or on a palette change, like the theme.
    static AiBlockPalette of(const QWidget* widget);

    bool operator==(const AiBlockPalette&) const = default;
};

} // namespace mofan
