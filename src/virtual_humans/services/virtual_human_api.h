#pragma once
// The server calls on the user's virtual humans, each with a client for the
// signed-in user's token. A refusal gives the failure; no signed-in user
// throws ServiceError and a transport error throws TransportError.
#include "core/api/result.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class VirtualHumanApi {
public:
    static constexpr const char* kListPath = "/api/v1/ai/virtual-humans";
    static constexpr const char* kDeletePath = "/api/v1/ai/delete-simple-virtual-human";

    // GET without query; data: the list of personas.
    QCoro::Task<Result<ApiResult>> list() const;
    // POST {"id"}.
    QCoro::Task<Result<ApiResult>> deleteVirtualHuman(QString id) const;
};

} // namespace mofan
