#pragma once
// The studio list, one studio's detail and the studio changes, each over the
// page's one StudioApiServiceImpl. Held by std::shared_ptr; operations keep
// the holder alive and emit nothing once it is closed.
#include "studio/models/studio_requests.h"
#include "studio/state/studio_states.h"

#include "core/state/base_cubit.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class StudioApiServiceImpl;

class StudioListCubit : public BaseCubit<StudioListState> {
public:
    explicit StudioListCubit(std::shared_ptr<StudioApiServiceImpl> service);

    // Refresh: back to page 0 with an empty list first. Without it, asks
    // again for the current page, and only while more pages are expected.
    // Skipped while a load runs.
    QCoro::Task<> loadStudios(bool refresh = false);
    QCoro::Task<> refreshStudioList();
    // The page after the current one, appended; skipped while any load runs
    // or when no more pages are expected.
    QCoro::Task<> loadMoreStudios();
    // The first load of an empty list that expects pages; else nothing.
    QCoro::Task<> loadInitialStudios();

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
};

class StudioDetailCubit : public BaseCubit<StudioDetailState> {
public:
    explicit StudioDetailCubit(std::shared_ptr<StudioApiServiceImpl> service);

    QCoro::Task<> loadStudioDetail(QString studioId);
    // No studio, the loading flag kept, the error cleared.
    void clearStudioDetail();

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
};

class StudioManagementCubit : public BaseCubit<StudioManagementState> {
public:
    explicit StudioManagementCubit(std::shared_ptr<StudioApiServiceImpl> service);

    // Each gives nothing (or false) after a failure, whose text is the state's error.
    QCoro::Task<std::optional<AIStudio>> createStudio(QString name, QString description,
                                                      Nullable<QString> coverImageUrl,
                                                      CollaborationMode collaborationMode, StudioSettings settings);
    QCoro::Task<std::optional<AIStudio>> updateStudio(QString studioId, UpdateStudioRequest request);
    QCoro::Task<bool> deleteStudio(QString studioId);
    QCoro::Task<bool> clearStudioMembers(QString studioId);

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
};

} // namespace mofan
