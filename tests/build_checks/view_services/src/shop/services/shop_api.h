/*
 * Declares a paged fetch that yields an int, and a message-carrying runtime error.
 */
#pragma once

#include <stdexcept>

namespace mofan {

class ShopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ShopQuery {
    int page = 0;
};

class ShopApi {
public:
    int fetch(const ShopQuery& query);
};

} // namespace mofan
