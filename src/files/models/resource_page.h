#pragma once
// One page of the cloud-space listing: the resources in the order to show
// and whether the server has further ones for the same request.
#include "files/models/user_resource.h"

#include "records/json.h"

namespace mofan {

struct ResourcePage {
    UserResourceList data;
    bool hasMore = false;

    // The reply data {"data": [...], "has_more": ...}; a missing or null list
    // is empty, a missing or null "has_more" is false. Throws JsonReadError
    // when the data is no object or any resource cannot be read.
    static ResourcePage fromJson(const Json& json);
};

} // namespace mofan
