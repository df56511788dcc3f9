#pragma once
// The colour forms the converters write: "rgba(r, g, b, a)" with every
// component 0..255 for HTML styles, and "0xaarrggbb" for stored text colours.
#include <QtCore/QString>

#include <optional>

class QColor;

namespace mofan {

QString rgbaText(const QColor& color);
QString storedColorText(const QColor& color);
// The stored colour text as rgba text; nothing when it is no colour.
std::optional<QString> rgbaTextOf(const QString& colorText);

} // namespace mofan
