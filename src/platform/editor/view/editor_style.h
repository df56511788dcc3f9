#pragma once
// How the editor draws text: page padding, caret, selection colour, the base
// text style, the styles of text attributes (bold, links, inline code ...),
// heading sizes and the hook that turns stored colour ids into colours.
// Colours left invalid follow the theme of the widget that draws.
#include "kit/theme/palettes/editor_palette.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mofan {

class Node;

struct EditorStyle {
    QMarginsF padding;
    QColor cursorColor; // invalid: the colour scheme's primary colour
    qreal cursorWidth = 2;
    QColor selectionColor = EditorPalette::forBothModes().textSelection;
    // "ltr", "rtl" or "auto" for blocks without their own "textDirection".
    std::optional<QString> defaultTextDirection;
    qreal textScaleFactor = 1;

    // The base text.
    qreal fontSize = 16;
    qreal lineHeight = 1.5; // a multiple of the font size
    QString fontFamily;     // empty: the widget's font family
    QColor textColor;       // invalid: the theme's text colour
    QColor placeholderColor; // invalid: the theme's hint colour
    QColor quoteColor;       // the quote's bar; invalid: the colour scheme's primary colour
    QColor checkboxColor;    // a checked to-do's box; invalid: the colour scheme's primary colour
    QColor checkmarkColor;   // the tick in it; invalid: the theme's colour on primary
    QColor background;       // invalid: the theme's surface
    QColor dividerColor;     // dividers, table grid, placeholder boxes; invalid: the theme's divider

    // Text attributes.
    int boldWeight = 600;
    QColor linkColor;          // invalid: the colour scheme's primary colour
    qreal codeFontSizeDelta = -2;
    QColor codeColor;          // invalid: the text colour
    QColor codeBackground;     // invalid: the theme's light grey
    QString codeFontFamily = QStringLiteral("monospace");

    // Stored colour ids ("them_color_tint1" ...) as colours; nothing lets the
    // colour text rules read the value.
    std::function<std::optional<QColor>(const Node&, const QString&)> resolveColorId;

    // Heading level 1 to 6: text size + 16, 12, 8, 4, 2, 0; any other level
    // the text size.
    qreal headingFontSize(int level) const;
    qreal scaledFontSize() const { return fontSize * textScaleFactor; }

    // This style with every invalid colour taken from the widget's theme.
    EditorStyle resolved(const QWidget* widget) const;
    // The base font (family and pixel size), starting from `base`.
    QFont baseFont(const QFont& base) const;
    // A colour value stored in a document: a colour id through the hook, else
    // the colour text rules; nothing when neither understands it.
    std::optional<QColor> colorOf(const Node& node, const QString& value) const;
};

} // namespace mofan
