#pragma once
// The one client of the capability endpoints: a virtual human's soft
// capabilities, the soft and system capabilities a studio has switched on,
// and the built-in system capabilities. Every failure throws ServiceError:
// for create, update and delete the printed inner error ("Exception: X"),
// for the others the operation's fixed text, ": " and the printed inner
// error. Ids go into paths as one encoded segment. Keep the object alive
// while a call runs (its owners hold it by shared_ptr).
#include "studio/models/capability_records.h"
#include "studio/models/capability_requests.h"
#include "studio/services/studio_api_client.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class CapabilityAPI {
public:
    static constexpr const char* kVirtualHumansPath = "/api/v1/ai/capabilities/virtual-humans";
    static constexpr const char* kSoftPath = "/api/v1/ai/capabilities/soft";
    static constexpr const char* kBuiltInPath = "/api/v1/ai/capabilities/system/built-in";
    static constexpr const char* kStudiosPath = "/api/v1/ai/studio-v2/studios";

    // The request is checked before anything is sent.
    QCoro::Task<SoftCapability> createVirtualHumanCapability(QString virtualHumanId, CreateCapabilityRequest request);
    QCoro::Task<SoftCapability> updateSoftCapability(QString capabilityId, UpdateCapabilityRequest request);
    QCoro::Task<> deleteSoftCapability(QString capabilityId);
    // A bare list is one whole page of the asked page number.
    QCoro::Task<VirtualHumanSoftCapabilitiesResponse> getVirtualHumanCapabilities(QString virtualHumanId,
                                                                                  CapabilityListQuery query);
    QCoro::Task<QList<StudioSoftCapability>> getStudioSoftCapabilityEnables(QString studioId);
    QCoro::Task<StudioSoftCapability> enableStudioSoftCapability(QString studioId, SoftCapabilityEnableRequest request);
    // Always PUTs {"is_enabled": false}.
    QCoro::Task<> disableStudioSoftCapability(QString studioId, QString enableId);
    QCoro::Task<SystemCapabilityCatalog> getBuiltInSystemCapabilities();
    QCoro::Task<QList<StudioSystemCapability>> getStudioSystemCapabilities(QString studioId);
    QCoro::Task<StudioSystemCapability> enableStudioSystemCapability(QString studioId,
                                                                     SystemCapabilityEnableRequest request);
    QCoro::Task<> disableStudioSystemCapability(QString studioId, QString enableId);

    // Identical page reads share one request while it is on its way, for one
    // sign-in; a write forgets them as it is sent and as it ends. This
    // forgets the ones on their way, so that no read of a later launch
    // (another user's, after a sign-out) joins one of an earlier.
    static void forgetSharedReads();

private:
    // One round trip: the accepted reply's data (null allowed unless needed).
    QCoro::Task<Json> call(QByteArray method, QString path, std::optional<QueryParameters> query, Json body,
                           QString fixed, bool needsData);

    StudioApiClient api_;
};

} // namespace mofan
