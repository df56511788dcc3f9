#pragma once
// A tinted chip: one line of text, or a row of pieces (a label and a close
// mark), on a rounded pill of a colour role at low alpha (the theme's primary
// unless told otherwise), with a border of that colour when asked.
#include "kit/painters/paint_tinted_chip.h"
#include "kit/theme/colour_role.h"

#include <QList>
#include <QMargins>
#include <QWidget>

class QLabel;

namespace mofan {

// The colour a chip is tinted with and the colour of its text on it.
struct ChipRole {
    ColourRole tint = colourRole::primary;
    ColourRole text = colourRole::text;
    bool operator==(const ChipRole&) const = default;
};

namespace chipRole {
// The theme's text on the primary.
inline constexpr ChipRole primary{colourRole::primary, colourRole::text};
// A state's chip: the text in the status colour on its tint.
inline constexpr ChipRole success{colourRole::success, colourRole::success};
inline constexpr ChipRole warning{colourRole::warning, colourRole::warning};
inline constexpr ChipRole danger{colourRole::danger, colourRole::danger};
inline constexpr ChipRole info{colourRole::info, colourRole::info};
inline constexpr ChipRole neutral{colourRole::neutral, colourRole::neutral};
} // namespace chipRole

class TintedChip : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QMargins padding {};
        double radius = 12;
        double opacity = kTintedChipOpacity;
        int spacing = 4; // between the pieces
        ChipRole role = chipRole::primary;
        // A border in the tint inside the pill, at its own opacity.
        double borderWidth = 0;
        double borderOpacity = 1;
    };

    // The pieces side by side, each centred vertically.
    TintedChip(Params params, const QList<QWidget*>& pieces, QWidget* parent = nullptr);
    // One line of text in the inherited font (the text label's) and the role's
    // text colour; the chip is as large as the text and the padding.
    TintedChip(Params params, const QString& text, QWidget* parent = nullptr);

    // The text of a chip of text; null for a chip of pieces.
    QLabel* textLabel() const { return text_; }
    // The role's colours in the theme the chip is shown in (pieces take theirs
    // from here).
    QColor tintColour() const;
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit TintedChip(Params params, QWidget* parent);

    Params params_;
    QLabel* text_ = nullptr;
};

} // namespace mofan
