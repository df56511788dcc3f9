#pragma once
// How a text looks: the colour role it is drawn in, its size (a type step)
// and its weight. A screen names its texts' formats in the constant block at
// the top of its .cpp (`constexpr TextFormat kCardTitle{colourRole::text,
// typeStep::kSubtitle, 600}`) and hands them to its texts: a GeneralText
// takes one in its constructor, any other widget (a QLabel) through
// applyTextFormat. Wrapping, eliding and alignment stay with the text.
#include "kit/theme/colour_role.h"
#include "kit/theme/type_steps.h"

class QFont;
class QWidget;

namespace mofan {

struct TextFormat {
    ColourRole colour = colourRole::text;
    int size = typeStep::kBody; // pixels
    int weight = 400;           // 100 ... 900, as QFont::Weight

    // `base` (family, letter spacing ...) at the format's size and weight.
    QFont font(const QFont& base) const;
    QColor colourIn(const AppTheme& theme) const;

    bool operator==(const TextFormat&) const = default;
};

// Gives the widget the format's font and its text colour (the palette's text
// roles), and keeps that colour the role's in the theme the widget is shown
// in: after a theme switch and when the widget moves to another parent.
// Applying again replaces the format.
void applyTextFormat(QWidget* widget, const TextFormat& format);

} // namespace mofan
