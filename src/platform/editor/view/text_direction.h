#pragma once
// The direction a text block is laid out in: its "textDirection" ("ltr",
// "rtl" or "auto"), else the editor's default direction; "auto" follows the
// first character with a strong direction, and a text without one keeps the
// direction found last time (the layout direction the first time). Any other
// value, or none, gives the layout direction.
#include <QString>
#include <QtCore/qnamespace.h>

#include <optional>

namespace mofan {

class Node;

Qt::LayoutDirection resolveTextDirection(const Node& node, const std::optional<QString>& defaultDirection,
                                         Qt::LayoutDirection layoutDirection,
                                         std::optional<Qt::LayoutDirection> lastDirection = std::nullopt);

// The direction of the first character with a strong direction; nothing
// when the text has none.
std::optional<Qt::LayoutDirection> firstStrongDirection(const QString& text);

} // namespace mofan
