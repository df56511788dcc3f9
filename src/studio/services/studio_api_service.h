#pragma once
// The studio pages' gateway to the server: studios, their members and the
// one-click generation, and (AvailableVirtualHumanApi) the user's virtual
// humans that may join a studio. Every failure throws ServiceError whose
// message is the operation's fixed text, ": " and the printed inner error
// ("创建工作室失败: Exception: 名称重复"). Ids go into paths as one encoded
// segment. A call uses the object after its awaits: keep the service alive
// (the state holders own it by shared_ptr and keep themselves alive).
#include "studio/models/studio_generation.h"
#include "studio/models/studio_records.h"
#include "studio/models/studio_requests.h"
#include "studio/services/studio_api_client.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

class StudioApiServiceImpl {
public:
    static constexpr const char* kStudiosPath = "/api/v1/ai/studio-v2/studios";
    static constexpr const char* kAutoGeneratePath = "/api/v1/ai/studio-v2/studios/auto-generate";

    QCoro::Task<StudioListPage> fetchStudios(std::int64_t page, std::int64_t pageSize);
    QCoro::Task<AIStudio> fetchStudio(QString studioId);
    QCoro::Task<QList<AIStudioMember>> fetchStudioMembers(QString studioId);
    QCoro::Task<AIStudio> createStudio(CreateStudioRequest request);
    QCoro::Task<AIStudio> updateStudio(QString studioId, UpdateStudioRequest request);
    QCoro::Task<> deleteStudio(QString studioId);
    QCoro::Task<> clearStudioMembers(QString studioId);
    QCoro::Task<AIStudioMember> addStudioMember(QString studioId, AddStudioMemberRequest request);
    QCoro::Task<> removeStudioMember(QString studioId, QString memberId);
    QCoro::Task<> updateMemberStatus(QString studioId, QString memberId, AIStudioMemberStatus status);
    // No time limit of its own: the caller bounds it. Unreadable replies fail
    // as "数据解析失败: " and the reason, every other failure as
    // "自动生成工作室失败: " and the printed error.
    QCoro::Task<AutoGenerateStudioResult> autoGenerateStudio(AutoGenerateStudioRequest request);

private:
    StudioApiClient api_;
};

class AvailableVirtualHumanApi {
public:
    static constexpr const char* kAvailablePath = "/api/v1/ai/virtual-human-v2/available";
    static constexpr int kPageSize = 20;

    // "search_query" only for a non-empty search text; "available_only" always "true".
    QCoro::Task<AvailableVirtualHumanPage> fetchAvailableVirtualHumans(std::int64_t page, QString searchQuery);

private:
    StudioApiClient api_;
};

} // namespace mofan
