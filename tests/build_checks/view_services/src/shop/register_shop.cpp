// The registration makes the feature's services.
#include "shop/services/shop_api.h"

#include <memory>

namespace mofan {

std::shared_ptr<ShopApi> makeShopApi() { return std::make_shared<ShopApi>(); }

} // namespace mofan
