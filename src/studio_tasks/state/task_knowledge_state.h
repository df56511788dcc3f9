#pragma once
// The knowledge page's state: the task whose artifacts are shown, newest
// first, and when they were last stored.
#include "studio_tasks/models/task_records.h"

#include "records/base_state.h"
#include "records/record.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace mofan {

struct TaskKnowledgeState : BaseState {
    Nullable<QString> taskId;
    QList<KnowledgeArtifact> artifacts;
    Nullable<QDateTime> lastUpdated; // local time

    PropList props() const override { return {isLoading, errorMessage, taskId, artifacts, lastUpdated}; }
};
MOFAN_RECORD(TaskKnowledgeState, isLoading, errorMessage, taskId, artifacts, lastUpdated)

} // namespace mofan
