#pragma once
// The execution area's working record of one run: the task it follows, and
// what the creation gave (article, title, images) or the error it ended with.
// Immutable: a change is a copy; the task and the time it was made stay. No
// value equality or printed form of its own: the view only replaces it.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/maybe.h"
#include "records/ref.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mofan {

struct TaskRunContext {
    Nullable<Ref<ScheduledTask>> task;
    Nullable<QString> virtualHumanId;
    Nullable<QString> content;
    Nullable<QString> title;
    Nullable<QString> message;
    Nullable<QStringList> images;
    QDateTime createdAt;

    // A record for `task` (its virtual human taken along), made at `now`.
    static TaskRunContext forTask(const ScheduledTask& task, const QDateTime& now);

    // The task's id, empty without a task.
    QString taskId() const;

    TaskRunContext withVirtualHumanId(Nullable<QString> value) const;
    TaskRunContext withCreation(Nullable<QString> contentValue, Nullable<QString> titleValue,
                                Nullable<QStringList> imagesValue) const;
    TaskRunContext withMessage(Nullable<QString> value) const;
};

} // namespace mofan
