#pragma once
// The server calls on the user's virtual humans, each with a client for the
// signed-in user's token. A refusal gives the failure; no signed-in user
// throws ServiceError and a transport error throws TransportError.
#include "core/api/result.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace mofan {

class VirtualHumanApi {
public:
    static constexpr const char* kListPath = "/api/v1/ai/virtual-humans";
    static constexpr const char* kDeletePath = "/api/v1/ai/delete-simple-virtual-human";
    static constexpr const char* kGeneratePath = "/api/v1/ai/generate-complete-virtual-human";
    static constexpr const char* kDomainsPath = "/api/v1/ai/get-all-creation-domains";

    // GET without query; data: the list of personas.
    QCoro::Task<Result<ApiResult>> list() const;
    // POST {"id"}.
    QCoro::Task<Result<ApiResult>> deleteVirtualHuman(QString id) const;
    // POST {"description", "avatar", "domain_ids"}; data: the persona the
    // server wrote and stored.
    QCoro::Task<Result<ApiResult>> generateComplete(QString description, QString avatar, QStringList domainIds) const;
    // GET; data: the list of creation domains.
    QCoro::Task<Result<ApiResult>> creationDomains() const;
};

} // namespace mofan
