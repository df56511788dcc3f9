#pragma once
// Events of PlatformBloc. Page numbers are the server's, counted from 0.
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace mofan {

// Loads a page (0 when absent) of the creator's page size, unfiltered.
struct PlatformEventInitial {
    Nullable<std::int64_t> page;
};
MOFAN_RECORD_NAMED(PlatformEventInitial, "PlatformEvent.initial", page)

// Loads a page of 10 filtered by user name and status ("1" only invalid
// accounts, "0" only valid ones); `size` and `platform` are carried but not
// used: the pager counts pages of 10 over every platform.
struct PlatformEventPagination {
    std::int64_t page = 0;
    std::int64_t size = 0;
    Nullable<QString> platform;
    Nullable<QString> username;
    Nullable<QString> invalid;
};
MOFAN_RECORD_NAMED(PlatformEventPagination, "PlatformEvent.pagination", page, size, platform, username, invalid)

// Deletes the account, then reloads `page`.
struct PlatformEventDeletePlatform {
    QString id;
    std::int64_t page = 0;
};
MOFAN_RECORD_NAMED(PlatformEventDeletePlatform, "PlatformEvent.deletePlatform", id, page)

// Checks the logins of the loaded accounts, reports them, then reloads `page`.
struct PlatformEventValidateLoginStatus {
    std::int64_t page = 0;
};
MOFAN_RECORD_NAMED(PlatformEventValidateLoginStatus, "PlatformEvent.validateLoginStatus", page)

using PlatformEvent = std::variant<PlatformEventInitial, PlatformEventPagination, PlatformEventDeletePlatform,
                                   PlatformEventValidateLoginStatus>;

} // namespace mofan
