#pragma once
// The store of planned tasks by month: the tasks of the month on show and the
// lists of the months loaded so far. It loads a month from the server and
// creates, updates and deletes tasks there, changing its lists with each
// answer instead of reloading; after each change it wakes the task runner so
// that a task planned for today is picked up at once. One instance per
// launcher run, registered as a singleton; nobody closes it.
//
// Server requests go one at a time in the order they were sent: a load of
// another month, a create, an update or a delete that comes while a request
// runs waits for its turn (so nothing the user saved is dropped); only a
// second load of a month whose load is already waiting or running is
// dropped, with the console line "任务加载已在进行中". A load that ends after
// another month was asked for fills only that month's cache entry, not the
// tasks on show; its failure shows no error. isLoadingTasks is the month on
// show's.
//
// A failed operation leaves the lists as they were, sets hasError and
// errorMessage (kept until clearError) and, for a create, update or delete,
// then ends its handler with an error of the same text, which goes to the bloc
// observer.
#include "scheduled_tasks/services/scheduled_task_api.h"
#include "scheduled_tasks/state/planned_creation_event.h"
#include "scheduled_tasks/state/planned_creation_state.h"

#include "core/state/bloc.h"
#include "records/one_shot.h"

#include <QStringList>

#include <functional>

namespace mofan {

class PlannedCreationBloc : public Bloc<PlannedCreationEvent, PlannedCreationState> {
public:
    // The month ("yyyy-MM") last asked for with a load that shows it, empty
    // before the first: an empty month on show has no task to tell it by.
    const QString& shownMonth() const { return shownMonth_; }
    // `wakeRunner` asks the task runner for a forced refresh of today's tasks
    // and returns without waiting for it.
    explicit PlannedCreationBloc(std::function<void()> wakeRunner);

private:
    class RequestTurn;

    QCoro::Task<> loadTasksByMonth(PlannedCreationEventLoadTasksByMonth event);
    QCoro::Task<> createTask(Ref<ScheduledTask> task);
    QCoro::Task<> updateTask(Ref<ScheduledTask> task);
    QCoro::Task<> removeTask(QString taskId);

    // Local list changes after a server answer; each emits one state.
    void addTaskToStore(const ScheduledTask& task);
    void replaceTaskInStore(const ScheduledTask& task);
    void removeTaskFromStore(const QString& taskId);

    void notifyRunnerRefresh();
    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(PlannedCreationState&)>& change);
    // Whether the month on show is waiting for its load.
    bool shownMonthLoading() const;

    ScheduledTaskApi api_;
    std::function<void()> wakeRunner_;
    // Completes when the request sent last has finished.
    OneShot<> lastRequest_;
    // Months whose load is waiting or running.
    QStringList pendingMonths_;
    // The month last asked for with a load that shows it.
    QString shownMonth_;
};

} // namespace mofan
