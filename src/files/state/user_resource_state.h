#pragma once
// The state of UserResourceBloc: what the current category shows, the lists
// loaded so far per category, the selection (in the order it was made), the
// server's "has more" per category, the profile for the quota, the search
// text, whether a list (a reload, a tab, a search) or a next page is on its
// way, and why the latest list could not be had.
#include "files/models/resource_category.h"
#include "files/models/user_resource.h"

#include "core/user/user_info.h"
#include "records/ordered_map.h"
#include "records/ordered_set.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct UserResourceState {
    UserResourceList resources;
    QString currentCategory = resource_category::all;
    OrderedMap<QString, UserResourceList> cache;
    OrderedSet<UserResource> selectedResources;
    OrderedMap<QString, bool> hasMoreMap;
    Ref<UserInfo> userInfo; // none until the profile has been fetched
    QString query;
    bool isLoading = false;
    // Empty unless the latest list request failed; the next one clears it.
    QString listFailure;

    // The hasMoreMap entry of the current category (false when absent).
    bool currentHasMore() const { return hasMoreMap.value(currentCategory, false); }
};
MOFAN_RECORD(UserResourceState, resources, currentCategory, cache, selectedResources, hasMoreMap, userInfo, query,
             isLoading, listFailure)

} // namespace mofan
