#pragma once
// The user's folder named by a WorkspaceDataNotSync failure; it travels with
// the failure to the workspace error page.
#include "core/result/api_failure.h"
#include "records/record.h"

#include <QMetaType>
#include <QString>

namespace mofan {

struct UserFolder {
    QString uid;
    QString workspaceId;

    // "uid" and "workspaceId" of the failure's data; a missing text is "".
    static UserFolder fromFailureData(const Nullable<Json>& data);
};
MOFAN_RECORD(UserFolder, uid, workspaceId)

} // namespace mofan

Q_DECLARE_METATYPE(mofan::UserFolder)
Q_DECLARE_METATYPE(mofan::ApiFailure)
