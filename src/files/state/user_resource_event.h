#pragma once
// Events of UserResourceBloc.
#include "files/models/user_resource.h"

#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

// Loads the first page of the tab shown (or being switched to) afresh,
// dropping the other categories' lists at once, then the profile.
struct UserResourceEventInitial {};
MOFAN_RECORD_NAMED(UserResourceEventInitial, "UserResourceEvent.initial")

// Fetches the signed-in user's profile for the quota.
struct UserResourceEventUpdateUserInfo {};
MOFAN_RECORD_NAMED(UserResourceEventUpdateUserInfo, "UserResourceEvent.updateUserInfo")

// A tap on a resource: alone it selects just that one (or clears the
// selection when it was selected); with isMultiSelection it toggles it.
struct UserResourceEventSelectResource {
    UserResource resource;
    bool isMultiSelection = false;
};
MOFAN_RECORD_NAMED(UserResourceEventSelectResource, "UserResourceEvent.selectResource", resource, isMultiSelection)

// Selects every resource listed now.
struct UserResourceEventSelectAllResource {};
MOFAN_RECORD_NAMED(UserResourceEventSelectAllResource, "UserResourceEvent.selectAllResource")

// Shows "all", "document" or "image": from the cache when it was loaded,
// else by loading its first page.
struct UserResourceEventSwitchCategory {
    QString category;
};
MOFAN_RECORD_NAMED(UserResourceEventSwitchCategory, "UserResourceEvent.switchCategory", category)

// Deletes the resources on the server, then loads anew.
struct UserResourceEventDelete {
    UserResourceList resources;
};
MOFAN_RECORD_NAMED(UserResourceEventDelete, "UserResourceEvent.delete", resources)

// Appends the next page of the current category.
struct UserResourceEventLoadMore {};
MOFAN_RECORD_NAMED(UserResourceEventLoadMore, "UserResourceEvent.loadMore")

// Lists the resources of the tab shown (or being switched to) whose name
// matches the text.
struct UserResourceEventSearch {
    QString query;
};
MOFAN_RECORD_NAMED(UserResourceEventSearch, "UserResourceEvent.search", query)

using UserResourceEvent =
    std::variant<UserResourceEventInitial, UserResourceEventUpdateUserInfo, UserResourceEventSelectResource,
                 UserResourceEventSelectAllResource, UserResourceEventSwitchCategory, UserResourceEventDelete,
                 UserResourceEventLoadMore, UserResourceEventSearch>;

} // namespace mofan
