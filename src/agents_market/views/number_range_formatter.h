#pragma once
// Keeps the text of a number field within [min, max] while the user types:
// an empty text passes, a text that is no decimal integer (one too long for a
// 64-bit integer, say) is refused and the old text stays, a value outside the
// bounds becomes the nearer bound with the caret at the end.
#include <QString>

#include <cstdint>

namespace mofan {

class NumberRangeFormatter {
public:
    struct Edit {
        QString text;
        int cursor = 0;
    };

    NumberRangeFormatter(std::int64_t min, std::int64_t max) : min_(min), max_(max) {}

    Edit format(const Edit& oldValue, const Edit& newValue) const;

    // The filter that runs before the formatter: only the digits 0 to 9 stay.
    static QString digitsOnly(const QString& text);

private:
    std::int64_t min_;
    std::int64_t max_;
};

} // namespace mofan
