#pragma once
// A failed service result: an ApiResult with success false, its message and
// kind. It has no value equality: a failure equals only itself (and its
// copies), so a repeated, equal-looking failure is still a new one. Without a
// printed form of its own it prints the generic text naming its type.
#include "core/result/api_result.h"

#include <QtCore/qhashfunctions.h>

#include <cstddef>
#include <memory>

namespace mofan {

class ApiFailure : public ApiResult {
public:
    // From a message and optional data: kind Internal.
    explicit ApiFailure(QString msg, Nullable<Json> data = {});
    // With explicit fields.
    ApiFailure(bool success, Nullable<Json> data, QString msg, Nullable<ErrorCode> kind);
    // All four fields copied.
    static ApiFailure fromResult(const ApiResult& result);

    // The failure's kind (Internal when none was given).
    ErrorCode errorCode() const { return kind.valueOr(ErrorCode::Internal); }

    friend bool operator==(const ApiFailure& a, const ApiFailure& b) { return a.identity_ == b.identity_; }
    friend std::size_t qHash(const ApiFailure& f, std::size_t seed = 0) noexcept
    {
        return ::qHash(static_cast<const void*>(f.identity_.get()), seed);
    }

private:
    std::shared_ptr<const int> identity_ = std::make_shared<const int>(0);
};

} // namespace mofan
