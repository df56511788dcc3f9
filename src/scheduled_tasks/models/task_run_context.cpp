/*
 * Builds the record of one run and its changed copies. forTask fills in the task, its virtual
 * human and the creation time, and each "with" method then copies the whole record and replaces
 * its own fields.
 */
#include "scheduled_tasks/models/task_run_context.h"

namespace mofan {

TaskRunContext TaskRunContext::forTask(const ScheduledTask& task, const QDateTime& now)
{
    TaskRunContext context;
    context.task = makeRef<ScheduledTask>(task);
    context.virtualHumanId = task.virtualHumanId;
    context.createdAt = now;
    return context;
}

QString TaskRunContext::taskId() const
{
    return task ? (*task)->id : QString();
}

TaskRunContext TaskRunContext::withVirtualHumanId(Nullable<QString> value) const
{
    TaskRunContext copy = *this;
    copy.virtualHumanId = std::move(value);
    return copy;
}

// Replaces all three fields together: a null argument clears its field instead of keeping the old
// value, while the message carries over.
TaskRunContext TaskRunContext::withCreation(Nullable<QString> contentValue, Nullable<QString> titleValue,
                                            Nullable<QStringList> imagesValue) const
{
    TaskRunContext copy = *this;
    copy.content = std::move(contentValue);
    copy.title = std::move(titleValue);
    copy.images = std::move(imagesValue);
    return copy;
}

TaskRunContext TaskRunContext::withMessage(Nullable<QString> value) const
{
    TaskRunContext copy = *this;
    copy.message = std::move(value);
    return copy;
}

} // namespace mofan
