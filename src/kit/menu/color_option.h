#pragma once
// One colour choice of a ColorOptionGrid.
#include <QColor>
#include <QString>

namespace mofan {

struct ColorOption {
    QColor color;
    QString name; // shown text
    QString id;   // such as "theme_default_color"

    bool operator==(const ColorOption&) const = default;
};

} // namespace mofan
