#pragma once
// What PlatformBloc holds: the last loaded page of bound accounts (the
// server's account maps) and the state of the login check.
#include "core/paging/paginated_list.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct PlatformState {
    Nullable<PaginatedList> paginationResult;
    // Set when a first-page load fails; later successes keep it.
    Nullable<QString> errorMessage = QString();
    // True only while a login check runs.
    bool checkLoginStatus = false;
    // The outcome text of the last login check.
    Nullable<QString> checkLoginStatusMsg = QString();
};
MOFAN_RECORD(PlatformState, paginationResult, errorMessage, checkLoginStatus, checkLoginStatusMsg)

} // namespace mofan
