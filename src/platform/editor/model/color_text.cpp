/*
 * Reads colour texts by trying three patterns in turn, and writes colours back in a single
 * hexadecimal form.
 */
#include "platform/editor/model/color_text.h"

#include <QtCore/QRegularExpression>

namespace mofan {

namespace {

// Decimal digits taken modulo 256 without overflowing on long texts.
int digitsModulo256(const QString& digits)
{
    // Reducing at each digit keeps the value small: "300" goes 3, 30, then 300 % 256 = 44.
    int value = 0;
    for (const QChar c : digits)
        value = (value * 10 + (c.unicode() - '0')) % 256;
    return value;
}

} // namespace

std::optional<QColor> parseColorText(const QString& text)
{
    static const QRegularExpression rgb(QStringLiteral("^rgb\\(([0-9]+),\\s*([0-9]+),\\s*([0-9]+)\\)$"));
    static const QRegularExpression rgba(
        QStringLiteral("^rgba\\(([0-9]+),\\s*([0-9]+),\\s*([0-9]+),\\s*([0-9.]+)\\)$"));
    static const QRegularExpression hex(QStringLiteral("^(0x|#)([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));

    if (const auto match = rgb.match(text); match.hasMatch())
        return QColor(digitsModulo256(match.captured(1)), digitsModulo256(match.captured(2)),
                      digitsModulo256(match.captured(3)));
    if (const auto match = rgba.match(text); match.hasMatch()) {
        bool ok = false;
        const double fraction = match.captured(4).toDouble(&ok);
        // The pattern also lets through texts such as "1.2.3", which are not numbers.
        if (!ok)
            return std::nullopt;
        const double scaled = fraction * 255;
        // Keeps the cast below within the range of a long long; converting a larger double is
        // undefined.
        if (!(scaled < 1e15))
            return std::nullopt;
        // "0.5" gives 127.5 and so 127; "1.5" gives 382 and wraps to 126.
        const int alpha = static_cast<int>(static_cast<long long>(scaled) % 256);
        return QColor(digitsModulo256(match.captured(1)), digitsModulo256(match.captured(2)),
                      digitsModulo256(match.captured(3)), alpha);
    }
    if (const auto match = hex.match(text); match.hasMatch()) {
        const QString digits = match.captured(2);
        const uint value = digits.toUInt(nullptr, 16);
        // Six digits carry no alpha and become opaque: "#112233" is read as 0xFF112233.
        const uint argb = digits.size() == 6 ? (0xFF000000u | value) : value;
        return QColor::fromRgba(argb);
    }
    return std::nullopt;
}

QString storedColorText(const QColor& color)
{
    // Padding keeps leading zeros: fully transparent blue is "0x000000ff".
    return QStringLiteral("0x%1").arg(color.rgba(), 8, 16, QLatin1Char('0'));
}

} // namespace mofan
