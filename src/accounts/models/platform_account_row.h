#pragma once
// One row of the bound-accounts table, from one account of a loaded page.
#include "accounts/models/platform_entity.h"
#include "records/json_fwd.h"
#include "records/secret.h"

#include <QList>
#include <QString>

namespace mofan {

struct PlatformAccountRow {
    QString id;
    // The user's id on the platform.
    QString platformUuid;
    QString userName;
    // The avatar's address.
    QString avatar;
    QString platform;
    bool isInvalid = false;
    // The stored (encrypted) cookie text.
    Secret cookie;

    static PlatformAccountRow fromEntity(const PlatformEntity& account);
    // "id", "platform_uuid", "userName", "avatar", "isInvalid", "platform",
    // "cookie", in this order.
    Json toJson() const;

    friend bool operator==(const PlatformAccountRow&, const PlatformAccountRow&) = default;
};

// The rows of a page's accounts, in order; an item that does not read as an
// account is left out.
QList<PlatformAccountRow> platformAccountRows(const QList<Json>& items);

} // namespace mofan
