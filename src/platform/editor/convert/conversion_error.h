#pragma once
// Raised by the document converters when outside text cannot be turned into
// a document: nesting deeper than a document may hold, or a parser failure.
#include <stdexcept>
#include <string>

namespace mofan {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

// Elements nested deeper than this in pasted or imported text are refused:
// real documents stay far below it, and the blocks made from them must still
// fit the nesting that stored document JSON allows.
inline constexpr int kMaxConvertedNesting = 200;

} // namespace mofan
