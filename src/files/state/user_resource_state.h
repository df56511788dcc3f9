#pragma once
// The state of UserResourceBloc: what the current category shows, the lists
// loaded so far per category, the selection (in the order it was made), the
// server's "has more" per category, the profile for the quota, the search
// text, whether a list (a reload, a tab, a search) or a next page is on its
// way and which tab that list is for, why the latest list or next page
// could not be had, and how many lists have been shown.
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
    // The tab the newest list request lists while it is on its way; empty
    // while none is.
    QString pendingCategory;
    // Empty unless the latest next page failed; a new list or the next page
    // asked for clears it.
    QString pageFailure;
    // Counts the lists shown, so that a view tells a new list (shown from
    // its top) from a page added to the one shown.
    int shownLists = 0;

    // The hasMoreMap entry of the current category (false when absent).
    bool currentHasMore() const { return hasMoreMap.value(currentCategory, false); }
    bool listPending() const { return !pendingCategory.isEmpty(); }
};
MOFAN_RECORD(UserResourceState, resources, currentCategory, cache, selectedResources, hasMoreMap, userInfo, query,
             isLoading, listFailure, pendingCategory, pageFailure, shownLists)

} // namespace mofan
