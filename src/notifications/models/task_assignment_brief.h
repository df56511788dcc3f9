#pragma once
// The assignment of a task that a notification names.
#include "records/json.h"
#include "records/record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

struct TaskAssignmentBrief {
    QString id;
    QString taskId;
    QString studioId;
    QString assignedBy;
    QDateTime assignedAt;
    Nullable<QDateTime> startedAt;
    Nullable<QDateTime> completedAt;
    Nullable<QString> deadline; // as the server wrote it
    double progressPercentage = 0.0;
    std::int64_t currentStep = 0;
    std::int64_t totalSteps = 0;
    QStringList assignedMemberIds;
    Nullable<Json> result;
    Nullable<QDateTime> lastActivityAt;

    // The ids take the text form of any value; "progress_percentage" any
    // number. Throws JsonReadError for a member of another kind or a time
    // that does not parse.
    static TaskAssignmentBrief fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(TaskAssignmentBrief, id, taskId, studioId, assignedBy, assignedAt, startedAt, completedAt, deadline,
             progressPercentage, currentStep, totalSteps, assignedMemberIds, result, lastActivityAt)

} // namespace mofan
