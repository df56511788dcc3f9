#pragma once
// The states of the studio pages' holders. A copy made for a change clears
// the error unless the change sets one; the list state keeps it.
#include "studio/models/studio_records.h"
#include "studio/state/paged_list_state.h"

#include "virtual_humans/models/virtual_human.h"

#include "records/base_state.h"
#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct AIStudioState {
    bool isLoading = false;
    bool isInitialized = false;
    Nullable<QString> selectedStudioId;
    Nullable<QString> errorMessage;
};
MOFAN_RECORD(AIStudioState, isLoading, isInitialized, selectedStudioId, errorMessage)

struct StudioListState : PagedListState<AIStudio> {
    const QList<AIStudio>& studios() const { return items; }
};
MOFAN_RECORD(StudioListState, isLoading, errorMessage, items, currentPage, pageSize, totalCount, hasMore,
             isLoadingMore)

struct StudioDetailState : BaseState {
    Nullable<AIStudio> studio;

    PropList props() const override { return {isLoading, errorMessage, studio}; }
};
MOFAN_RECORD(StudioDetailState, isLoading, errorMessage, studio)

struct StudioManagementState : BaseState {
    Nullable<AIStudio> createdStudio;
    Nullable<AIStudio> updatedStudio;
    Nullable<QString> deletedStudioId;

    PropList props() const override { return {isLoading, errorMessage, createdStudio, updatedStudio, deletedStudioId}; }
};
MOFAN_RECORD(StudioManagementState, isLoading, errorMessage, createdStudio, updatedStudio, deletedStudioId)

// The loading flag and the error are the member list's; the available
// virtual humans (the add dialog's list) have flags of their own, so that a
// failed add or a member load does not change what the dialog shows.
struct VirtualMemberState : BaseState {
    Nullable<QString> studioId;
    QList<AIStudioMember> members;
    QList<VirtualHuman> availableVirtualHumans;
    Json pendingOperations = Json::object(); // every copy empties it
    std::int64_t currentPage = 0;            // of the available virtual humans
    bool hasMore = false;
    QString availableSearch;                 // the search the available list answers ("" for none)
    bool isLoadingAvailable = false;         // a search on its way (not a further page)
    Nullable<QString> availableError;

    PropList props() const override
    {
        return {isLoading,   errorMessage, studioId,        members,           availableVirtualHumans, pendingOperations,
                currentPage, hasMore,      availableSearch, isLoadingAvailable, availableError};
    }
};
MOFAN_RECORD(VirtualMemberState, isLoading, errorMessage, studioId, members, availableVirtualHumans,
             pendingOperations, currentPage, hasMore, availableSearch, isLoadingAvailable, availableError)

} // namespace mofan
