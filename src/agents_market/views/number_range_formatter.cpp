/*
 * Filters and clamps number input on plain values, without touching a widget, so the caller
 * applies the returned text and caret itself.
 */
#include "agents_market/views/number_range_formatter.h"

namespace mofan {

NumberRangeFormatter::Edit NumberRangeFormatter::format(const Edit& oldValue, const Edit& newValue) const
{
    if (newValue.text.isEmpty())
        return newValue;
    bool ok = false;
    // Twenty nines overflow 64 bits, so ok is false and the old edit comes back.
    const qlonglong value = newValue.text.toLongLong(&ok, 10);
    if (!ok)
        return oldValue;
    if (value < min_) {
        const QString text = QString::number(min_);
        return {text, int(text.size())};
    }
    if (value > max_) {
        const QString text = QString::number(max_);
        return {text, int(text.size())};
    }
    // Returned as typed, so leading zeros stay: "007" is not rewritten.
    return newValue;
}

QString NumberRangeFormatter::digitsOnly(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

} // namespace mofan
