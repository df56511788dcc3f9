/*
 * Runs the two asynchronous steps of the creation wizard, loading studios and handing over the
 * create request, around one value state. Both follow one pattern: refuse when already busy, hold
 * the cubit alive, emit a copy with the busy flag set, await, then stop if closed or emit a fresh
 * copy with the flag cleared and return the failure text. The form that request() reads is the one
 * in the current state, seeded from the params at construction.
 */
#include "studio_tasks/state/task_creation_cubit.h"

#include "core/clock/clock.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/state/studio_cubits.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

TaskCreationState initialCreationState(const TaskCreationCubitParams& params)
{
    TaskCreationState state;
    state.formData.title = params.initialTitle.value_or(QString());
    state.formData.description = params.initialDescription.value_or(QString());
    return state;
}

} // namespace

TaskCreationCubit::TaskCreationCubit(TaskCreationCubitParams params, Clock& clock)
    : Cubit(initialCreationState(params)), params_(std::move(params)), clock_(clock)
{
}

// The guard is checked besides the state because a load of a further page sets
// isLoadingMoreStudios, not isLoadingStudios.
bool TaskCreationCubit::needsStudios() const
{
    return state().studios.isEmpty() && !state().isLoadingStudios && !loadingStudiosGuard_;
}

QCoro::Task<std::optional<QString>> TaskCreationCubit::loadStudios(bool loadMore)
{
    if (loadingStudiosGuard_ || (loadMore && !state().hasMoreStudios) || !params_.studioCubit)
        co_return std::nullopt;
    auto self = keepAlive();
    loadingStudiosGuard_ = true;
    TaskCreationState loading = state();
    loading.isLoadingMoreStudios = loadMore;
    loading.isLoadingStudios = !loadMore;
    emit(std::move(loading));
    const std::shared_ptr<StudioListCubit> list = params_.studioCubit->listCubit();
    std::optional<QString> failure;
    try {
        if (loadMore) {
            auto more = list->loadMoreStudios();
            co_await std::move(more);
        } else {
            auto first = list->refreshStudioList();
            co_await std::move(first);
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Released before the closed check, so the early return leaves no guard set.
    loadingStudiosGuard_ = false;
    if (isClosed())
        co_return std::nullopt;
    // Read again after the await: the form may have been edited meanwhile, and emitting the copy
    // made before it would undo that.
    TaskCreationState next = state();
    next.isLoadingStudios = false;
    next.isLoadingMoreStudios = false;
    if (failure) {
        qDebug().noquote() << QStringLiteral("TaskCreationView: Failed to load studios: ") + *failure;
    } else {
        const StudioListState& listed = list->state();
        // Taken whole from the list cubit, replacing the studios even after a further page, so
        // nothing is appended here.
        next.studios = listed.studios();
        next.hasMoreStudios = listed.hasMore;
        // A choice already made is kept, even when the new list lacks it.
        if (!next.formData.selectedStudioId && !next.studios.isEmpty())
            next.formData.selectedStudioId = next.studios.front().id;
        qDebug().noquote() << QStringLiteral("TaskCreationView: Loaded %1 studios").arg(next.studios.size());
    }
    emit(std::move(next));
    co_return failure;
}

CreateGlobalTaskRequest TaskCreationCubit::request() const
{
    const TaskCreationFormData& form = state().formData;
    CreateGlobalTaskRequest request;
    request.title = form.title;
    request.description = form.description;
    request.assignedStudioId = form.selectedStudioId.value_or(QString());
    request.scheduledTime = clock_.now().addSecs(kScheduleAheadSecs);
    request.type = form.type;
    request.priority = form.priority;
    request.complexity = form.complexity;
    request.isPrimaryModel = form.useAdvancedModel;
    return request;
}

QCoro::Task<std::optional<QString>> TaskCreationCubit::createTask()
{
    if (!canGoNext(state()) || state().isCreating)
        co_return std::nullopt;
    auto self = keepAlive();
    TaskCreationState creating = state();
    creating.isCreating = true;
    emit(std::move(creating));
    // Built before the await, so edits made while the create runs do not reach it.
    const CreateGlobalTaskRequest request = this->request();
    const auto create = params_.onCreateTask;
    std::optional<QString> failure;
    try {
        if (create) {
            auto handOver = create(request);
            co_await std::move(handOver);
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (isClosed())
        co_return std::nullopt;
    TaskCreationState done = state();
    done.isCreating = false;
    emit(std::move(done));
    co_return failure;
}

} // namespace mofan
