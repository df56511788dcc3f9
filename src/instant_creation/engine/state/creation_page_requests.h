#pragma once
// What the page state's result-side requests share: the post about the open
// creation, and the count a made request raises.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/result/api_result.h"
#include "core/result/result.h"
#include "records/maybe.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace mofan {

// Posts {"id": <the open creation's id>} to `path`. None when no creation is
// open (after the "没有指定数据" toast) or the request could not be sent
// (after `failureLog` and the reason in the log).
QCoro::Task<std::optional<Result<ApiResult>>> postForOpenCreation(Nullable<TDWIMAiRagCreation> open, QString path,
                                                                  QString failureLog);

// A request's counter after one more request: a missing count is 0.
std::int64_t raisedCount(const Nullable<std::int64_t>& count);

} // namespace mofan
