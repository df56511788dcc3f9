#pragma once
// A reply envelope {code, data, msg} turned into a result: success exactly when
// the code was 0; `kind` is set only on failures.
#include "core/result/error_code.h"
#include "records/json.h"
#include "records/maybe.h"

#include <QString>

namespace mofan {

struct ApiResult {
    bool success = false;
    Nullable<Json> data;
    QString msg;
    Nullable<ErrorCode> kind;
};

} // namespace mofan
