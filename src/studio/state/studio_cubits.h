#pragma once
// The studio list, one studio's detail and the studio changes, each over the
// page's one StudioApiServiceImpl. Held by std::shared_ptr; operations keep
// the holder alive and emit nothing once it is closed.
#include "studio/models/studio_requests.h"
#include "studio/state/studio_states.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class StudioApiServiceImpl;

class StudioListCubit : public BaseCubit<StudioListState> {
public:
    explicit StudioListCubit(std::shared_ptr<StudioApiServiceImpl> service);

    // Refresh: back to page 0 with an empty list first; it supersedes a page
    // still on its way (its answer changes nothing), so the list ends as the
    // refresh's answer. Without it, asks again for the current page, and only
    // while more pages are expected and no page loads.
    QCoro::Task<> loadStudios(bool refresh = false);
    QCoro::Task<> refreshStudioList();
    // The page after the current one, appended; skipped while any load runs
    // or when no more pages are expected.
    QCoro::Task<> loadMoreStudios();
    // The first load of an empty list that expects pages; else nothing.
    QCoro::Task<> loadInitialStudios();

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
    // Every page asked for, the first, again or further: only the newest lands.
    RequestOrder pages_;
};

class StudioDetailCubit : public BaseCubit<StudioDetailState> {
public:
    explicit StudioDetailCubit(std::shared_ptr<StudioApiServiceImpl> service);

    // Only the newest load's answer (or failure) lands: a reload asked after
    // a change wins over one from before it.
    QCoro::Task<> loadStudioDetail(QString studioId);
    // No studio, no error, and no load on its way counts any more.
    void clearStudioDetail();

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
    RequestOrder reads_;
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
