#pragma once
// The states of the capability holders. Every change is a copy whose error
// is cleared unless the change sets one; 20 to a page.
#include "studio/models/capability_records.h"

#include "records/base_state.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

// One virtual human's soft capabilities: all loaded (`capabilities`, new
// ones first) and those the status filter lets through (`filteredCapabilities`).
struct CapabilityListState : BaseState {
    Nullable<QString> virtualHumanId;
    Nullable<QString> virtualHumanName;
    QList<SoftCapability> filteredCapabilities;
    QList<SoftCapability> capabilities;
    std::int64_t currentPage = 0;
    std::int64_t pageSize = 20;
    bool hasMore = false;
    bool isLoadingMore = false;
    bool isCreating = false;
    bool isUpdating = false;
    bool isDeleting = false;
    QString searchText;
    Nullable<CapabilityStatus> statusFilter;
    std::int64_t totalCount = 0;

    // The copy a change starts from: no error, page size 20, no search text.
    CapabilityListState copy() const;

    PropList props() const override
    {
        return {isLoading,  errorMessage, virtualHumanId, virtualHumanName, filteredCapabilities, capabilities,
                currentPage, pageSize,    hasMore,        isLoadingMore,    isCreating,           isUpdating,
                isDeleting, searchText,   statusFilter,   totalCount};
    }
};
MOFAN_RECORD(CapabilityListState, isLoading, errorMessage, virtualHumanId, virtualHumanName, filteredCapabilities,
             capabilities, currentPage, pageSize, hasMore, isLoadingMore, isCreating, isUpdating, isDeleting,
             searchText, statusFilter, totalCount)

// Mounting one member's capabilities in a studio: the studio's enables and
// the first page of the virtual human's capabilities.
struct CapabilityMountState : BaseState {
    QString studioId;
    QString virtualHumanId;
    QList<StudioSoftCapability> enables;
    QList<SoftCapability> capabilities;
    bool isLoadingCapabilities = false;
    bool isLoadingEnables = false;
    std::int64_t currentPage = 0;
    std::int64_t pageSize = 20;
    std::int64_t totalCount = 0;
    bool hasMore = false;
    bool isLoadingMore = false;

    // The copy a change starts from: no error, page size 20.
    CapabilityMountState copy() const;

    PropList props() const override
    {
        return {isLoading,        errorMessage,  studioId,    virtualHumanId, enables,    capabilities,
                isLoadingCapabilities, isLoadingEnables, currentPage, pageSize, totalCount, hasMore,
                isLoadingMore};
    }
};
MOFAN_RECORD(CapabilityMountState, isLoading, errorMessage, studioId, virtualHumanId, enables, capabilities,
             isLoadingCapabilities, isLoadingEnables, currentPage, pageSize, totalCount, hasMore, isLoadingMore)

} // namespace mofan
