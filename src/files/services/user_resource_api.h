#pragma once
// The server calls on the user's cloud-space files, each with a fresh client
// for the signed-in user. Refusals come back as failures; no signed-in user
// throws ServiceError and a transport error throws TransportError.
#include "core/result/result.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

class UserResourceApi {
public:
    static constexpr const char* kListPath = "/api/v1/get-resource";
    static constexpr const char* kDeletePath = "/api/v1/delete-resource";

    // {"before_id", "file_type", "query"}: the page after the resource with
    // that id, or the first page for 0.
    QCoro::Task<Result<ApiResult>> listPage(std::int64_t beforeId, QString fileType, QString query) const;
    // {"before_id": 0, "file_type", "file_name"}: the first page of the
    // resources whose name matches the text.
    QCoro::Task<Result<ApiResult>> searchByName(QString fileType, QString fileName) const;
    // {"ids"} in the order given.
    QCoro::Task<Result<ApiResult>> deleteResources(QStringList ids) const;

private:
    static QCoro::Task<Result<ApiResult>> post(QString path, Json body);
};

} // namespace mofan
