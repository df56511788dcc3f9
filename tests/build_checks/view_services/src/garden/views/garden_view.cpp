// Another feature's service is no service of this one.
#include "shop/services/shop_api.h"

namespace mofan {

int gardenCount() { return ShopApi().fetch({}); }

} // namespace mofan
