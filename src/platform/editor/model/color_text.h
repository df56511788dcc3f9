#pragma once
// Colour texts stored in documents: "rgb(R,G,B)", "rgba(R,G,B,A)" with A a
// fraction, "#RRGGBB"/"0xRRGGBB" and "#AARRGGBB"/"0xAARRGGBB".
#include <QtGui/QColor>

#include <optional>

namespace mofan {

// Nothing when the text has none of the forms. Components are taken modulo
// 256 and the rgba alpha is the fraction x 255, truncated.
std::optional<QColor> parseColorText(const QString& text);
// The stored form "0xaarrggbb", two lower-case digits per channel.
QString storedColorText(const QColor& color);

} // namespace mofan
