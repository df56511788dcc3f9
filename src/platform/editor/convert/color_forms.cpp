/*
 * Writes a colour as rgba text, either from a QColor or from stored colour text, which has to
 * parse first.
 */
#include "platform/editor/convert/color_forms.h"

#include "platform/editor/model/color_text.h"

#include <QtGui/QColor>

namespace mofan {

QString rgbaText(const QColor& color)
{
    // Opaque red gives "rgba(255, 0, 0, 255)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

std::optional<QString> rgbaTextOf(const QString& colorText)
{
    const auto color = parseColorText(colorText);
    if (!color)
        return std::nullopt;
    return rgbaText(*color);
}

} // namespace mofan
