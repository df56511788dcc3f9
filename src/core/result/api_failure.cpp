/*
 * Builds failures by passing the four fields to the ApiResult base; fromResult constructs anew, so
 * its failure has a fresh identity and equals no earlier one.
 */
#include "core/result/api_failure.h"

namespace mofan {

ApiFailure::ApiFailure(QString msg, Nullable<Json> data)
    : ApiResult{false, std::move(data), std::move(msg), ErrorCode::Internal}
{
}

ApiFailure::ApiFailure(bool success, Nullable<Json> data, QString msg, Nullable<ErrorCode> kind)
    : ApiResult{success, std::move(data), std::move(msg), kind}
{
}

ApiFailure ApiFailure::fromResult(const ApiResult& result)
{
    return ApiFailure(result.success, result.data, result.msg, result.kind);
}

} // namespace mofan
