#pragma once
// The task a notification names.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QDateTime>
#include <QString>

namespace mofan {

struct NotificationTaskBrief {
    QString id;
    QString title;
    QString description;
    QString type;
    QString status;
    QString creatorId;
    QString complexity;
    QString priority;
    QDateTime createdAt;
    QDateTime updatedAt;
    Nullable<QString> deadline; // as the server wrote it

    // "id" and "creator_id" take the text form of any value; missing texts
    // are empty and missing times the time of reading. Throws JsonReadError
    // for a member of another kind or a time that does not parse.
    static NotificationTaskBrief fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(NotificationTaskBrief, id, title, description, type, status, creatorId, complexity, priority, createdAt,
             updatedAt, deadline)

} // namespace mofan
