#pragma once
// The colours and the code text style of the diff panes, light and dark,
// taken from the theme's file compare palette.
#include "file_compare/models/line_diff.h"
#include "kit/theme/brightness.h"
#include "kit/theme/text_style.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace mofan {

struct AppTheme;

struct DiffColors {
    Brightness brightness = Brightness::light;
    QColor unchangedText;
    QColor addedText;
    QColor removedText;
    QColor addedHighlight;
    QColor removedHighlight;
    QColor divider;      // the grey of dividers and borders, at full strength
    QColor accent;       // icon tile, badge
    QColor paleAccent;   // their fills, before opacity
    QColor headerFill;
    QColor captionText;  // the secondary grey, before opacity
    QColor placeholderFill;
    QColor rowBorder;
    QColor shade; // shadows, at an opacity

    // The text colour of a status.
    QColor text(DiffBlockType status) const;
    // Behind changed text; transparent for unchanged.
    QColor highlight(DiffBlockType status) const;
    // Behind a row whose first item has the status: the highlight at 5 %.
    QColor rowTint(DiffBlockType status) const;

    // The built-in theme's colours of that mode.
    static DiffColors of(Brightness brightness);
    static DiffColors of(const AppTheme& theme);
    // By the brightness of the theme the widget is shown in.
    static DiffColors of(const QWidget* widget);
};

// Code text of a status: size 13, line height 1.6 (the extra leading spread
// evenly above and below), in the status's text colour.
TextStyle diffCodeTextStyle(DiffBlockType status, Brightness brightness = Brightness::light);
// "SF Mono, Monaco, monospace" at the style's size and weight.
QFont diffCodeFont(const TextStyle& style);

} // namespace mofan
