#pragma once
// A text style: colour, pixel size, weight, letter spacing and an optional line
// height. Widgets turn it into a QFont and a pen colour.
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

namespace mofan {

struct TextStyle {
    QColor color;
    double fontSize = typeStep::kCaption;
    int fontWeight = 500; // 100 ... 900
    double letterSpacing = 0;
    std::optional<double> lineHeight;

    // The font for this style, starting from `base` (family, hinting ...).
    QFont font(const QFont& base = QFont()) const;
    // Sets the widget's font and its foreground colour roles.
    void applyTo(QWidget* widget) const;
    // "color: ...; font-size: ...px; font-weight: ...; letter-spacing: ...px;"
    QString styleSheet() const;

    bool operator==(const TextStyle&) const = default;
};

// The shared text style: the colour, size (12) and weight (500), with letter
// spacing of half a percent of the size.
TextStyle buildTextStyle(const QColor& color, double fontSize = typeStep::kCaption, int fontWeight = 500,
                         std::optional<double> lineHeight = std::nullopt);

} // namespace mofan
