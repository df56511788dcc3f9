#pragma once
// The server's calls about the signed-in user's bound platform accounts: one
// page of them, deleting one, and the outcome of a login check.
#include "core/paging/paginated_list.h"
#include "core/result/result.h"
#include "records/maybe.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

// One account's entry of a status update: {"id": …, "is_invalid": …}.
struct PlatformAccountStatus {
    QString id;
    bool isInvalid = false;
};

class PlatformAccountApi {
public:
    static constexpr std::int64_t kDefaultPageSize = 50;

    // GET "/api/v1/user-platforms" with the query page, size, platform,
    // username, invalid in this order. A page below 0 asks for page 0; values
    // are percent-encoded, so no value can add a parameter of its own; an
    // absent value is sent as the word null, an empty one as nothing. The
    // server's failure as it came; a success whose data is no page throws
    // JsonReadError.
    QCoro::Task<Result<PaginatedList>> fetchPlatformAccounts(std::int64_t page, std::int64_t size,
                                                             Nullable<QString> platform, Nullable<QString> username,
                                                             Nullable<QString> invalid) const;
    // POST "/api/v1/delete-user-platform" {"id": …}.
    QCoro::Task<Result<ApiResult>> deletePlatformAccount(QString id) const;
    // POST "/api/v1/update-cookie" {"user_cookie_update_batch": [...]}.
    QCoro::Task<Result<ApiResult>> updateAccountStatuses(QList<PlatformAccountStatus> batch) const;
};

} // namespace mofan
