#pragma once

#include <memory>

namespace mofan {

class ShopApi;
struct ShopQuery;

// Takes its ShopApi from the page: std::make_shared<ShopApi>() is the page's.
struct CartBadgeParams {
    std::shared_ptr<ShopApi> api {};
    const ShopApi* spare = nullptr;
};

class CartBadge {
public:
    CartBadge(const ShopApi& api, std::shared_ptr<const ShopApi> shared);
    void fail() { throw ShopError("new ShopApi()"); }

private:
    ShopApi& api_;
    ShopQuery query_ {};
};

} // namespace mofan
