#pragma once
// Raised when stored document JSON does not have the document's shape.
#include <stdexcept>
#include <string>

namespace mofan {

class DocumentFormatError : public std::runtime_error {
public:
    explicit DocumentFormatError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace mofan
