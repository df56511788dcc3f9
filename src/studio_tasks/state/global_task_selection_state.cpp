/*
 * Keeps one process-wide selection, created on the first call of instance(); setting or clearing
 * it logs and overwrites the value and notifies nobody, so readers have to ask again.
 */
#include "studio_tasks/state/global_task_selection_state.h"

#include <QDebug>

namespace mofan {

GlobalTaskSelectionState& GlobalTaskSelectionState::instance()
{
    static GlobalTaskSelectionState state;
    return state;
}

void GlobalTaskSelectionState::setSelectedTaskId(const QString& taskId)
{
    qDebug().noquote() << QStringLiteral("GlobalTaskSelectionState: Set selected task ID to: ") + taskId;
    selectedTaskId_ = taskId;
}

void GlobalTaskSelectionState::clearSelection()
{
    qDebug().noquote() << QStringLiteral("GlobalTaskSelectionState: Clearing selection");
    selectedTaskId_ = {};
}

} // namespace mofan
