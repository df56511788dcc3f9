#pragma once
// The server calls on the user's virtual humans, each with a client for the
// signed-in user's token. A refusal gives the failure; no signed-in user
// throws ServiceError and a transport error throws TransportError.
#include "core/result/result.h"
#include "records/json.h"
#include "virtual_humans/models/domain_option.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

namespace mofan {

class VirtualHumanApi {
public:
    static constexpr const char* kListPath = "/api/v1/ai/virtual-humans";
    static constexpr const char* kDeletePath = "/api/v1/ai/delete-simple-virtual-human";
    static constexpr const char* kGeneratePath = "/api/v1/ai/generate-complete-virtual-human";
    static constexpr const char* kDomainsPath = "/api/v1/ai/get-all-creation-domains";
    static constexpr const char* kCreatePath = "/api/v1/ai/create-simple-virtual-human";
    static constexpr const char* kUpdatePath = "/api/v1/ai/update-simple-virtual-human";
    static constexpr const char* kGeneratePropertyPath = "/api/v1/ai/generate-virtual-human-property";

    // GET without query; data: the list of personas.
    QCoro::Task<Result<ApiResult>> list() const;
    // POST {"id"}.
    QCoro::Task<Result<ApiResult>> deleteVirtualHuman(QString id) const;
    // POST {"description", "avatar", "domain_ids"}; data: the persona the
    // server wrote and stored.
    QCoro::Task<Result<ApiResult>> generateComplete(QString description, QString avatar, QStringList domainIds) const;
    // GET; data: the list of creation domains.
    QCoro::Task<Result<ApiResult>> creationDomains() const;
    // The domains as options; none when they cannot be loaded (a refusal, an
    // unreadable list, no user, no answer), which only the console is told.
    QCoro::Task<std::optional<QList<DomainOption>>> creationDomainOptions() const;
    // POST the form's body as it is built; only the outcome and msg are read.
    QCoro::Task<Result<ApiResult>> createSimple(Json body) const;
    // POST the form's body with "id" first.
    QCoro::Task<Result<ApiResult>> updateSimple(Json body) const;
    // POST {"name", "age", "gender", "dialogue", "personality",
    // "creation_domains"}; data: a whole profile.
    QCoro::Task<Result<ApiResult>> generateProperty(Json body) const;
};

} // namespace mofan
