#pragma once
// One workspace of the signed-in user. Its document views are kept as the JSON
// the server sent: the workspace subsystem reads them as its own view records.
#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct UserWorkspace {
    QString id;
    QString name;
    QString uuid;
    Nullable<QString> lastViewId;
    Nullable<QList<Json>> views;
    Nullable<bool> opened;

    // Throws JsonReadError when "id", "name" or "uuid" is missing or a member
    // has the wrong kind.
    static UserWorkspace fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(UserWorkspace, id, name, uuid, lastViewId, views, opened)

} // namespace mofan
