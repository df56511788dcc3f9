#pragma once
// Raised when a transaction does not fit the document it is applied to (a
// path without node, a text change longer than the text). The document is
// left as it was before the transaction.
#include <stdexcept>
#include <string>

namespace mofan {

class TransactionError : public std::runtime_error {
public:
    explicit TransactionError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace mofan
