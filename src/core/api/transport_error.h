#pragma once
// A request that got no HTTP reply (no connection, refused, reset). The
// clients do not catch it: the calling service turns it into its own failure.
#include <stdexcept>
#include <string>

namespace mofan {

class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace mofan
