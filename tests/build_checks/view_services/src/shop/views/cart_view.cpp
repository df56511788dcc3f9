// Each member below makes a ShopApi of its own.
#include "shop/services/shop_api.h"

#include <memory>

namespace mofan {

class CartView {
    std::shared_ptr<ShopApi> api_ = std::make_shared<ShopApi>();
    std::unique_ptr<ShopApi> spare_ {new ShopApi()};
    ShopApi own_;

public:
    int count() { return ShopApi().fetch(ShopQuery{}); }
    int load(int page)
    {
        mofan::ShopApi api {};
        return api.fetch(ShopQuery{page});
    }
};

} // namespace mofan
