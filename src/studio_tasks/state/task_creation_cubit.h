#pragma once
// The task creation wizard's state: the form, the step, the studios offered
// (loaded page by page through the studio home's StudioListCubit, the first
// preselected while none is chosen) and the create request under way, which
// it builds from the form and hands to the page's create. At most one studio
// load runs at a time. Failures come back to the caller as their text, for
// the wizard to show; once closed, nothing it finishes changes the state.
#include "studio_tasks/models/task_records.h"
#include "studio_tasks/state/task_creation_state.h"

#include "core/state/cubit.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AIStudioCubit;
class Clock;

struct TaskCreationCubitParams {
    std::shared_ptr<AIStudioCubit> studioCubit {};
    // The page's create: it posts the request and reports the outcome.
    std::function<QCoro::Task<>(CreateGlobalTaskRequest)> onCreateTask {};
    std::optional<QString> initialTitle {};
    std::optional<QString> initialDescription {};
};

class TaskCreationCubit : public Cubit<TaskCreationState> {
public:
    static constexpr qint64 kScheduleAheadSecs = 5 * 60;

    TaskCreationCubit(TaskCreationCubitParams params, Clock& clock);

    // No studios yet and none loading: the step of studios needs a load.
    bool needsStudios() const;
    // The first or the next page of studios; the failure's text, none when
    // it worked or nothing was loaded.
    QCoro::Task<std::optional<QString>> loadStudios(bool loadMore = false);
    // Only with a studio chosen and no create under way: the request goes to
    // the page's create. The failure's text of handing it over, or none.
    QCoro::Task<std::optional<QString>> createTask();
    // What the form makes, to be scheduled 5 minutes from now.
    CreateGlobalTaskRequest request() const;

private:
    TaskCreationCubitParams params_;
    Clock& clock_;
    bool loadingStudiosGuard_ = false;
};

} // namespace mofan
