#pragma once
// The colour form the converters write for HTML styles: "rgba(r, g, b, a)"
// with every component 0..255 (stored text colours: storedColorText).
#include <QtCore/QString>

#include <optional>

class QColor;

namespace mofan {

QString rgbaText(const QColor& color);
// The stored colour text as rgba text; nothing when it is no colour.
std::optional<QString> rgbaTextOf(const QString& colorText);

} // namespace mofan
