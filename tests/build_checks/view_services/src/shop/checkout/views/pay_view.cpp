// A nested folder's views serve the same feature.
#include "shop/services/shop_api.h"

#include <memory>

namespace mofan {

int pay()
{
    auto api = std::make_unique<ShopApi>();
    return api->fetch({});
}

} // namespace mofan
